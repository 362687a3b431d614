#pragma once
// The label fonts (regular and bold), each one TTF_Font resized on demand
// (TTF_SetFontSize) instead of one open face per pixel size, and the metrics
// text layout needs: line metrics and glyph metrics per pixel size, and
// kerning per pair of characters. Metrics are kept once read, so laying out a
// text whose characters were seen before at that size asks FreeType nothing.
//
// Kerning is read once per pair in font units (from a face opened at its own
// units-per-em size, where one unit is one pixel) and scaled to each size in
// 26.6 fixed point as FreeType scales it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/SdlHandles.h"

class FontSet {
public:
    struct Line {
        int height = 0, ascent = 0, lineSkip = 0;
    };
    struct Metrics {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    };

    FontSet() = default;
    // Opens the fonts (SDL_ttf must be started); an empty bold path uses the regular font.
    void open(const std::string& regularPath, const std::string& boldPath);
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Whether the fonts opened; else error() says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Whether SDL_ttf shapes text with HarfBuzz (the desktop build) or places
    // glyphs itself (the web build's SDL_ttf): layout follows the same rules.
    bool shaped() const { return shaped_; }

    Line line(int px, bool bold);
    Metrics metrics(int px, bool bold, std::uint32_t ch);
    // The kerning between two characters at `px`, in 26.6 fixed point.
    int kerning26(int px, bool bold, std::uint32_t previous, std::uint32_t ch);

    // The glyph drawn white with alpha at `px` (TTF_RenderGlyph32_Blended),
    // placed in its cell as SDL_ttf places a one-character text; the caller
    // frees it. Null when it cannot be drawn.
    SDL_Surface* render(int px, bool bold, std::uint32_t ch);

    // Glyph metrics read from FreeType so far (cache misses).
    long metricReads() const { return metricReads_; }

private:
    struct Face {
        FontHandle sized;  // resized to the pixel size in use
        FontHandle units;  // at units-per-em: kerning in font units (only where pairs are kerned)
        int size = 0;
        int unitsPerEm = 2048;
    };
    Face& face(bool bold) { return bold && bold_.sized ? bold_ : regular_; }
    TTF_Font* at(int px, bool bold);
    static std::uint64_t key(int px, bool bold, std::uint32_t ch) {
        return (static_cast<std::uint64_t>(px) << 33) | (static_cast<std::uint64_t>(bold) << 32) | ch;
    }

    Face regular_, bold_;
    bool shaped_ = false;
    std::string error_ = "no fonts opened";
    std::unordered_map<std::uint64_t, Line> lines_;
    std::unordered_map<std::uint64_t, Metrics> metrics_;
    std::unordered_map<std::uint64_t, int> kernUnits_;  // (bold, previous, ch) → font units
    long metricReads_ = 0;
};

// The units per em that a TrueType or OpenType file's head table gives, or
// 0 when the file cannot be read as one.
int unitsPerEm(const std::string& path);

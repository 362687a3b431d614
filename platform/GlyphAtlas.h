#pragma once
// Glyphs rasterised once per font size (white with alpha, so a label's colour
// tints them) and packed into shared textures: pages of 256 x 256 filled
// shelf by shelf, a new page when one is full (a glyph too large for a page
// gets a page of its own size). Labels are drawn from these pages, so a text
// that changes (a score counting up) makes no texture and rasterises nothing
// once its characters are in.
//
// Each glyph keeps only its inked pixels, with a transparent border so that
// scaled drawing does not pick up a neighbour.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/FontSet.h"
#include "platform/SdlHandles.h"

class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;       // -1: nothing to draw (a space)
        SDL_Rect src{};      // its pixels on the page
        int dx = 0, dy = 0;  // where they sit from the glyph's origin (pen, top of line)
    };
    static constexpr int PageSize = 256;

    GlyphAtlas(SDL_Renderer* sdl, FontSet& fonts) : sdl_(sdl), fonts_(fonts) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rasterised and packed first when it is not in yet; null when
    // it cannot be drawn (error() says why).
    const Glyph* glyph(int px, bool bold, std::uint32_t ch);
    bool has(int px, bool bold, std::uint32_t ch) const { return glyphs_.count(key(px, bold, ch)) != 0; }
    SDL_Texture* page(int i) const {
        return i >= 0 && i < static_cast<int>(pages_.size()) ? pages_[i].texture.get() : nullptr;
    }
    size_t pageCount() const { return pages_.size(); }
    // Lets go of every page and glyph.
    void clear();

    // Work done since the caller last took the counts.
    long rasterised = 0, pagesMade = 0;
    const std::string& error() const { return error_; }

private:
    struct Shelf {
        int y, h, x;
    };
    struct Page {
        TextureHandle texture;
        int w = 0, h = 0;
        std::vector<Shelf> shelves;
        int bottom = 0;  // the first row no shelf uses
    };
    static std::uint64_t key(int px, bool bold, std::uint32_t ch) {
        return (static_cast<std::uint64_t>(px) << 33) | (static_cast<std::uint64_t>(bold) << 32) | ch;
    }
    // A place for a w x h block (border included): page index and top-left.
    bool place(int w, int h, int& page, int& x, int& y);
    bool addPage(int w, int h);

    SDL_Renderer* sdl_;
    FontSet& fonts_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::string error_;
};

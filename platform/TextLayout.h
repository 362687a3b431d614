#pragma once
// Where each glyph of a label goes, in pixels at the font's size: the same
// places SDL_ttf gives them when it draws the whole text into one surface
// (TTF_RenderUTF8_Blended, or TTF_RenderUTF8_Blended_Wrapped for text with
// line breaks), so a label drawn glyph by glyph from an atlas looks as it did
// drawn whole: the same box, advances, kerning, line spacing and alignment of
// lines. The desktop's SDL_ttf shapes with HarfBuzz but names no script, and
// HarfBuzz then kerns nothing: advances alone place the glyphs. The web
// build's SDL_ttf (no HarfBuzz) kerns pairs from the font's kern table and
// rounds the pen to whole pixels; so does this layout there.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FontSet.h"
#include "platform/Presentation.h"

struct TextLayout {
    struct Glyph {
        std::uint32_t ch;
        int x, y;  // the glyph's origin: pen position, and the top of its line
    };
    int w = 0, h = 0;  // the box SDL_ttf's surface would have; w is 0 for no text
    std::vector<Glyph> glyphs;
};

// Lays `text` (UTF-8) out at `px` pixels; several lines (split at '\n') share
// the alignment inside the box.
TextLayout layoutText(FontSet& fonts, const std::string& text, int px, bool bold, TextAlign align);

// The characters of a UTF-8 text (an invalid byte reads as U+FFFD).
std::vector<std::uint32_t> decodeUtf8(const std::string& text);

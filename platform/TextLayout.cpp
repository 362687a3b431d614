#include "platform/TextLayout.h"

#include <algorithm>

namespace {

constexpr std::uint32_t Replacement = 0xFFFD;

// One line as SDL_ttf sizes it: its width and height, the shift that keeps
// glyphs reaching left of the pen or above the ascent inside the box, and the
// pen position of each glyph.
struct Line {
    int w = 0, h = 0, xStart = 0, yStart = 0;
    std::vector<TextLayout::Glyph> glyphs;  // x relative to the line's pen start, y 0
};

Line layoutLine(FontSet& fonts, const std::vector<std::uint32_t>& text, int px, bool bold) {
    Line line;
    const FontSet::Line metrics = fonts.line(px, bold);
    const std::vector<std::uint32_t>& chars = text;
    int minX = 0, maxX = 0, minY = 0, maxY = metrics.height;
    int x = 0;  // the pen, 26.6 fixed point
    for (size_t i = 0; i < chars.size(); ++i) {
        const FontSet::Metrics m = fonts.metrics(px, bold, chars[i]);
        int origin = 0;
        if (fonts.shaped()) {
            // HarfBuzz, given no script (SDL_ttf gives it none), applies no
            // kerning or ligatures to Latin text: the hinted advances alone.
            origin = x >> 6;
            x += m.advance * 64;
        } else {
            // SDL_ttf's own placement: kerning before the glyph, pen rounded.
            if (i > 0) x += fonts.kerning26(px, bold, chars[i - 1], chars[i]);
            x = (x + 32) & -64;
            origin = x >> 6;
            x += m.advance * 64;
        }
        line.glyphs.push_back({chars[i], origin, 0});
        minX = std::min(minX, origin + m.minX);
        maxX = std::max(maxX, origin + m.maxX);
        minY = std::min(minY, metrics.ascent - m.maxY);
        maxY = std::max(maxY, metrics.ascent - m.minY);
    }
    maxX = std::max(maxX, x >> 6);  // a text of spaces still has its width
    line.w = maxX - minX;
    line.h = maxY - minY;
    line.xStart = minX < 0 ? -minX : 0;
    line.yStart = minY < 0 ? -minY : 0;
    return line;
}

}  // namespace

std::vector<std::uint32_t> decodeUtf8(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        std::uint32_t ch = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) ok = false;
            ch = (ch << 6) | (b & 0x3F);
        }
        out.push_back(ok ? ch : Replacement);
        i += ok ? n : 1;
    }
    return out;
}

TextLayout layoutText(FontSet& fonts, const std::string& text, int px, bool bold, TextAlign align) {
    TextLayout out;
    const std::vector<std::uint32_t> chars = decodeUtf8(text);
    if (std::find(chars.begin(), chars.end(), '\n') == chars.end()) {
        Line line = layoutLine(fonts, chars, px, bold);
        if (line.w == 0) return out;  // SDL_ttf draws nothing of zero width
        out.w = line.w;
        out.h = line.h;
        for (auto& g : line.glyphs) out.glyphs.push_back({g.ch, g.x + line.xStart, line.yStart});
        return out;
    }
    // Several lines: split at each line break (a final one ends the text), each
    // as wide as it is, in a box as wide as the widest, rows a line skip apart.
    // SDL_ttf sizes the first row, and a box of one line, by the whole text,
    // its line breaks measured as glyphs.
    const Line all = layoutLine(fonts, chars, px, bold);
    std::vector<Line> lines;
    std::vector<std::uint32_t> current;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] != '\n') {
            current.push_back(chars[i]);
            continue;
        }
        lines.push_back(layoutLine(fonts, current, px, bold));
        current.clear();
    }
    if (!current.empty() || lines.empty()) lines.push_back(layoutLine(fonts, current, px, bold));
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.w);
    if (lines.size() == 1) width = all.w;
    if (width == 0 || all.w == 0) return out;
    const int lineSkip = fonts.line(px, bold).lineSkip;
    const int rowHeight = std::max(all.h, lineSkip);
    out.w = width;
    out.h = rowHeight + lineSkip * (static_cast<int>(lines.size()) - 1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int shift = align == TextAlign::Right    ? width - l.w
                          : align == TextAlign::Center ? width / 2 - l.w / 2
                                                       : 0;
        const int top = l.yStart + static_cast<int>(i) * lineSkip;
        for (auto& g : l.glyphs) out.glyphs.push_back({g.ch, g.x + l.xStart + shift, top});
    }
    return out;
}

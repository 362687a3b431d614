#include "platform/GlyphAtlas.h"

#include <algorithm>

namespace {

// Transparent pixels between glyphs, and along a page's top and left edges:
// each glyph has a clear border that it shares with its neighbours.
constexpr int Border = 1;
// Transparent white, as SDL_ttf fills a text surface: linear filtering at a
// glyph's edge then blends towards white, never towards a dark fringe.
constexpr Uint32 Clear = 0x00FFFFFF;

// The smallest rectangle holding every pixel of an ARGB8888 surface with any alpha.
SDL_Rect inked(const SDL_Surface& s) {
    int minX = s.w, minY = s.h, maxX = -1, maxY = -1;
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] >> 24) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    }
    if (maxX < 0) return {0, 0, 0, 0};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

GlyphAtlas::~GlyphAtlas() { clear(); }

void GlyphAtlas::clear() {
    pages_.clear();
    glyphs_.clear();
}

bool GlyphAtlas::addPage(int w, int h) {
    TextureHandle t(SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!t) {
        error_ = std::string("cannot make a glyph page: ") + SDL_GetError();
        return false;
    }
    // A new texture's pixels are undefined: start it transparent.
    std::vector<Uint32> clear(static_cast<size_t>(w) * h, Clear);
    SDL_UpdateTexture(t.get(), nullptr, clear.data(), w * 4);
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    pages_.push_back({std::move(t), w, h, {}, 0});
    ++pagesMade;
    return true;
}

bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    if (w + Border > PageSize || h + Border > PageSize) {
        // A glyph larger than a page: a page of its own.
        if (!addPage(w + Border, h + Border)) return false;
        Page& p = pages_.back();
        p.bottom = p.h;
        page = static_cast<int>(pages_.size()) - 1;
        x = y = Border;
        return true;
    }
    // The lowest fitting shelf of any page (a shelf is at most a third taller
    // than what it holds), else a new shelf on the first page with room, else
    // a new page.
    Shelf* best = nullptr;
    int bestPage = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
        for (Shelf& s : pages_[i].shelves)
            if (s.h >= h && s.h * 3 <= h * 4 + 3 && s.x + w <= pages_[i].w && (!best || s.h < best->h)) {
                best = &s;
                bestPage = static_cast<int>(i);
            }
    for (size_t i = 0; !best && i < pages_.size(); ++i) {
        Page& p = pages_[i];
        if (p.bottom + h > p.h || w > p.w) continue;
        p.shelves.push_back({p.bottom, h, Border});
        p.bottom += h;
        best = &p.shelves.back();
        bestPage = static_cast<int>(i);
    }
    if (!best) {
        if (!addPage(PageSize, PageSize)) return false;
        Page& p = pages_.back();
        p.shelves.push_back({Border, h, Border});
        p.bottom = Border + h;
        best = &p.shelves.back();
        bestPage = static_cast<int>(pages_.size()) - 1;
    }
    page = bestPage;
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(int px, bool bold, std::uint32_t ch) {
    const std::uint64_t k = key(px, bold, ch);
    if (auto it = glyphs_.find(k); it != glyphs_.end()) return &it->second;
    SurfaceHandle s(fonts_.render(px, bold, ch));
    ++rasterised;
    Glyph g;
    if (!s) {
        // Remembered as blank, so it is not tried again every frame.
        error_ = std::string("cannot draw a glyph: ") + TTF_GetError();
        return &(glyphs_[k] = g);
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!s) return &(glyphs_[k] = g);
    }
    const SDL_Rect ink = inked(*s);
    if (ink.w > 0) {
        // SDL_ttf shifts a glyph reaching left of its pen, or above the ascent,
        // into its surface; the offsets undo that shift.
        const FontSet::Metrics m = fonts_.metrics(px, bold, ch);
        const FontSet::Line line = fonts_.line(px, bold);
        const int xStart = m.minX < 0 ? -m.minX : 0;
        const int yStart = line.ascent - m.maxY < 0 ? m.maxY - line.ascent : 0;
        int page = 0, x = 0, y = 0;
        if (place(ink.w + Border, ink.h + Border, page, x, y)) {
            g.page = page;
            g.src = {x, y, ink.w, ink.h};
            g.dx = ink.x - xStart;
            g.dy = ink.y - yStart;
            const auto* from = static_cast<const char*>(s->pixels) + static_cast<ptrdiff_t>(ink.y) * s->pitch +
                               static_cast<ptrdiff_t>(ink.x) * 4;
            SDL_UpdateTexture(pages_[page].texture.get(), &g.src, from, s->pitch);
        }
    }
    return &(glyphs_[k] = g);
}

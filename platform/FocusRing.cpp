#include "platform/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A rounded rectangle: `r` grown by `grow` on every side, its corners rounded
// by `radius` + `grow` (so bands of one ring stay parallel).
struct Rounded {
    float cx, cy, halfW, halfH, radius;
    // Half its width on the row at `y`; nothing for a row outside it.
    std::optional<float> halfWidthAt(float y) const {
        const float dy = std::fabs(y - cy) - (halfH - radius);
        if (dy <= 0) return halfW;
        if (dy > radius) return std::nullopt;
        return halfW - radius + std::sqrt(radius * radius - dy * dy);
    }
};

Rounded grown(const ScreenRect& r, float radius, float grow) {
    return {r.centerX(), r.centerY(), r.w / 2 + grow, r.h / 2 + grow, radius + grow};
}

// The band between two rounded outlines, filled row by row: exact, and the
// same in every renderer (the screenshots' software one included).
void band(SDL_Renderer* sdl, const ScreenRect& r, float radius, float from, float to, SDL_Color colour) {
    const Rounded inner = grown(r, radius, from), outer = grown(r, radius, to);
    std::vector<SDL_FRect> rows;
    const float top = std::floor(outer.cy - outer.halfH), bottom = std::ceil(outer.cy + outer.halfH);
    for (float y = top; y < bottom; ++y) {
        const auto out = outer.halfWidthAt(y + 0.5f);
        if (!out) continue;
        const auto in = inner.halfWidthAt(y + 0.5f);
        if (!in) {
            rows.push_back({outer.cx - *out, y, 2 * *out, 1});
            continue;
        }
        rows.push_back({outer.cx - *out, y, *out - *in, 1});
        rows.push_back({outer.cx + *in, y, *out - *in, 1});
    }
    SDL_SetRenderDrawColor(sdl, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectsF(sdl, rows.data(), static_cast<int>(rows.size()));
}

}  // namespace

void drawFocusRing(SDL_Renderer* r, const ScreenRect& around, float unit) {
    const float radius = std::min({around.w / 2, around.h / 2, 12 * unit});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    band(r, around, radius, 0.5f * unit, 5.5f * unit, SDL_Color{12, 16, 48, 230});
    band(r, around, radius, 1.5f * unit, 4.5f * unit, SDL_Color{255, 212, 64, 255});
}

#include "platform/FocusChoice.h"

#include <algorithm>
#include <cmath>

namespace {

// A rectangle as seen along a direction: `near`/`far` along the axis of
// travel, growing in that direction; `low`/`high` across it.
struct Along {
    float near, far, low, high;
    float across() const { return (low + high) / 2; }
    float centre() const { return (near + far) / 2; }
};

Along along(const ScreenRect& r, FocusDirection d) {
    switch (d) {
        case FocusDirection::Down:
            return {r.y, r.y + r.h, r.x, r.x + r.w};
        case FocusDirection::Up:
            return {-(r.y + r.h), -r.y, r.x, r.x + r.w};
        case FocusDirection::Right:
            return {r.x, r.x + r.w, r.y, r.y + r.h};
        case FocusDirection::Left:
            break;
    }
    return {-(r.x + r.w), -r.x, r.y, r.y + r.h};
}

// Half a pixel: controls on one row or column stay out of each other's way
// despite rounding in their layout.
constexpr float Slack = 0.5f;
// How much an offset across the axis counts against a gap along it.
constexpr float InBandAcross = 0.25f;
constexpr float OffBandAcross = 1.0f;

}  // namespace

std::optional<size_t> nearestInDirection(const ScreenRect& from, FocusDirection direction,
                                         std::span<const ScreenRect> controls) {
    const Along f = along(from, direction);
    std::optional<size_t> best;
    bool bestInBand = false;
    float bestScore = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Along c = along(controls[i], direction);
        if (c.centre() <= f.centre() + Slack) continue;
        const bool inBand = c.low < f.high - Slack && f.low < c.high - Slack;
        const float gap = std::max(0.0f, c.near - f.far);
        const float offset = std::fabs(c.across() - f.across());
        // Off the band, only what lies within 45 degrees of the direction.
        if (!inBand && offset > c.centre() - f.centre()) continue;
        const float score = gap + offset * (inBand ? InBandAcross : OffBandAcross);
        if (!best || (inBand && !bestInBand) || (inBand == bestInBand && score < bestScore)) {
            best = i;
            bestInBand = inBand;
            bestScore = score;
        }
    }
    return best;
}

std::optional<size_t> nearestTo(const ScreenRect& to, std::span<const ScreenRect> controls) {
    std::optional<size_t> best;
    float bestDistance = 0;
    for (size_t i = 0; i < controls.size(); ++i) {
        const float d = std::hypot(controls[i].centerX() - to.centerX(), controls[i].centerY() - to.centerY());
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

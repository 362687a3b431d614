#pragma once
// Which control the menu focus moves to: the nearest one in the pressed
// direction, judged from the controls' rectangles on the screen.
//
// A control counts as lying in a direction when its centre is past the
// current one's along that axis, and, unless it shares a band with the
// current control (their extents overlap across the axis), no further off to
// the side than ahead (within 45 degrees). Those in the band come first, so
// Down from a wide button lands on the row below it rather than on a nearer
// control off to the side; then the smallest gap along the axis wins, plus a
// share of the offset across it, and a tie goes to the earlier control
// (creation order).
#include <optional>
#include <span>

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, y down
    float centerX() const { return x + w / 2; }
    float centerY() const { return y + h / 2; }
};

enum class FocusDirection { Up, Down, Left, Right };

// The index of the control to move to from `from`, or nothing when no control
// lies in that direction.
std::optional<size_t> nearestInDirection(const ScreenRect& from, FocusDirection direction,
                                         std::span<const ScreenRect> controls);

// The index of the control whose centre is nearest to `to`'s centre (the first
// of equals); nothing for no controls.
std::optional<size_t> nearestTo(const ScreenRect& to, std::span<const ScreenRect> controls);

/*
 * Answers geometric questions about triggers placed in the world: the upright box around one,
 * whether a point lies inside it, and whether two of them overlap. Rotated boxes are handled by
 * turning a point into the box's own frame or by projecting both boxes on their axes; z plays no
 * part. Touching edges count as a hit, and the point and overlap tests turn away shapes without
 * area first.
 */
#include "platform/Trigger.h"

#include <numbers>

namespace {

struct Axes {
    float cx, cy;  // centre
    float ux, uy;  // unit x axis
    float vx, vy;  // unit y axis
};

Axes axesOf(const WorldShape& s) {
    float r = s.angleDeg * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), sn = std::sin(r);
    return {s.center.x, s.center.y, c, sn, -sn, c};
}

// Point in the box's own frame.
void toLocal(const Axes& a, float px, float py, float& lx, float& ly) {
    float dx = px - a.cx, dy = py - a.cy;
    lx = dx * a.ux + dy * a.uy;
    ly = dx * a.vx + dy * a.vy;
}

bool boxCircle(const WorldShape& box, const WorldShape& circle) {
    Axes a = axesOf(box);
    float lx, ly;
    toLocal(a, circle.center.x, circle.center.y, lx, ly);
    // The nearest point of the box to the circle's centre. A centre inside clamps to itself, so
    // the distance is 0. With half sizes 2 and 1 and a centre at (3, 0) it is (2, 0), which a
    // radius of 1 just reaches.
    float qx = std::clamp(lx, -box.halfW, box.halfW);
    float qy = std::clamp(ly, -box.halfH, box.halfH);
    float dx = lx - qx, dy = ly - qy;
    return dx * dx + dy * dy <= circle.radius * circle.radius;
}

// Separating-axis test for two rotated boxes.
bool boxBox(const WorldShape& a, const WorldShape& b) {
    Axes A = axesOf(a), B = axesOf(b);
    float axes[4][2] = {{A.ux, A.uy}, {A.vx, A.vy}, {B.ux, B.uy}, {B.vx, B.vy}};
    float dx = B.cx - A.cx, dy = B.cy - A.cy;
    for (auto& ax : axes) {
        auto radius = [&](const Axes& s, float hw, float hh) {
            return hw * std::abs(s.ux * ax[0] + s.uy * ax[1]) + hh * std::abs(s.vx * ax[0] + s.vy * ax[1]);
        };
        float dist = std::abs(dx * ax[0] + dy * ax[1]);
        // A gap along one axis proves the boxes apart. Rectangles can only be separated along one
        // of their edge directions, so four axes are enough.
        if (dist > radius(A, a.halfW, a.halfH) + radius(B, b.halfW, b.halfH)) return false;
    }
    return true;
}

}  // namespace

Box WorldShape::bounds() const {
    if (shape == TriggerShape::Circle) return {center, {radius * 2, radius * 2, 0}};
    Axes a = axesOf(*this);
    // Half sizes 2 and 1 turned by 90 degrees give about 1 across and 2 up.
    float ex = halfW * std::abs(a.ux) + halfH * std::abs(a.vx);
    float ey = halfW * std::abs(a.uy) + halfH * std::abs(a.vy);
    return {center, {ex * 2, ey * 2, 0}};
}

bool WorldShape::contains(Vec3 p) const {
    if (empty()) return false;
    if (shape == TriggerShape::Circle) {
        float dx = p.x - center.x, dy = p.y - center.y;
        return dx * dx + dy * dy <= radius * radius;
    }
    float lx, ly;
    toLocal(axesOf(*this), p.x, p.y, lx, ly);
    return std::abs(lx) <= halfW && std::abs(ly) <= halfH;
}

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.empty() || b.empty()) return false;
    if (a.shape == TriggerShape::Circle && b.shape == TriggerShape::Circle) {
        float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y, r = a.radius + b.radius;
        return dx * dx + dy * dy <= r * r;
    }
    if (a.shape == TriggerShape::Box && b.shape == TriggerShape::Box) return boxBox(a, b);
    return a.shape == TriggerShape::Box ? boxCircle(a, b) : boxCircle(b, a);
}

#pragma once
// Value types shared by the engine and the game: 3-vectors, colours, boxes.
#include <algorithm>
#include <cmath>

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Linear blend a + (b - a) * t with t clamped to [0, 1].
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

// Moves `from` toward `to` by at most `maxStep`, stopping on arrival.
inline Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.length();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

// Colour with channels from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

// Axis-aligned box given by centre and size; only x and y take part in overlap tests.
struct Box {
    Vec3 center, size;
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    bool overlaps(const Box& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
    }
};

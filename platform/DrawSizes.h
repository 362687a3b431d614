#pragma once
// The sizes pictures and texts are made at, shared by the texture store, the
// label drawing and the scene readying, and the one conversion of a colour
// channel to a byte.
#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace draw_sizes {

constexpr int MinBucket = 4, MaxBucket = 2048, SidePixels = 4;
// A texture serves boxes up to this much larger than itself on each side
// (drawn a little enlarged), so a scale animation does not make a texture for
// each size it passes through; a larger box makes a larger texture.
constexpr float SizeStep = 1.18920712f;

// The texture side for a box side of `pixels`: the box rounded up to whole
// steps of SidePixels, kept within the size range. Pictures are made at the
// size they are drawn; the step only keeps near-equal sizes (a box a fraction
// of a pixel larger) from making textures of their own.
inline int sizeBucket(float pixels) {
    int side = static_cast<int>(std::ceil(std::max(pixels, 1.0f) / SidePixels - 0.01f)) * SidePixels;
    return std::clamp(side, MinBucket, MaxBucket);
}

inline Uint8 toByte(float channel) { return static_cast<Uint8>(std::clamp(channel * 255.0f + 0.5f, 0.0f, 255.0f)); }

}  // namespace draw_sizes

#pragma once
// What an object shows: a picture (sprite or image) and/or a text label.
#include <string>

#include "platform/Math.h"

enum class FillMethod { None, Horizontal, Vertical, Radial };

// A picture drawn centred on the object, `width` × `height` world units before scale.
struct Sprite {
    std::string picture;
    float width = 1, height = 1;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1: how much of the picture shows (gauges, countdowns)
};

enum class TextAlign { Left, Center, Right };

// A text label; `size` is the cap height in world units before scale.
struct Label {
    std::string text;
    float size = 0.5f;
    Color color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // The player's own text (a name, a key's letter): shown as it is in every language.
    bool verbatim = false;
};

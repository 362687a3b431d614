#include "app/KeyInput.h"

#include <cstdlib>

namespace {

using Input = KeyFocus::Input;

// Each key and button the focus answers, with the name scripts give it (none:
// no script presses it).
template <typename Code>
struct Row {
    const char* name;
    Code code;
    Input input;
};

constexpr Row<SDL_Keycode> Keys[] = {
    {"up", SDLK_UP, Input::Up},
    {"down", SDLK_DOWN, Input::Down},
    {"left", SDLK_LEFT, Input::Left},
    {"right", SDLK_RIGHT, Input::Right},
    {"enter", SDLK_RETURN, Input::Press},
    {"", SDLK_KP_ENTER, Input::Press},
    {"space", SDLK_SPACE, Input::Press},
    {"escape", SDLK_ESCAPE, Input::Back},
    {"backspace", SDLK_BACKSPACE, Input::Back},
    {"", SDLK_AC_BACK, Input::Back},  // a system's own Back key
};

constexpr Row<SDL_GameControllerButton> PadButtons[] = {
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, Input::Up},       {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, Input::Down},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Input::Left}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Input::Right},
    {"a", SDL_CONTROLLER_BUTTON_A, Input::Press},           {"b", SDL_CONTROLLER_BUTTON_B, Input::Back},
};

template <typename Code, size_t N>
std::optional<Input> inputOf(const Row<Code> (&rows)[N], Code code) {
    for (const auto& r : rows)
        if (r.code == code) return r.input;
    return std::nullopt;
}

template <typename Code, size_t N>
std::optional<Code> codeNamed(const Row<Code> (&rows)[N], const std::string& name) {
    for (const auto& r : rows)
        if (*r.name && name == r.name) return r.code;
    return std::nullopt;
}

// Past this share of the stick's travel it is pushed; below the second, back in the middle.
constexpr int PushedAt = 32767 * 6 / 10;
constexpr int CentredBelow = 32767 * 3 / 10;

}  // namespace

std::optional<KeyFocus::Input> keyInput(SDL_Keycode key) { return inputOf(Keys, key); }
std::optional<KeyFocus::Input> padInput(SDL_GameControllerButton button) { return inputOf(PadButtons, button); }
std::optional<SDL_Keycode> keyNamed(const std::string& name) { return codeNamed(Keys, name); }
std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name) { return codeNamed(PadButtons, name); }

std::optional<KeyFocus::Input> StickSteps::moved(SDL_GameControllerAxis axis, Sint16 value) {
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!x && axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
    bool& pushed = x ? pushedX_ : pushedY_;
    const int v = value, size = std::abs(v);
    if (size < CentredBelow) pushed = false;
    if (pushed || size < PushedAt) return std::nullopt;
    pushed = true;
    if (x) return v < 0 ? Input::Left : Input::Right;
    return v < 0 ? Input::Up : Input::Down;
}

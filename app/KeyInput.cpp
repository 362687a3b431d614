#include "app/KeyInput.h"

#include <cstdlib>
#include <utility>

namespace {

using Input = KeyFocus::Input;

constexpr std::pair<const char*, SDL_Keycode> KeyNames[] = {
    {"up", SDLK_UP},        {"down", SDLK_DOWN},   {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
    {"enter", SDLK_RETURN}, {"space", SDLK_SPACE}, {"escape", SDLK_ESCAPE}, {"backspace", SDLK_BACKSPACE},
};

constexpr std::pair<const char*, SDL_GameControllerButton> PadNames[] = {
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
};

// Past this share of the stick's travel it is pushed; below the second, back in the middle.
constexpr int PushedAt = 32767 * 6 / 10;
constexpr int CentredBelow = 32767 * 3 / 10;

}  // namespace

std::optional<KeyFocus::Input> keyInput(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return Input::Up;
        case SDLK_DOWN:
            return Input::Down;
        case SDLK_LEFT:
            return Input::Left;
        case SDLK_RIGHT:
            return Input::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return Input::Press;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return Input::Back;
        default:
            return std::nullopt;
    }
}

std::optional<KeyFocus::Input> padInput(SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Input::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Input::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Input::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Input::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Input::Press;
        case SDL_CONTROLLER_BUTTON_B:
            return Input::Back;
        default:
            return std::nullopt;
    }
}

std::optional<SDL_Keycode> keyNamed(const std::string& name) {
    for (const auto& [n, key] : KeyNames)
        if (name == n) return key;
    return std::nullopt;
}

std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name) {
    for (const auto& [n, button] : PadNames)
        if (name == n) return button;
    return std::nullopt;
}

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

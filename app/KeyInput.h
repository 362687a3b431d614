#pragma once
// Which keys and gamepad buttons move and press the menu focus
// (platform/KeyFocus.h), for the window and, by the names below, for scripts:
// the arrows, Enter (and the keypad's) and Space press; Escape, Backspace and
// the system's Back key go back. A gamepad's d-pad and left stick move, A
// presses, B goes back.
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/KeyFocus.h"

std::optional<KeyFocus::Input> keyInput(SDL_Keycode key);
std::optional<KeyFocus::Input> padInput(SDL_GameControllerButton button);

// Scripts' names: key up|down|left|right|enter|space|escape|backspace, pad up|down|left|right|a|b.
std::optional<SDL_Keycode> keyNamed(const std::string& name);
std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name);

// The stick moves the focus one control each time it is pushed past most of
// its travel, and again only once it has come back near the middle.
class StickSteps {
public:
    std::optional<KeyFocus::Input> moved(SDL_GameControllerAxis axis, Sint16 value);

private:
    bool pushedX_ = false, pushedY_ = false;
};

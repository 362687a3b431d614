// The keys and gamepad inputs the menu focus answers, and the stick's steps:
// one move each time it is pushed most of the way, none while it stays out,
// another once it has come back near the middle.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/KeyInput.h"

namespace {

using Input = KeyFocus::Input;

TEST(KeyInput, KeysAndButtonsToWhatTheyDo) {
    EXPECT_EQ(keyInput(SDLK_RETURN), Input::Press);
    EXPECT_EQ(keyInput(SDLK_KP_ENTER), Input::Press);
    EXPECT_EQ(keyInput(SDLK_SPACE), Input::Press);
    EXPECT_EQ(keyInput(SDLK_ESCAPE), Input::Back);
    EXPECT_EQ(keyInput(SDLK_BACKSPACE), Input::Back);
    EXPECT_EQ(keyInput(SDLK_LEFT), Input::Left);
    EXPECT_EQ(keyInput(SDLK_a), std::nullopt);
    EXPECT_EQ(padInput(SDL_CONTROLLER_BUTTON_A), Input::Press);
    EXPECT_EQ(padInput(SDL_CONTROLLER_BUTTON_B), Input::Back);
    EXPECT_EQ(padInput(SDL_CONTROLLER_BUTTON_DPAD_UP), Input::Up);
    EXPECT_EQ(padInput(SDL_CONTROLLER_BUTTON_START), std::nullopt);
    // Scripts name them; a name the menus do not answer is none.
    EXPECT_EQ(keyNamed("enter"), SDLK_RETURN);
    EXPECT_EQ(keyNamed(""), std::nullopt);
    EXPECT_EQ(keyNamed("Enter"), std::nullopt);
    EXPECT_EQ(padButtonNamed("b"), SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(padButtonNamed("start"), std::nullopt);
}

struct Motion {
    SDL_GameControllerAxis axis;
    Sint16 value;
    std::optional<Input> step;
};

TEST(KeyInput, TheStickStepsOncePerPush) {
    const std::vector<Motion> motions = {
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, std::nullopt},  // a third of the way: not yet
        {SDL_CONTROLLER_AXIS_LEFTX, 25000, Input::Right},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, std::nullopt},  // still out
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, std::nullopt},  // not back near the middle
        {SDL_CONTROLLER_AXIS_LEFTX, 25000, std::nullopt},
        {SDL_CONTROLLER_AXIS_LEFTX, 3000, std::nullopt},  // back
        {SDL_CONTROLLER_AXIS_LEFTX, -25000, Input::Left},
        {SDL_CONTROLLER_AXIS_LEFTY, -25000, Input::Up},  // the other axis on its own
        {SDL_CONTROLLER_AXIS_LEFTY, 0, std::nullopt},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, Input::Down},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, std::nullopt},  // the right stick moves nothing
    };
    StickSteps stick;
    for (size_t i = 0; i < motions.size(); ++i)
        EXPECT_EQ(stick.moved(motions[i].axis, motions[i].value), motions[i].step) << "motion " << i;
}

}  // namespace

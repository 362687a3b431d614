// The keys' focus in a small world: two buttons side by side, a planet-like
// touch area that is no control, and a confirm panel's button over the right
// one that hides itself when pressed. A key press is a tap on the focused
// control, so it meets the tap's rules: the press rule, covers, and two
// presses in one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"
#include "tests/unit/PressProbe.h"

namespace {

std::vector<std::string>& log_ = pressLog;
const auto area = probeArea;

using Input = KeyFocus::Input;
const std::vector<std::string> Nothing{};
std::vector<std::string> clicked(const std::string& name) {
    return {"press:" + name, "release:" + name, "click:" + name};
}

class KeyFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPressProbe();
        w.makeCurrent();
        log_.clear();
    }
    void load(bool withConfirm) {
        std::vector<std::unique_ptr<GameObject>> scene;
        scene.push_back(area("Left", {-1.8f, 0, 0}, 1, {"Click"}));
        scene.push_back(area("Right", {2, 0, 0}, 1, {"Click"}));
        scene.push_back(area("Planet", {0, 3, 0}, 1, {}));
        if (withConfirm) scene.push_back(area("Confirm", {2, 0, -1}, 1.5f, {"Click", "HideSelf"}));
        SceneData s;
        s.name = "Test";
        s.objects = std::move(scene);
        w.addScene(std::move(s));
        w.loadSceneNow(0);
        w.keyFocus().setBackControls({"Confirm", "Left"});
        w.frame(0.01);
        w.frame(1.0);
    }
    void key(Input in) {
        w.keyFocus().input(w, in);
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(1.0 / 60);
    }
    std::string focused() const {
        if (!w.keyFocus().ring()) return "none";
        const GameObject* o = w.byId(w.keyFocus().focused());
        return o ? o->name : "none";
    }

    World w;
};

TEST_F(KeyFocusTest, TheFirstKeyShowsTheRingAndPressesNothing) {
    load(false);
    EXPECT_EQ(focused(), "none");
    key(Input::Press);
    // The control nearest the screen's centre.
    EXPECT_EQ(focused(), "Left");
    EXPECT_EQ(log_, Nothing);
    key(Input::Press);
    EXPECT_EQ(log_, clicked("Left"));
}

TEST_F(KeyFocusTest, ArrowsMoveBetweenControlsNeverToOtherTouchAreas) {
    load(false);
    key(Input::Right);
    key(Input::Up);
    EXPECT_EQ(focused(), "Left") << "the planet-like area above is no control";
    key(Input::Right);
    EXPECT_EQ(focused(), "Right");
    key(Input::Right);
    EXPECT_EQ(focused(), "Right");
    key(Input::Left);
    EXPECT_EQ(focused(), "Left");
    EXPECT_EQ(log_, Nothing);
}

TEST_F(KeyFocusTest, ACoveredControlIsPassedOverForWhatCoversIt) {
    load(true);
    key(Input::Down);
    key(Input::Right);
    EXPECT_EQ(focused(), "Confirm");
    key(Input::Press);
    EXPECT_EQ(log_, clicked("Confirm"));
    // The confirm gone, the focus moves to the control it uncovered.
    EXPECT_EQ(focused(), "Right");
}

TEST_F(KeyFocusTest, APressMeetsThePressRule) {
    load(true);
    w.find("Confirm")->hide();
    frames(30);
    key(Input::Down);
    key(Input::Right);
    ASSERT_EQ(focused(), "Right");
    // The confirm shows over it: the focus goes to it at once, but a press
    // there so soon is turned away, as a tap would be.
    w.find("Confirm")->localScale = {1, 1, 1};
    frames(1);
    EXPECT_EQ(focused(), "Confirm");
    key(Input::Press);
    EXPECT_EQ(log_, Nothing);
    frames(18);
    key(Input::Press);
    EXPECT_EQ(log_, clicked("Confirm"));
    log_.clear();
    // Back on the button it covered, only just uncovered.
    EXPECT_EQ(focused(), "Right");
    key(Input::Press);
    EXPECT_EQ(log_, Nothing);
    frames(18);
    key(Input::Press);
    EXPECT_EQ(log_, clicked("Right"));
}

TEST_F(KeyFocusTest, TwoPressesInOneFrameAreTwoTaps) {
    load(true);
    key(Input::Down);
    key(Input::Right);
    ASSERT_EQ(focused(), "Confirm");
    // As two quick taps of a finger: the confirm takes the first and goes;
    // the button it uncovered turns the second away.
    w.keyFocus().input(w, Input::Press);
    w.keyFocus().input(w, Input::Press);
    frames(2);
    EXPECT_EQ(log_, clicked("Confirm"));
    log_.clear();
    // Two presses in a frame on a button that stays are two clicks.
    key(Input::Left);
    ASSERT_EQ(focused(), "Left");
    w.keyFocus().input(w, Input::Press);
    w.keyFocus().input(w, Input::Press);
    frames(2);
    std::vector<std::string> twice = clicked("Left");
    const std::vector<std::string> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log_, twice);
}

TEST_F(KeyFocusTest, APointerPressHidesTheRingUntilTheNextKey) {
    load(false);
    key(Input::Down);
    key(Input::Right);
    w.keyFocus().pointerUsed();
    frames(1);
    EXPECT_EQ(focused(), "none");
    key(Input::Press);
    EXPECT_EQ(focused(), "Right") << "back where it was";
    EXPECT_EQ(log_, Nothing);
}

TEST_F(KeyFocusTest, BackTapsTheFirstBackControlInView) {
    load(true);
    key(Input::Back);
    EXPECT_EQ(log_, clicked("Confirm"));
    log_.clear();
    frames(18);
    key(Input::Back);
    EXPECT_EQ(log_, clicked("Left"));
}

}  // namespace

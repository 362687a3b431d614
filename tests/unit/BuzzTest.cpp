// A press on a control buzzes the device once, as it clicks; a press on a
// planet or on empty space does not, and with the sound switched off (saved
// "Sound" 1) nothing buzzes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Buzz.h"
#include "tests/unit/RoundFixture.h"

namespace {

class ControlBuzz : public RoundFixture {
protected:
    std::vector<Buzz> buzzes;
    void SetUp() override {
        RoundFixture::SetUp();
        setBuzzHandler([this](Buzz b) { buzzes.push_back(b); });
    }
    void TearDown() override { setBuzzHandler(nullptr); }
    void tapAt(Vec3 at) {
        World& w = host.world();
        float px = 0, py = 0;
        w.worldToScreen(at, px, py);
        w.pointerDown(px, py);
        host.frame();
        w.pointerUp(px, py);
        host.frame();
    }
};

TEST_F(ControlBuzz, ATapOnAControlBuzzesOnceWithTheSoundOn) {
    struct Case {
        const char* what;
        int sound;  // saved "Sound": 1 is off
        bool onControl;
        size_t buzzes;
    };
    for (Case c : {Case{"the pause control, sound on", 0, true, 1}, Case{"the pause control, sound off", 1, true, 0},
                   Case{"empty space, sound on", 0, false, 0}}) {
        host.prefs().setInt("Sound", c.sound);
        ASSERT_TRUE(host.loadScene("game"));
        // Controls take presses once they have been on screen for a moment.
        for (int i = 0; i < 30; ++i) host.frame();
        buzzes.clear();
        GameObject* pause = host.world().find("Pausebtn");
        ASSERT_NE(pause, nullptr);
        tapAt(c.onControl ? pause->position() : Vec3{0, -2, 0});
        EXPECT_EQ(buzzes, std::vector<Buzz>(c.buzzes, Buzz::Tap)) << c.what;
    }
}

}  // namespace

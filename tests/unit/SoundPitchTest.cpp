// Game sounds follow the game-time scale: every sound template with a pitch
// component plays at the scale from its first sample (1 while the game is
// stopped), and keeps following it while it plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "platform/SoundSource.h"

namespace {

// Loads the game scene into a new host for each test, makes sounds from their templates and
// compares the pitch the mixer holds for each voice with the world's time scale. One test covers
// sounds made under a given scale, the other a scale that changes during play; there a frame must
// run before the new pitch is read.
class SoundPitch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
    }
    // The templates that carry a pitch component.
    std::vector<std::string> tunedSounds() {
        std::vector<std::string> names;
        for (auto& [name, t] : host.world().templates())
            if (t->componentOfType("pitch")) names.push_back(name);
        return names;
    }
    // Gives -1 when the sound has no source or no voice; no case expects that value, so a silent
    // sound fails the comparison.
    float voicePitch(GameObject& sound) {
        auto* src = sound.get<SoundSource>();
        return src && src->voice() ? host.mixer().pitch(src->voice()) : -1;
    }
    GameHost host{HostOptions{}};
};

TEST_F(SoundPitch, ASoundMadeInSlowTimePlaysAtTheGameTimeScale) {
    std::vector<std::string> sounds = tunedSounds();
    // Without these names, an empty list would let the loops below pass with nothing checked.
    for (const char* expected : {"Thump", "Break 1", "Break6", "Coinpickup", "BombSound", "DragBreakAudio"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), expected), sounds.end()) << expected;
    struct Case {
        float timeScale, pitch;
    };
    for (Case c : {Case{0.7f, 0.7f}, Case{1, 1}, Case{0, 1}}) {
        host.world().setTimeScale(c.timeScale);
        for (const std::string& name : sounds) {
            SCOPED_TRACE(name + " at scale " + std::to_string(c.timeScale));
            GameObject* sound = host.world().instantiate(name);
            ASSERT_NE(sound, nullptr);
            // No frame has run yet, so instantiate itself must have set the pitch: 0.7 at scale
            // 0.7, but 1 at scale 0.
            EXPECT_FLOAT_EQ(voicePitch(*sound), c.pitch) << "as it starts";
            host.frame();
            EXPECT_FLOAT_EQ(voicePitch(*sound), c.pitch) << "a frame later";
            host.world().destroy(sound);
            host.frame();
        }
    }
}

TEST_F(SoundPitch, APlayingSoundFollowsAChangeOfScale) {
    GameObject* sound = host.world().instantiate("Thump");
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(voicePitch(*sound), 1);
    host.world().setTimeScale(0.7f);
    host.frame();
    EXPECT_FLOAT_EQ(voicePitch(*sound), 0.7f);
}

}  // namespace

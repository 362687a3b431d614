// The title scene's sound and its way into a round: its own music loop, which
// follows the player's switches as a round does, and the autoplay finding its
// way from the title into a round.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "platform/SoundSource.h"

namespace {

struct Switches {
    int sound, music;
    float master, musicVolume;
};

TEST(TitleScene, MusicLoopFollowsTheSoundAndMusicSwitches) {
    for (Switches c : {Switches{0, 0, 1, 1}, Switches{0, 1, 1, 0}, Switches{1, 0, 0, 1}, Switches{1, 1, 0, 0}}) {
        SCOPED_TRACE("Sound " + std::to_string(c.sound) + ", Music " + std::to_string(c.music));
        GameHost host{HostOptions{}};
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt("Sound", c.sound);
        host.prefs().setInt("Music", c.music);
        ASSERT_TRUE(host.loadScene("title"));
        host.frame();
        GameObject* music = host.world().find("TitleMusic");
        ASSERT_NE(music, nullptr);
        auto* source = music->get<SoundSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip, "TitleMusic");
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->playing());
        EXPECT_EQ(source->volume, c.musicVolume);
        EXPECT_EQ(host.mixer().masterVolume(), c.master);
    }
}

// The round's music is another loop than the title's.
TEST(TitleScene, TitleAndRoundHaveTheirOwnMusic) {
    GameHost host{HostOptions{}};
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);
    ASSERT_TRUE(host.loadScene("game"));
    const std::string roundClip = host.world().find("BackgroundMusic")->get<SoundSource>()->clip;
    ASSERT_TRUE(host.loadScene("title"));
    EXPECT_NE(host.world().find("TitleMusic")->get<SoundSource>()->clip, roundClip);
}

TEST(TitleScene, AutoplayStartsARoundFromTheTitle) {
    GameHost host{HostOptions{}};
    ASSERT_TRUE(host.load().empty());
    host.prefs().setInt("TutorialCheck", 1);
    ASSERT_TRUE(host.loadScene("title"));
    Autoplay player;
    for (int f = 0; f < 10 * 60 && !host.roundController(); ++f) {
        player.beforeFrame(host);
        host.frame();
        player.afterFrame(host, 0);
    }
    EXPECT_NE(host.roundController(), nullptr);
    EXPECT_EQ(player.report(host).titleVisits, 1);
}

}  // namespace

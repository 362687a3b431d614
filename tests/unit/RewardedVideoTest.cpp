// The game's own rewarded-video provider: when it reports, what it reports,
// and when it is ready again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RewardedVideo.h"
#include "platform/World.h"

namespace {

// Steps a World frame by frame around the built-in provider and records what it reports, so a test
// can check both the number of results and their values. Starting a video reports nothing by
// itself: a result comes from a later frame, or at once when the video is ended by hand. The
// fixture connects world, provider and listener and registers the card template first, because the
// countdown is read from a copy of that card.
struct Heard : RewardedVideoListener {
    std::vector<VideoResult> results;
    void onVideoFinished(const std::string&, VideoResult r) override { results.push_back(r); }
};

class RewardedVideo : public ::testing::Test {
protected:
    void SetUp() override {
        w.makeCurrent();
        w.setRewardedVideo(&video);
        video.setListener(&heard);
        video.initialize("game", true);
        auto card = std::make_unique<GameObject>();
        card->name = video.cardTemplate;
        auto label = std::make_unique<GameObject>();
        label->name = video.countdownLabel;
        label->label = Label{};
        card->addChild(std::move(label));
        w.addTemplate(std::move(card));
        w.frame(0);
    }
    // Advances whole seconds of real time in frames of 1/60 s, while game time stands still.
    void seconds(double s) {
        // Rounds to the nearest whole frame, so 2 s gives 120 frames.
        for (long i = 0; i < std::lround(s * 60); ++i) w.frame(1.0 / 60);
    }
    World w;
    BuiltInRewardedVideo video;
    Heard heard;
};

TEST_F(RewardedVideo, RunsToTheEndOnTheRealClockAndRestsAfterwards) {
    w.setTimeScale(0);
    ASSERT_TRUE(video.isReady("p"));
    video.show("p");
    EXPECT_TRUE(heard.results.empty()) << "no report from inside the show call";
    EXPECT_EQ(video.shows(), 1);
    EXPECT_FALSE(video.isReady("p")) << "one video at a time";
    GameObject* label = w.find(video.countdownLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->label->text, "8");
    seconds(7);
    EXPECT_EQ(label->label->text, "1");
    EXPECT_TRUE(heard.results.empty());
    seconds(1);
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_EQ(heard.results[0], VideoResult::Finished);
    w.frame(0);
    EXPECT_EQ(w.find(video.cardTemplate + "(Clone)"), nullptr);
    EXPECT_FALSE(video.isReady("p")) << "not ready for a moment after a video";
    seconds(2);
    EXPECT_TRUE(video.isReady("p"));
}

// For 2 s of the real clock after a video, however it ended, the service is
// not ready: not at 1.99 s, ready at 2.00 s.
TEST_F(RewardedVideo, NotReadyForTwoSecondsAfterEachVideo) {
    struct Case {
        const char* end;
        std::function<void()> play;  // ends a video on the real clock at `ended`
        double ended;
    };
    const std::vector<Case> cases = {
        {"finished",
         [&] {
             video.update(100);
             video.show("p");
             video.update(108);
         },
         108},
        {"skipped",
         [&] {
             video.update(200);
             video.show("p");
             video.update(203.5);
             video.endVideo(VideoResult::Skipped);
         },
         203.5},
        {"failed",
         [&] {
             video.cardTemplate = "NoSuchCard";
             video.update(300);
             video.show("p");
             video.update(301);
         },
         301},
    };
    for (const Case& c : cases) {
        heard.results.clear();
        c.play();
        ASSERT_EQ(heard.results.size(), 1u) << c.end;
        EXPECT_FALSE(video.isReady("p")) << c.end;
        video.update(c.ended + 1.99);
        EXPECT_FALSE(video.isReady("p")) << c.end << ", 1.99 s later";
        video.update(c.ended + 2.00);
        EXPECT_TRUE(video.isReady("p")) << c.end << ", 2.00 s later";
    }
}

TEST_F(RewardedVideo, SkipEndsItAtOnceAndGrantsNothing) {
    video.show("p");
    seconds(2);
    EXPECT_TRUE(video.endVideo(VideoResult::Skipped));
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_EQ(heard.results[0], VideoResult::Skipped);
    EXPECT_FALSE(video.endVideo(VideoResult::Finished)) << "nothing left to end";
    seconds(8);
    EXPECT_EQ(heard.results.size(), 1u) << "a skipped video never finishes later";
}

TEST_F(RewardedVideo, FailsAtTheNextFrameWhenTheCardCannotBeShown) {
    // No template has this name, so the show is not counted, yet the failure still waits for a
    // frame.
    video.cardTemplate = "NoSuchCard";
    video.show("p");
    EXPECT_TRUE(heard.results.empty());
    EXPECT_EQ(video.shows(), 0);
    w.frame(1.0 / 60);
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_EQ(heard.results[0], VideoResult::Failed);
}

TEST_F(RewardedVideo, FailsWhenTheCardGoesWithItsScene) {
    video.show("p");
    // Removes the card directly, as losing its scene would; the single result after two frames
    // shows the failure is not repeated.
    w.destroy(w.find(video.cardTemplate + "(Clone)"));
    w.frame(1.0 / 60);
    w.frame(1.0 / 60);
    ASSERT_EQ(heard.results.size(), 1u);
    EXPECT_EQ(heard.results[0], VideoResult::Failed);
}

// A provider told to answer "ready" while a video shows (as another service
// may): the second show is refused, says so, and never reports.
TEST_F(RewardedVideo, ASecondShowIsRefusedAndReportsNothing) {
    video.readyAnswer = true;
    ASSERT_TRUE(video.show("p"));
    EXPECT_FALSE(video.show("p")) << "a video is already showing";
    EXPECT_EQ(video.shows(), 1);
    seconds(1);
    EXPECT_TRUE(heard.results.empty());
    EXPECT_TRUE(video.endVideo(VideoResult::Skipped));
    seconds(8);
    ASSERT_EQ(heard.results.size(), 1u) << "one report, for the video that showed";
    EXPECT_EQ(heard.results[0], VideoResult::Skipped);
}

TEST_F(RewardedVideo, NotReadyBeforeInitialisingUnlessTold) {
    // A separate provider is needed because SetUp has already initialised the fixture's own.
    BuiltInRewardedVideo fresh;
    EXPECT_FALSE(fresh.isReady("p"));
    fresh.readyAnswer = true;
    EXPECT_TRUE(fresh.isReady("p"));
}

}  // namespace

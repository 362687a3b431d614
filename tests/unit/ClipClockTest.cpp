// Animation clips keep time in whole ticks: a clip's moment is reached in the
// frame the game clock (or, for an unscaled clip, the real clock) reaches it,
// however long the frames are and whatever the game-time scale.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameHost.h"
#include "platform/Animator.h"
#include "platform/World.h"

namespace {

// Notes the frame in which its operation ran.
class ClipMoment : public ComponentOf<ClipMoment> {
public:
    // Static, so the test can read the result without looking up the component in the world. It
    // outlives a case, so the test sets it back to -1, which means the operation has not run.
    static inline long frame = -1;
    void Hit() { frame = world().frameCount(); }
};

struct ClipCase {
    const char* name;
    double frameSeconds;
    float timeScale;
    bool unscaled;
    float eventAt;
    long expectedFrame;
};

class ClipClockTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipClockTest, EventRunsInTheFrameItsClockReachesIt) {
    registerAllComponents();
    auto& r = ComponentRegistry::instance();
    // The registry is one instance shared by the cases of a run, so the type is registered by
    // whichever case comes first and found by the later ones.
    if (!r.find("ClipMoment")) r.add<ClipMoment>("ClipMoment").op<&ClipMoment::Hit>("Hit");
    const ClipCase& c = GetParam();
    World w;
    w.makeCurrent();
    auto o = std::make_unique<GameObject>();
    o->name = "Clip";
    o->addComponent(r.create("ClipMoment"));
    auto& anim = static_cast<Animator&>(o->addComponent(r.create("Animator")));
    AnimationClip clip;
    // Longer than the latest event moment in the cases, 1.0, so the clip cannot end before its
    // event is due.
    clip.duration = 10;
    clip.unscaled = c.unscaled;
    clip.events.push_back({c.eventAt, "Hit"});
    anim.clips["clip"] = clip;
    anim.play = "clip";
    SceneData s;
    s.name = "Test";
    s.index = 0;
    s.objects.push_back(std::move(o));
    w.addScene(std::move(s));
    w.loadSceneNow(0);
    w.setTimeScale(c.timeScale);
    ClipMoment::frame = -1;
    // The bound of 2000 frames stops a case whose event never runs; the frame then stays -1 and
    // the comparison below fails.
    for (int i = 0; i < 2000 && ClipMoment::frame < 0; ++i) w.frame(c.frameSeconds);
    EXPECT_EQ(ClipMoment::frame, c.expectedFrame);
}

// The expected frame is the event time divided by the clock's advance per frame: 0.7 / (0.7 / 60)
// = 60, and 0.5 / (1 / 144) = 72. With a time scale of 0 only an unscaled clip advances. 0.15f is
// slightly above 9 / 60, so comparing summed seconds could put the first case a frame late.
INSTANTIATE_TEST_SUITE_P(Cases, ClipClockTest,
                         ::testing::Values(ClipCase{"NineFramesAreExactlyPointFifteen", 1.0 / 60, 1, false, 0.15f, 9},
                                           ClipCase{"SlowTimeCountsSevenHundredTicksAFrame", 1.0 / 60, 0.7f, false,
                                                    0.7f, 60},
                                           ClipCase{"UnscaledRunsWhileTheGameStandsStill", 1.0 / 60, 0, true, 0.5f, 30},
                                           ClipCase{"UnscaledFollowsLongFrames", 1.0 / 30, 0, true, 0.5f, 15},
                                           ClipCase{"UnscaledFollowsShortFrames", 1.0 / 144, 1, true, 0.5f, 72},
                                           ClipCase{"ScaledFollowsLongFrames", 1.0 / 30, 1, false, 1.0f, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

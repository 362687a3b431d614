// A control that has only just come into view, or been uncovered, takes no
// press for 0.3 s of real frame time; planets and other touch areas take one at
// once. A small world: a button, what covers it, a planet-like area.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/World.h"
#include "tests/unit/PressProbe.h"

namespace {

// The probes' log under this file's short name.
std::vector<std::string>& log_ = pressLog;
const auto area = probeArea;

const std::vector<std::string> Taken{"press:Button", "release:Button", "click:Button"};
const std::vector<std::string> Nothing{};

class PressGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPressProbe();
        w.makeCurrent();
        log_.clear();
        w.setPressHook([this](GameObject& o) { hooked.push_back(o.name); });
    }
    // The scene as `before` leaves it, then a second in which all of it has been on the screen.
    void load(
        std::vector<std::unique_ptr<GameObject>> objects, const std::function<void(World&)>& before = [](World&) {}) {
        SceneData s;
        s.name = "Test";
        s.objects = std::move(objects);
        w.addScene(std::move(s));
        w.loadSceneNow(0);
        before(w);
        w.frame(0.01);  // first drawn
        w.frame(1.0);
        log_.clear();
        hooked.clear();
    }
    void down(Vec3 at) {
        float px, py;
        w.worldToScreen(at, px, py);
        w.pointerDown(px, py);
    }
    void up(Vec3 at) {
        float px, py;
        w.worldToScreen(at, px, py);
        w.pointerUp(px, py);
    }
    // The change is drawn in a frame of 0.01 s; the press comes in a frame
    // `after` seconds later, the release in the next.
    void tapAfter(double after, Vec3 at = {0, 0, 0}) {
        w.frame(0.01);
        down(at);
        w.frame(after);
        up(at);
        w.frame(0.01);
    }
    bool takesPressAt(Vec3 at) const {
        float px, py;
        w.worldToScreen(at, px, py);
        return w.takesPressAt(px, py);
    }

    World w;
    std::vector<std::string> hooked;  // what the press hook (the control click) heard
};

// A button (a control) under a larger cover that is a control too.
std::vector<std::unique_ptr<GameObject>> buttonUnderCover() {
    std::vector<std::unique_ptr<GameObject>> scene;
    scene.push_back(area("Button", {0, 0, 0}, 1, {"Click"}));
    scene.push_back(area("Cover", {0, 0, -1}, 3, {"HideSelf"}));
    return scene;
}

// ---- a control that came into view, or was uncovered, in each way there is

struct Change {
    const char* name;
    std::function<void(World&)> before;  // the state the scene settles in
    std::function<void(World&)> make;    // between frames
};

struct ChangeCase {
    Change change;
    double after;
    bool taken;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.change.name << ", press " << c.after << " s later"; }

class PressGuardChangeTest : public PressGuardTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PressGuardChangeTest, AControlTakesAPressOnlyOnceInViewFor0_3Seconds) {
    const ChangeCase& c = GetParam();
    load(buttonUnderCover(), c.change.before);
    c.change.make(w);
    tapAfter(c.after);
    EXPECT_EQ(log_, c.taken ? Taken : Nothing);
    EXPECT_EQ(hooked, c.taken ? std::vector<std::string>{"Button"} : std::vector<std::string>{})
        << "a refused press plays no click";
}

void noCover(World& w) { w.destroy("Cover"); }

const Change Changes[] = {
    {"Shown",
     [](World& w) {
         noCover(w);
         w.find("Button")->hide();
     },
     [](World& w) {
         w.find("Button")->show({1, 1, 1});
     }},
    {"Activated",
     [](World& w) {
         noCover(w);
         w.find("Button")->activeSelf = false;
     },
     [](World& w) { w.findAny("Button")->activeSelf = true; }},
    {"TouchSwitchedOn",
     [](World& w) {
         noCover(w);
         w.find("Button")->trigger->touchable = false;
     },
     [](World& w) { w.find("Button")->trigger->touchable = true; }},
    {"MovedOntoTheScreen",
     [](World& w) {
         noCover(w);
         w.find("Button")->localPosition = {50, 0, 0};
     },
     [](World& w) {
         w.find("Button")->localPosition = {0, 0, 0};
     }},
    {"Created",
     [](World& w) {
         noCover(w);
         w.destroy("Button");
     },
     [](World& w) {
         auto proto = area("Button", {0, 0, 0}, 1, {"Click"});
         w.rename(w.instantiate(*proto), "Button");
     }},
    {"ShownWhileGameTimeStands",
     [](World& w) {
         noCover(w);
         w.find("Button")->hide();
         w.setTimeScale(0);
     },
     [](World& w) {
         w.find("Button")->show({1, 1, 1});
     }},
    {"CoverHidden", [](World&) {}, [](World& w) { w.find("Cover")->hide(); }},
    {"CoverRemoved", [](World&) {}, [](World& w) { w.destroy("Cover"); }},
    {"CoverMovedOffTheScreen", [](World&) {},
     [](World& w) {
         w.find("Cover")->localPosition = {50, 0, -1};
     }},
    {"CoverHiddenWhileGameTimeStands", [](World& w) { w.setTimeScale(0); }, [](World& w) { w.find("Cover")->hide(); }},
};

std::vector<ChangeCase> changeCases() {
    std::vector<ChangeCase> out;
    for (const Change& c : Changes) {
        out.push_back({c, 0.01, false});
        out.push_back({c, 0.29, false});
        out.push_back({c, 0.30, true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, PressGuardChangeTest, ::testing::ValuesIn(changeCases()), [](const auto& info) {
    return std::string(info.param.change.name) + "_" + std::to_string(std::lround(info.param.after * 100)) + "cs";
});

// ---- what the guard leaves alone

struct AtOnceCase {
    const char* name;
    std::function<std::vector<std::unique_ptr<GameObject>>()> scene;
    std::function<void(World&)> make;
    std::vector<std::string> expected;
};
void PrintTo(const AtOnceCase& c, std::ostream* os) { *os << c.name; }

class PressGuardAtOnceTest : public PressGuardTest, public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(PressGuardAtOnceTest, TakenInTheNextFrame) {
    const AtOnceCase& c = GetParam();
    load(c.scene());
    c.make(w);
    tapAfter(0.01);
    EXPECT_EQ(log_, c.expected);
}

const std::vector<std::string> PlanetTaken{"press:Planet", "release:Planet"};

INSTANTIATE_TEST_SUITE_P(Cases, PressGuardAtOnceTest,
                         ::testing::Values(
                             // A planet is no control: one that pops up is tapped at once, uncovered or not.
                             AtOnceCase{"PlanetJustShown",
                                        [] {
                                            std::vector<std::unique_ptr<GameObject>> s;
                                            s.push_back(area("Planet", {0, 0, 0}, 1, {}));
                                            s.back()->hide();
                                            return s;
                                        },
                                        [](World& w) {
                                            w.find("Planet")->show({1, 1, 1});
                                        },
                                        PlanetTaken},
                             AtOnceCase{"PlanetJustCreated", [] { return std::vector<std::unique_ptr<GameObject>>{}; },
                                        [](World& w) {
                                            auto proto = area("Planet", {0, 0, 0}, 1, {});
                                            w.rename(w.instantiate(*proto), "Planet");
                                        },
                                        PlanetTaken},
                             AtOnceCase{"PlanetUncovered",
                                        [] {
                                            std::vector<std::unique_ptr<GameObject>> s;
                                            s.push_back(area("Planet", {0, 0, 0}, 1, {}));
                                            s.push_back(area("Cover", {0, 0, -1}, 3, {"HideSelf"}));
                                            return s;
                                        },
                                        [](World& w) { w.find("Cover")->hide(); }, PlanetTaken},
                             // Only what covered the press point uncovers a control.
                             AtOnceCase{"CoverBesideThePointHidden",
                                        [] {
                                            std::vector<std::unique_ptr<GameObject>> s;
                                            s.push_back(area("Button", {0, 0, 0}, 1, {"Click"}));
                                            s.push_back(area("Cover", {1.5f, 0, -1}, 1, {"HideSelf"}));
                                            return s;
                                        },
                                        [](World& w) { w.find("Cover")->hide(); }, Taken},
                             AtOnceCase{"AreaBehindHidden",
                                        [] {
                                            std::vector<std::unique_ptr<GameObject>> s;
                                            s.push_back(area("Button", {0, 0, 0}, 1, {"Click"}));
                                            s.push_back(area("Behind", {0, 0, 1}, 3, {"HideSelf"}));
                                            return s;
                                        },
                                        [](World& w) { w.find("Behind")->hide(); }, Taken},
                             AtOnceCase{"ButtonMovedOnTheScreen",
                                        [] {
                                            std::vector<std::unique_ptr<GameObject>> s;
                                            s.push_back(area("Button", {1, 1, 0}, 1, {"Click"}));
                                            return s;
                                        },
                                        [](World& w) {
                                            w.find("Button")->localPosition = {0, 0, 0};
                                        },
                                        Taken}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a refused press

TEST_F(PressGuardTest, ARefusedPressGoesNowhereAndItsReleaseDoesNothing) {
    std::vector<std::unique_ptr<GameObject>> scene;
    scene.push_back(area("Button", {0, 0, 0}, 1, {"Click"}));
    scene.push_back(area("Planet", {0, 0, 1}, 3, {}));  // behind the button
    load(std::move(scene), [](World& w) { w.find("Button")->hide(); });
    w.find("Button")->show({1, 1, 1});
    w.frame(0.01);

    down({0, 0, 0});
    w.frame(0.01);
    float px, py;
    w.worldToScreen({0.3f, 0, 0}, px, py);
    w.pointerMove(px, py);
    w.frame(0.01);
    up({0.3f, 0, 0});
    w.frame(0.01);
    EXPECT_EQ(log_, Nothing) << "neither the button nor the planet under it";
    EXPECT_EQ(hooked, std::vector<std::string>{});
    EXPECT_EQ(w.find("Button")->get<PressProbe>()->drags, 0);
    EXPECT_EQ(w.find("Planet")->get<PressProbe>()->drags, 0);
    EXPECT_EQ(w.pressedObject(), nullptr);

    // Past 0.3 s in view by the next press.
    w.frame(0.27);
    tapAfter(0.01);
    EXPECT_EQ(log_, Taken);
}

TEST_F(PressGuardTest, TwoTapsInOneFrameBuyOnce) {
    load(buttonUnderCover());
    // The first tap's release hides the cover; the second tap, in the same
    // frame, finds the button under it just uncovered.
    down({0, 0, 0});
    up({0, 0, 0});
    down({0, 0, 0});
    up({0, 0, 0});
    w.frame(0.01);
    EXPECT_EQ(log_, (std::vector<std::string>{"press:Cover", "release:Cover"}));
    EXPECT_EQ(hooked, std::vector<std::string>{"Cover"});
}

TEST_F(PressGuardTest, TakesPressAtTellsWhetherAPressWouldBeTaken) {
    std::vector<std::unique_ptr<GameObject>> scene;
    scene.push_back(area("Button", {0, 0, 0}, 1, {"Click"}));
    scene.push_back(area("Planet", {2, 0, 0}, 1, {}));
    load(std::move(scene), [](World& w) {
        w.find("Button")->hide();
        w.find("Planet")->hide();
    });
    w.find("Button")->show({1, 1, 1});
    w.find("Planet")->show({1, 1, 1});
    w.frame(0.01);
    EXPECT_FALSE(takesPressAt({0, 0, 0}));
    EXPECT_TRUE(takesPressAt({2, 0, 0})) << "a planet";
    EXPECT_TRUE(takesPressAt({-2, 0, 0})) << "nothing there";
    w.frame(0.29);
    EXPECT_FALSE(takesPressAt({0, 0, 0}));
    w.frame(0.01);
    EXPECT_TRUE(takesPressAt({0, 0, 0}));
}

}  // namespace

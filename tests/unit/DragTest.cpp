// Drag-block halves: the Drag component (drag begin, drag, drag end) keeps the
// grip where the finger took the half and breaks pairs by the same rule as
// DragNew; DragCheck breaks a half that has no working DragNew.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameHost.h"
#include "platform/Component.h"
#include "round/Appear.h"
#include "scoring/Drag.h"
#include "tests/unit/RoundFixture.h"

namespace {

class DragHalves : public RoundFixture {
protected:
    World& w() { return host.world(); }

    void SetUp() override {
        RoundFixture::SetUp();
        if (HasFatalFailure()) return;
        // No spawner ticks (which re-arm the pair count) and no planets: only the halves made here.
        host.roundController()->get<Appear>()->cancelAll();
    }

    // A half tagged "Player" at (x, y) carrying the given components; "Appear" gets the break effects.
    GameObject* makeHalf(float x, float y, std::initializer_list<const char*> components) {
        GameObject proto;
        proto.name = "Half";
        proto.tag = "Player";
        proto.trigger = Trigger{};
        proto.trigger->shape = TriggerShape::Circle;
        proto.trigger->radius = 0.5f;
        for (const char* c : components) proto.addComponent(ComponentRegistry::instance().create(c));
        return w().instantiate(proto, Vec3{x, y, -1});
    }

    void pointerAt(void (World::*event)(float, float), float x, float y) {
        float px, py;
        w().worldToScreen({x, y, 0}, px, py);
        (w().*event)(px, py);
        host.frame();
    }
};

TEST_F(DragHalves, DragKeepsTheGripWhereTheFingerTookTheHalf) {
    GameObject* half = makeHalf(0, 0, {"Drag"});
    auto* drag = half->get<Drag>();
    ASSERT_NE(drag, nullptr);

    pointerAt(&World::pointerDown, 0.3f, -0.2f);  // off the centre
    EXPECT_EQ(Drag::shared().DraggedInstance.get(), half);
    EXPECT_NEAR(drag->_offsetToMouse.x, -0.3f, 1e-4);
    EXPECT_NEAR(drag->_offsetToMouse.y, 0.2f, 1e-4);
    EXPECT_NEAR(drag->_zDistanceToCamera, -1 - World::CameraZ, 1e-4);

    pointerAt(&World::pointerMove, 1.3f, 1.8f);
    EXPECT_NEAR(half->position().x, 1.0f, 1e-3) << "the half moves with the finger, not under it";
    EXPECT_NEAR(half->position().y, 2.0f, 1e-3);
    EXPECT_NEAR(half->position().z, -1.0f, 1e-4) << "the half keeps its depth";

    pointerAt(&World::pointerUp, 1.3f, 1.8f);
    EXPECT_EQ(Drag::shared().DraggedInstance.get(), nullptr);
    EXPECT_NEAR(drag->_offsetToMouse.x, 0, 1e-6);
    EXPECT_NEAR(drag->_offsetToMouse.y, 0, 1e-6);
    EXPECT_NEAR(half->position().x, 1.0f, 1e-3) << "a released half stays where it was let go";
}

TEST_F(DragHalves, DragHalvesBreakByTheSharedRuleCountedOncePerSpawnerTick) {
    host.prefs().setInt("FirstMissionPlanet", 16);
    host.prefs().setInt("FirstMissionGoal", 5);
    host.prefs().setFloat("PlanetCount", 6);
    host.prefs().setInt("FunctionCalled", 0);

    // a counted pair: both halves go, the goal and the planet count drop by 2
    GameObject* a = makeHalf(0, 2, {"Drag", "Appear"});
    GameObject* b = makeHalf(0.4f, 2, {"Drag", "Appear"});
    ObjectId ida = a->id(), idb = b->id();
    host.frame();
    host.frame();
    EXPECT_EQ(w().byId(ida), nullptr);
    EXPECT_EQ(w().byId(idb), nullptr);
    EXPECT_EQ(host.prefs().getInt("FirstMissionGoal"), 3);
    EXPECT_FLOAT_EQ(host.prefs().getFloat("PlanetCount"), 4);
    EXPECT_EQ(host.prefs().getInt("FunctionCalled"), 1);
    EXPECT_EQ(Drag::shared().FirstMissionPlanet, 16);

    // a second pair before the next tick keeps its objects but loses its drag
    GameObject* c = makeHalf(0, -2, {"Drag", "Appear"});
    GameObject* d = makeHalf(0.4f, -2, {"Drag", "Appear"});
    host.frame();
    ASSERT_EQ(w().byId(c->id()), c);
    ASSERT_EQ(w().byId(d->id()), d);
    EXPECT_TRUE(c->get<Drag>()->removed());
    EXPECT_TRUE(d->get<Drag>()->removed());
    EXPECT_EQ(host.prefs().getInt("FirstMissionGoal"), 3);
    EXPECT_FLOAT_EQ(host.prefs().getFloat("PlanetCount"), 4);

    // a removed drag no longer follows the finger
    Vec3 before = c->position();
    pointerAt(&World::pointerDown, c->position().x, c->position().y);
    pointerAt(&World::pointerMove, 1.5f, 0);
    EXPECT_NEAR(c->position().x, before.x, 1e-4);
    pointerAt(&World::pointerUp, 1.5f, 0);
}

TEST_F(DragHalves, DragCheckBreaksAHalfWithoutAWorkingDragNew) {
    host.prefs().setFloat("PlanetCount", 3);
    GameObject* withDrag = makeHalf(-1.5f, 0, {"DragNew", "DragCheck", "Appear"});
    GameObject* without = makeHalf(1.5f, 0, {"DragCheck", "Appear"});
    ObjectId idWith = withDrag->id(), idWithout = without->id();
    for (int i = 0; i < 20; ++i) host.frame();
    EXPECT_EQ(w().byId(idWith), withDrag) << "a half that still drags stays";
    EXPECT_EQ(w().byId(idWithout), nullptr) << "broken like an ordinary planet";
    EXPECT_FLOAT_EQ(host.prefs().getFloat("PlanetCount"), 2);
    EXPECT_EQ(roundState().Score, 0) << "the break adds no score";
}

}  // namespace

// The world: objects and their transforms, finding, templates, removal timing,
// the order of one frame, pointer routing and the app's pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PrintedName.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace {

// Shared by every probe, in call order, so one vector compare checks both which handlers ran and
// their sequence. It outlives a single test, so the fixture empties it in SetUp and again after
// each load.
std::vector<std::string> log_;

// Records every handler it hears as "event:objectName".
class WorldProbe : public ComponentOf<WorldProbe> {
public:
    // Tells objects of the same name apart in the finding tests. It is copied with the component,
    // which the template test checks by expecting 7 on the instance.
    int value = 0;
    Vec3 positionWhenCreated;
    // Counted instead of logged, so drags never show up in the exact log comparisons.
    int drags = 0;

    void onCreated() override {
        positionWhenCreated = object().position();
        note("created");
    }
    void onSceneStart() override { note("start"); }
    void update() override { note("update"); }
    void onPress() override { note("press"); }
    void onDrag() override { ++drags; }
    void onRelease() override { note("release"); }
    void onContact(GameObject& other) override { note("contact<" + other.name); }
    void onAppPause() override { note("pause"); }
    void onRemoved() override { note("removed"); }

    void tick() { note("tick"); }
    void click() { note("click"); }

private:
    // The name is read when the event happens, not when the probe is made, so a clone logs under
    // its clone name, as in "created:Coin(Clone)".
    void note(const std::string& what) { log_.push_back(what + ":" + object().name); }
};

// The registry is one per process while SetUp runs before each test. Registering a name again
// aborts, so the lookup has to come first.
void registerProbe() {
    if (ComponentRegistry::instance().find("WorldProbe")) return;
    ComponentRegistry::instance()
        .add<WorldProbe>("WorldProbe")
        .op<&WorldProbe::tick>("Tick")
        .op<&WorldProbe::click>("Click");
}

// Notes the game clock when a contact arrives.
class ContactClock : public ComponentOf<ContactClock> {
public:
    // Static, so a test can read it without finding the component. It starts at -1, which fails
    // the comparison with 0.1 if no contact ever arrives.
    static inline double seen = -1;
    void onContact(GameObject&) override { seen = world().time(); }
};

// Creates one probed object in its first update.
class Spawner : public ComponentOf<Spawner> {
public:
    // Update runs every frame; this flag keeps the spawner to a single object.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        // Only a prototype: the world makes its own copy, logged as "Spawned(Clone)", and this one
        // is freed when the update returns. It is never in the world, so its probe logs nothing.
        auto p = std::make_unique<GameObject>();
        p->name = "Spawned";
        p->addComponent(ComponentRegistry::instance().create("WorldProbe"));
        world().instantiate(*p);
    }
};

// One lookup guards both names, since they are only ever registered together. A helper added here
// is covered by the same check.
void registerHelpers() {
    auto& r = ComponentRegistry::instance();
    if (r.find("WorldContactClock")) return;
    r.add<ContactClock>("WorldContactClock");
    r.add<Spawner>("WorldSpawner");
}

// The result belongs to the caller until it is moved into a parent, a scene or the templates.
// After that move, tests must look the object up in the world again instead of using their old
// pointer.
std::unique_ptr<GameObject> object(const std::string& name, Vec3 pos = {}) {
    auto o = std::make_unique<GameObject>();
    o->name = name;
    o->localPosition = pos;
    return o;
}

// The cast holds because "WorldProbe" is registered with exactly this type, so registerProbe must
// have run first; the fixture's SetUp sees to that.
WorldProbe& addProbe(GameObject& o, int value = 0) {
    auto& c = static_cast<WorldProbe&>(o.addComponent(ComponentRegistry::instance().create("WorldProbe")));
    c.value = value;
    return c;
}

// Gives -1 for no object, so a failed lookup shows as a wrong number in the test's message. An
// object that is passed in must carry a probe.
int probeValue(const GameObject* o) { return o ? o->get<WorldProbe>()->value : -1; }

// A world per test, current, with an empty log; objects come in as a scene so
// they keep their names.
class WorldTest : public ::testing::Test {
protected:
    // Registration comes first because tests create components by name. A derived fixture that
    // overrides this has to call it before its own setup.
    void SetUp() override {
        registerProbe();
        registerHelpers();
        w.makeCurrent();
        log_.clear();
    }
    // Loads the objects as scene 0 and then clears the log, so expectations start after the
    // "created" and "start" events. A test that wants to see those events builds its own SceneData
    // instead. Calling this a second time in a test replaces the objects of the first load.
    void load(std::vector<std::unique_ptr<GameObject>> objects) {
        SceneData s;
        s.name = "Test";
        s.index = 0;
        s.objects = std::move(objects);
        w.addScene(std::move(s));
        w.loadSceneNow(0);
        log_.clear();
    }
    template <class... O>
    void load(std::unique_ptr<O>... objects) {
        // unique_ptr cannot be copied out of an initializer list, so each one is pushed in turn.
        // The fold runs left to right, which makes the argument order the creation order that the
        // finding and log tests count on.
        std::vector<std::unique_ptr<GameObject>> list;
        (list.push_back(std::move(objects)), ...);
        load(std::move(list));
    }
    // Pointer calls take screen coordinates. Going through the world's own projection lets tests
    // state touches as world positions, whatever the view's size.
    void screenOf(Vec3 p, float& px, float& py) const { w.worldToScreen(p, px, py); }

    World w;
};

// The tolerance is needed because a quarter turn in floating point leaves tiny remainders where
// the exact answer is 0.
void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4);
    EXPECT_NEAR(got.y, want.y, 1e-4);
    EXPECT_NEAR(got.z, want.z, 1e-4);
}

// ---- objects and transforms

TEST_F(WorldTest, NewObjectIsUntaggedActiveAndUnscaled) {
    GameObject o;
    EXPECT_EQ(o.tag, "Untagged");
    EXPECT_TRUE(o.activeSelf);
    EXPECT_EQ(o.localScale, Vec3(1, 1, 1));
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_TRUE(o.children().empty());
}

// One parent and child setup with the expected world result. Rotations are in degrees,
// counterclockwise: a parent turned by 90 takes a child at (1, 0, 0) to (0, 1, 0).
struct TransformCase {
    const char* name;
    Vec3 parentPos;
    float parentRot;
    Vec3 parentScale;
    Vec3 childLocal;
    float childRot;
    Vec3 childScale;
    Vec3 world;
    float worldRot;
    Vec3 worldScale;
};

// GoogleTest finds this overload by argument type and prints the case name on a failure, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

class WorldTransformTest : public WorldTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(WorldTransformTest, ChildComposesThroughParent) {
    const TransformCase& c = GetParam();
    auto parent = object("Parent", c.parentPos);
    parent->localRotation = c.parentRot;
    parent->localScale = c.parentScale;
    auto child = object("Child", c.childLocal);
    child->localRotation = c.childRot;
    child->localScale = c.childScale;
    parent->addChild(std::move(child));
    load(std::move(parent));

    // The local pointers were moved away by load, so both objects are looked up again.
    GameObject* ch = w.find("Child");
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->parent(), w.find("Parent"));
    expectNear(ch->position(), c.world);
    EXPECT_NEAR(ch->rotation(), c.worldRot, 1e-4);
    expectNear(ch->worldScale(), c.worldScale);

    // Placing in world coordinates comes back through the same composition.
    ch->setPosition({5, -1, 2});
    expectNear(ch->position(), {5, -1, 2});
}

// The order is scale, then turn, then move. In "All" the child at (1, 0, 0) is scaled by 2 to (2,
// 0, 0), turned by 90 to (0, 2, 0) and moved by (1, 2, 0) to (1, 4, 0); its rotation is 90 - 30 =
// 60. In "Scaled" the y scales multiply: 3 * 2 = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldTransformTest,
    ::testing::Values(
        TransformCase{"Moved", {1, 2, 3}, 0, {1, 1, 1}, {1, 1, 0}, 0, {1, 1, 1}, {2, 3, 3}, 0, {1, 1, 1}},
        TransformCase{"Turned", {0, 0, 0}, 90, {1, 1, 1}, {1, 0, 0}, 10, {1, 1, 1}, {0, 1, 0}, 100, {1, 1, 1}},
        TransformCase{"Scaled", {0, 0, 0}, 0, {2, 3, 1}, {1, 1, 0}, 0, {0.5f, 2, 1}, {2, 3, 0}, 0, {1, 6, 1}},
        TransformCase{"All", {1, 2, 0}, 90, {2, 2, 1}, {1, 0, 0}, -30, {1, 1, 1}, {1, 4, 0}, 60, {2, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- finding

TEST_F(WorldTest, FindReturnsFirstActiveInCreationOrder) {
    // Four objects share the name, numbered by creation order: 1 is inactive itself, 2 is active
    // under an inactive parent, 3 is hidden and 4 is plain. The number that comes back tells which
    // rule decided the search.
    auto inactive = object("Enemy");
    inactive->activeSelf = false;
    inactive->tag = "Foe";
    addProbe(*inactive, 1);
    auto box = object("Box");
    box->activeSelf = false;
    auto underInactive = object("Enemy");
    underInactive->tag = "Foe";
    addProbe(*underInactive, 2);
    box->addChild(std::move(underInactive));
    auto hidden = object("Enemy");
    hidden->tag = "Foe";
    hidden->hide();
    addProbe(*hidden, 3);
    auto last = object("Enemy");
    last->tag = "Foe";
    addProbe(*last, 4);
    load(std::move(inactive), std::move(box), std::move(hidden), std::move(last));

    // Hidden is still active, so it is found first.
    EXPECT_EQ(probeValue(w.find("Enemy")), 3);
    EXPECT_EQ(probeValue(w.findWithTag("Foe")), 3);
    // Names match whole and by exact case; neither a different case nor a prefix is enough.
    EXPECT_EQ(w.find("enemy"), nullptr);
    EXPECT_EQ(w.find("Enem"), nullptr);
    EXPECT_EQ(w.findWithTag("Untagged"), nullptr) << "the only untagged object is inactive";
    // findAny also takes inactive objects, so it returns the very first one, number 1.
    EXPECT_EQ(probeValue(w.findAny("Enemy")), 1);
    auto all = w.findAll("Enemy");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(probeValue(all[0]), 3);
    EXPECT_EQ(probeValue(all[1]), 4);

    // A later object of the same name does not take the place of the first.
    auto proto = object("Enemy");
    addProbe(*proto, 5);
    // An instance gets "(Clone)" added to its name, so it must be renamed before it competes with
    // the others.
    GameObject* later = w.instantiate(*proto);
    w.rename(later, "Enemy");
    EXPECT_EQ(probeValue(w.find("Enemy")), 3);

    // Turning the parent on makes its child the first.
    w.findAny("Box")->activeSelf = true;
    // The flag was set by plain assignment, with no call to the world, so activity has to be
    // judged at the time of the search. Box was created before the hidden object, which puts its
    // child 2 ahead of 3.
    EXPECT_EQ(probeValue(w.find("Enemy")), 2);
    EXPECT_EQ(probeValue(w.findWithTag("Foe")), 2);
}

// Finding by name goes through an index that follows objects as they are
// created, renamed and removed, and keeps their creation order.
TEST_F(WorldTest, FindFollowsRenamesAndRemovals) {
    auto a = object("Rock");
    addProbe(*a, 1);
    auto b = object("Rock");
    addProbe(*b, 2);
    auto c = object("Pebble");
    addProbe(*c, 3);
    load(std::move(a), std::move(b), std::move(c));

    // Renamed into a name that an earlier object has: it comes after it.
    GameObject* pebble = w.find("Pebble");
    // The pebble was created third, so among the rocks it belongs at index 2.
    w.rename(pebble, "Rock");
    EXPECT_EQ(w.find("Pebble"), nullptr);
    auto rocks = w.findAll("Rock");
    ASSERT_EQ(rocks.size(), 3u);
    EXPECT_EQ(probeValue(rocks[2]), 3);
    // Renamed away and back: its place by creation order, not by the rename.
    GameObject* first = w.find("Rock");
    w.rename(first, "Gone");
    EXPECT_EQ(probeValue(w.find("Rock")), 2);
    w.rename(first, "Rock");
    EXPECT_EQ(probeValue(w.find("Rock")), 1);
    // A plain assignment is never found under the old name.
    rocks[1]->name = "Stone";
    // rocks[1] was the object with value 2; values 1 and 3 are left under this name.
    auto now = w.findAll("Rock");
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(probeValue(now[1]), 3);

    // Removed objects leave the index; a new one of the name is found.
    w.destroy(first);
    // destroy only marks the object. The frame has to end before the lookup stops returning it.
    w.frame(1.0 / 60.0);
    EXPECT_EQ(probeValue(w.find("Rock")), 3);
    EXPECT_EQ(probeValue(w.findAny("Rock")), 3);
    auto proto = object("Rock");
    addProbe(*proto, 4);
    w.rename(w.instantiate(*proto), "Rock");
    // This takes away value 3, the first rock at this point, and leaves only the new object with
    // value 4.
    w.destroy(w.find("Rock"));
    w.frame(1.0 / 60.0);
    EXPECT_EQ(probeValue(w.find("Rock")), 4);
    // A new scene starts the index afresh.
    load(object("Rock"));
    // Exactly one match shows that the rock with value 4 from the previous scene is gone as well.
    EXPECT_EQ(w.findAll("Rock").size(), 1u);
    EXPECT_EQ(w.find("Pebble"), nullptr);
}

TEST_F(WorldTest, HiddenObjectIsActiveFoundNotShownAndStillUpdates) {
    auto o = object("Ghost");
    addProbe(*o);
    load(std::move(o));
    GameObject* g = w.find("Ghost");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->shown());

    g->hide();
    // Hiding is a scale of zero and leaves the active flag alone, which is why the object is still
    // found and updated. The old scale is not kept for the caller: show is given the scale to put
    // back.
    EXPECT_EQ(g->localScale, Vec3(0, 0, 0));
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_FALSE(g->shown());
    EXPECT_EQ(w.find("Ghost"), g);
    w.frame(0.1);
    EXPECT_EQ(log_, std::vector<std::string>{"update:Ghost"});

    g->show({1, 1, 1});
    EXPECT_TRUE(g->shown());
}

TEST_F(WorldTest, ChildOfHiddenParentIsNotShown) {
    auto parent = object("Parent");
    parent->addChild(object("Child"));
    load(std::move(parent));
    w.find("Parent")->hide();
    // The child's own scale was never touched, so shown has to look at the ancestors too.
    EXPECT_FALSE(w.find("Child")->shown());
    EXPECT_TRUE(w.find("Child")->activeInHierarchy());
}

// ---- components

TEST_F(WorldTest, RegisteringANameTwiceAborts) {
    // In this style the child process starts the test binary again and runs this test from the
    // top. SetUp therefore registers the name there first, and the add below is the second one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ComponentRegistry::instance().add<WorldProbe>("WorldProbe"), "registered twice");
}

// Wrong names are platform/WrongOperation's (WrongOperationTest.cpp).
TEST_F(WorldTest, InvokeRunsKnownOperationsAndNothingOnNoObject) {
    auto o = object("Thing");
    addProbe(*o);
    load(std::move(o));
    GameObject* t = w.find("Thing");
    // The probe is the only component added, so it sits at index 0.
    Component& c = *t->components()[0];

    EXPECT_TRUE(c.invoke("Tick"));
    EXPECT_TRUE(w.invoke(t, "Click"));
    EXPECT_TRUE(w.invoke(t, "Click", "WorldProbe"));
    // No object gives false instead of a crash, and the log below has no entry for it.
    EXPECT_FALSE(w.invoke(nullptr, "Click"));
    EXPECT_EQ(log_, (std::vector<std::string>{"tick:Thing", "click:Thing", "click:Thing"}));
}

// ---- templates

class WorldTemplateTest : public WorldTest {
protected:
    // The log is not cleared after the template is added. The test that expects exactly one
    // "created" entry thereby also shows that adding a template runs no created handler.
    void SetUp() override {
        WorldTest::SetUp();
        auto coin = object("Coin", {1, 2, 0});
        // A turn other than zero lets the tests tell a kept template rotation from a default one.
        coin->localRotation = 45;
        coin->tag = "Pickup";
        addProbe(*coin, 7);
        coin->addChild(object("Shine", {0, 1, 0}));
        w.addTemplate(std::move(coin));
    }
};

TEST_F(WorldTemplateTest, InstanceIsACloneAtTheTemplatePlace) {
    GameObject* c = w.instantiate("Coin");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "Coin(Clone)");
    EXPECT_EQ(c->tag, "Pickup");
    expectNear(c->position(), {1, 2, 0});
    EXPECT_FLOAT_EQ(c->rotation(), 45);
    ASSERT_NE(c->childNamed("Shine"), nullptr);
    EXPECT_EQ(probeValue(c), 7);
    EXPECT_EQ(w.find("Coin(Clone)"), c);
    EXPECT_EQ(w.find("Coin"), nullptr) << "templates are not scene objects";
    // Only the root gets the "(Clone)" suffix; children keep their plain names and can be found by
    // them.
    EXPECT_EQ(w.find("Shine"), c->childNamed("Shine"));

    // The copy's components are its own.
    c->get<WorldProbe>()->value = 8;
    EXPECT_EQ(probeValue(w.findTemplate("Coin")), 7);
}

TEST_F(WorldTemplateTest, InstanceAtAGivenPlaceAndTurn) {
    GameObject* c = w.instantiate("Coin", {3, 4, 0}, 90.0f);
    ASSERT_NE(c, nullptr);
    expectNear(c->position(), {3, 4, 0});
    EXPECT_FLOAT_EQ(c->rotation(), 90);

    GameObject* kept = w.instantiate("Coin", {-1, 0, 0});
    EXPECT_FLOAT_EQ(kept->rotation(), 45) << "no turn given keeps the template's";
}

TEST_F(WorldTemplateTest, InstanceUnderAParentTakesWorldPlaceAndTurn) {
    auto parent = object("Holder", {10, 0, 0});
    // Offset, turn and scale all differ from the defaults, so the expected place comes out only if
    // it is converted into the parent's space. World (3, 4, 0) less (10, 0, 0) is (-7, 4, 0),
    // turned back by 90 it is (4, 7, 0), and divided by 2 it is local (2, 3.5, 0). The local turn
    // is 30 - 90 = -60.
    parent->localRotation = 90;
    parent->localScale = {2, 2, 1};
    load(std::move(parent));
    GameObject* holder = w.find("Holder");

    GameObject* c = w.instantiate(*w.findTemplate("Coin"), Vec3{3, 4, 0}, 30.0f, holder);
    EXPECT_EQ(c->parent(), holder);
    expectNear(c->position(), {3, 4, 0});
    EXPECT_NEAR(c->rotation(), 30, 1e-4);
}

TEST_F(WorldTemplateTest, CreatedHandlerRunsDuringInstantiateAtTheFinalPlace) {
    GameObject* c = w.instantiate("Coin", {5, 6, 0});
    EXPECT_EQ(log_, std::vector<std::string>{"created:Coin(Clone)"});
    // The template stands at (1, 2, 0), so reading (5, 6, 0) inside the handler means the place
    // was set before the handler ran.
    expectNear(c->get<WorldProbe>()->positionWhenCreated, {5, 6, 0});
}

TEST_F(WorldTemplateTest, UnknownTemplateMakesNothing) {
    EXPECT_EQ(w.instantiate("NoSuchTemplate"), nullptr);
    EXPECT_EQ(w.instantiate("NoSuchTemplate", {1, 1, 0}), nullptr);
    EXPECT_TRUE(w.objects().empty());
}

// ---- scene start

TEST_F(WorldTest, SceneStartRunsOncePerSceneStartAfterEveryCreation) {
    // Built by hand because load would clear the very events this test compares. The index 3 also
    // shows that a scene is addressed by its own number, not by its position in a list.
    SceneData s;
    s.name = "Start";
    s.index = 3;
    auto a = object("A");
    addProbe(*a);
    auto b = object("B");
    addProbe(*b);
    s.objects.push_back(std::move(a));
    s.objects.push_back(std::move(b));
    w.addScene(std::move(s));

    w.loadSceneNow(3);
    EXPECT_EQ(w.currentScene(), 3);
    // Both creations come before the first start, so a start handler can count on every object of
    // its scene being there.
    EXPECT_EQ(log_, (std::vector<std::string>{"created:A", "created:B", "start:A", "start:B"}));

    log_.clear();
    w.frame(0.1);
    w.frame(0.1);
    auto proto = object("Late");
    addProbe(*proto);
    // An object made after the scene has started gets its created handler but no start.
    w.instantiate(*proto);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "start:A"), 0);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "start:Late(Clone)"), 0);

    // Starting the scene again starts fresh copies once more.
    log_.clear();
    w.loadSceneNow(3);
    // All old objects are removed before any new one is created, including the instance that was
    // not part of the scene data.
    EXPECT_EQ(log_, (std::vector<std::string>{"removed:A", "removed:B", "removed:Late(Clone)", "created:A", "created:B",
                                              "start:A", "start:B"}));
}

// ---- removal timing

TEST_F(WorldTest, DestroyNowRemovesAtTheEndOfTheFrame) {
    auto doomed = object("Doomed");
    addProbe(*doomed);
    doomed->addChild(object("Kid"));
    auto other = object("Other");
    addProbe(*other);
    load(std::move(doomed), std::move(other));

    w.destroy(w.find("Doomed"));
    EXPECT_NE(w.find("Doomed"), nullptr) << "still there until the frame ends";
    EXPECT_TRUE(w.find("Doomed")->destroyed());
    w.frame(0.1);
    // It still updated in that frame, before its removal.
    EXPECT_EQ(log_, (std::vector<std::string>{"update:Doomed", "update:Other", "removed:Doomed"}));
    EXPECT_EQ(w.find("Doomed"), nullptr);
    EXPECT_EQ(w.findAny("Kid"), nullptr) << "children go with it";
    EXPECT_EQ(w.objects().size(), 1u);
}

TEST_F(WorldTest, DestroyingAChildLeavesTheParent) {
    auto parent = object("Parent");
    parent->addChild(object("Kid"));
    load(std::move(parent));
    // Destroying by name reaches children too, not just root objects.
    w.destroy("Kid");
    w.frame(0.1);
    ASSERT_NE(w.find("Parent"), nullptr);
    EXPECT_TRUE(w.find("Parent")->children().empty());
    EXPECT_EQ(w.findAny("Kid"), nullptr);
}

TEST_F(WorldTest, DestroyingNothingDoesNothing) {
    load(object("Keep"));
    // destroy takes either an object or a name; the cast says which of the two is meant.
    w.destroy(static_cast<GameObject*>(nullptr));
    w.destroy(nullptr, 2);
    w.destroy("NoSuchObject");
    // A template is not in the world, so destroying it does nothing either.
    w.addTemplate(object("Proto"));
    w.destroy(w.templateForEdit("Proto"));
    w.frame(0.1);
    EXPECT_NE(w.find("Keep"), nullptr);
    EXPECT_NE(w.instantiate("Proto"), nullptr);
}

// The delay counts in game seconds, while frameSeconds is the real length handed to each frame.
// The time scale and the cap on long frames lie between the two.
struct DelayCase {
    const char* name;
    double delay;
    float timeScale;
    double frameSeconds;
    int removedAtEndOfFrame;  // 1-based
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class WorldDelayedDestroyTest : public WorldTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(WorldDelayedDestroyTest, RemovedAtTheEndOfTheFrameTheDelayRunsOut) {
    const DelayCase& c = GetParam();
    load(object("Doomed"));
    w.setTimeScale(c.timeScale);
    w.destroy(w.find("Doomed"), c.delay);
    // Every frame before the expected one must leave the object in place, so a removal that comes
    // too early fails as clearly as one that comes too late.
    for (int f = 1; f < c.removedAtEndOfFrame; ++f) {
        w.frame(c.frameSeconds);
        ASSERT_NE(w.find("Doomed"), nullptr) << "removed too early, at the end of frame " << f;
    }
    w.frame(c.frameSeconds);
    EXPECT_EQ(w.find("Doomed"), nullptr);
}

// "PartOfAFrame" has 0.5 s after two frames, short of 0.6, so it needs a third. "HalfSpeed" gains
// 0.25 * 0.5 = 0.125 s a frame and reaches 0.5 in four. "LongFramesAreCapped" counts each 1 s
// frame as 1/3 s, so two frames give 2/3 and pass 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDelayedDestroyTest,
    ::testing::Values(DelayCase{"ExactlyTwoFrames", 0.5, 1, 0.25, 2}, DelayCase{"PartOfAFrame", 0.6, 1, 0.25, 3},
                      DelayCase{"ShortDelay", 0.01, 1, 0.25, 1}, DelayCase{"NegativeIsNow", -1, 1, 0.25, 1},
                      DelayCase{"HalfSpeed", 0.5, 0.5f, 0.25, 4}, DelayCase{"LongFramesAreCapped", 0.5, 1, 1.0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The end of a frame looks for removals only when one can be due; each of
// several delayed removals still falls on its own frame, an earlier delay given
// later included, and so does a removal asked for in between.
TEST_F(WorldTest, SeveralDelayedRemovalsEachOnTheirFrame) {
    load(object("Late"), object("Early"), object("Sooner"), object("Now"));
    // Delays are written in sixtieths to match the frame length, so the numerator is the number of
    // frames to wait.
    w.destroy("Late", 20 / 60.0);
    w.destroy("Early", 5 / 60.0);
    std::vector<std::pair<std::string, int>> gone;
    // Runs frame n and notes each name the first time it is missing. The none_of test keeps a name
    // from being noted again in later frames.
    auto frame = [&](int n) {
        w.frame(1.0 / 60.0);
        for (const char* name : {"Late", "Early", "Sooner", "Now"})
            if (!w.findAny(name) && std::none_of(gone.begin(), gone.end(), [&](auto& g) { return g.first == name; }))
                gone.emplace_back(name, n);
    };
    for (int n = 1; n <= 3; ++n) frame(n);
    w.destroy("Sooner", 4 / 60.0);  // due at frame 7
    for (int n = 4; n <= 9; ++n) frame(n);
    // Asked for after frame 9, so it happens at the end of frame 10, while "Late" is still
    // waiting.
    w.destroy("Now");
    for (int n = 10; n <= 25; ++n) frame(n);
    const std::vector<std::pair<std::string, int>> want{{"Early", 5}, {"Sooner", 7}, {"Now", 10}, {"Late", 20}};
    EXPECT_EQ(gone, want);
}

TEST_F(WorldTest, DelayedDestroyWaitsWhileGameTimeIsStopped) {
    load(object("Doomed"));
    w.destroy("Doomed", 0.5);
    w.setTimeScale(0);
    // These are 2.5 real seconds, five times the delay, but at scale 0 they add no game time. The
    // two frames after the restart then supply the full 0.5 s.
    for (int i = 0; i < 10; ++i) w.frame(0.25);
    EXPECT_NE(w.find("Doomed"), nullptr);
    w.setTimeScale(1);
    w.frame(0.25);
    w.frame(0.25);
    EXPECT_EQ(w.find("Doomed"), nullptr);
}

TEST_F(WorldTest, RemovalCancelsScheduledCallsOfTheObjectAndItsChildren) {
    auto parent = object("Parent");
    addProbe(*parent);
    auto kid = object("Kid");
    addProbe(*kid);
    parent->addChild(std::move(kid));
    auto bystander = object("Bystander");
    addProbe(*bystander);
    load(std::move(parent), std::move(bystander));

    // All three calls are due at 0.5 s, well after the 0.1 s frame that removes the parent, so
    // none of them can have run before the cancelling.
    w.find("Parent")->components()[0]->repeat("Tick", 0.5, 0.5);
    w.find("Kid")->components()[0]->schedule("Tick", 0.5);
    w.find("Bystander")->components()[0]->schedule("Tick", 0.5);
    w.destroy("Parent");
    w.frame(0.1);
    // The one call left is the bystander's; the parent's repeating call and the child's single one
    // went with their objects.
    EXPECT_EQ(w.scheduler().size(), 1u);
    log_.clear();
    for (int i = 0; i < 10; ++i) w.frame(0.25);
    std::vector<std::string> ticks;
    for (auto& e : log_)
        if (e.rfind("tick:", 0) == 0) ticks.push_back(e);
    // The ten frames cover 2.5 s, time enough for a surviving repeat to tick several times. The
    // bystander's call was a single one, so it appears once.
    EXPECT_EQ(ticks, std::vector<std::string>{"tick:Bystander"});
}

// ---- one frame

struct FrameTimeCase {
    double realSeconds;
    float timeScale;
    double expectedDelta;
};

void PrintTo(const FrameTimeCase& c, std::ostream* os) { *os << c.realSeconds << " s at scale " << c.timeScale; }

class WorldFrameTimeTest : public WorldTest, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(WorldFrameTimeTest, GameTimeIsCappedFrameTimeTimesScale) {
    const FrameTimeCase& c = GetParam();
    w.setTimeScale(c.timeScale);
    // Lets the clock move off zero first, so the check below is about the step and not the total.
    w.frame(0.1);
    double before = w.time();
    w.frame(c.realSeconds);
    EXPECT_NEAR(w.deltaTime(), c.expectedDelta, 1e-9);
    EXPECT_NEAR(w.time() - before, c.expectedDelta, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldFrameTimeTest,
                         ::testing::Values(FrameTimeCase{0.1, 1, 0.1}, FrameTimeCase{1.0, 1, 1.0 / 3},
                                           FrameTimeCase{1.0, 0.5f, 1.0 / 6}, FrameTimeCase{0.2, 2, 0.4},
                                           FrameTimeCase{0.1, 0, 0}),
                         PrintedName());

TEST_F(WorldTest, GameClockIsExactAtFrameBoundaries) {
    // Nine frames after any frame are exactly 0.15 s, at full and at slow speed.
    struct Speed {
        // Nine frames of 1/60 s are 0.15 s, and 0.7 of that is 0.105.
        float scale;
        double nineFrames;
    };
    for (Speed speed : {Speed{1.0f, 0.15}, Speed{0.7f, 0.105}}) {
        const float scale = speed.scale;
        w.setTimeScale(scale);
        for (int start = 0; start < 300; ++start) {
            double pressedAt = w.time();
            for (int f = 0; f < 9; ++f) w.frame(1.0 / 60);
            // An exact comparison on purpose, without tolerance. A clock that added up
            // floating-point steps would give slightly different results depending on where the
            // nine frames begin, and the 300 starting points would show it.
            ASSERT_EQ(w.secondsSince(pressedAt), speed.nineFrames) << "after " << start << " frames at " << scale;
        }
    }
    w.setTimeScale(1);
    // Counted in whole ticks, 6000 frames of 1/60 s must come to exactly 100 s, with no rounding
    // left over.
    long before = w.timeTicks();
    for (int f = 0; f < 6000; ++f) w.frame(1.0 / 60);
    EXPECT_EQ(w.timeTicks() - before, 100 * gameclock::PerSecond);
}

TEST_F(WorldTest, OneFrameRunsContactsPointerUpdatesScheduledCallsThenRemovals) {
    // Near and Far overlap, so they touch each other, and both cover the origin, where the pointer
    // goes down. Near has the lower z and takes the press. Doomed has no trigger and stays out of
    // contacts.
    auto near = object("Near", {0, 0, -1});
    addProbe(*near);
    near->trigger = Trigger{};
    auto far = object("Far", {0.2f, 0, 0});
    addProbe(*far);
    far->trigger = Trigger{};
    auto doomed = object("Doomed", {5, 5, 0});
    addProbe(*doomed);
    load(std::move(near), std::move(far), std::move(doomed));

    // The contact handler sees the clock already moved on.
    w.find("Near")->addComponent(ComponentRegistry::instance().create("WorldContactClock"));

    float px, py;
    screenOf({0, 0, 0}, px, py);
    w.pointerDown(px, py);
    // With no delay the call is due in this same frame, yet it still waits until all updates are
    // done.
    w.find("Far")->components()[0]->schedule("Tick", 0);
    w.destroy("Doomed");
    w.frame(0.1);

    // The pointer went down before the frame began, but the press is handled inside the frame,
    // after the contacts. Doomed was already marked and still updates before it is removed.
    EXPECT_EQ(log_, (std::vector<std::string>{"contact<Far:Near", "contact<Near:Far", "press:Near", "update:Near",
                                              "update:Far", "update:Doomed", "tick:Far", "removed:Doomed"}));
    EXPECT_NEAR(ContactClock::seen, 0.1, 1e-9);
}

TEST_F(WorldTest, ObjectsCreatedDuringUpdatesStartUpdatingNextFrame) {
    auto s = object("Spawner");
    s->addComponent(ComponentRegistry::instance().create("WorldSpawner"));
    load(std::move(s));

    w.frame(0.1);
    // The spawner has no probe, so the log shows the new object alone: created in the first frame,
    // first updated in the second.
    EXPECT_EQ(log_, std::vector<std::string>{"created:Spawned(Clone)"});
    w.frame(0.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"created:Spawned(Clone)", "update:Spawned(Clone)"}));
}

TEST_F(WorldTest, InactiveObjectsDoNotUpdate) {
    // Covers both ways of being inactive: by the object's own flag, and by that of a parent whose
    // child is itself active.
    auto off = object("Off");
    addProbe(*off);
    off->activeSelf = false;
    auto parent = object("OffParent");
    parent->activeSelf = false;
    auto kid = object("Kid");
    addProbe(*kid);
    parent->addChild(std::move(kid));
    auto on = object("On");
    addProbe(*on);
    load(std::move(off), std::move(parent), std::move(on));
    w.frame(0.1);
    EXPECT_EQ(log_, std::vector<std::string>{"update:On"});
}

// ---- pointer

class WorldPointerTest : public WorldTest {
protected:
    // A touch area of 1 x 1 at `pos`.
    static std::unique_ptr<GameObject> button(const std::string& name, Vec3 pos) {
        auto o = object(name, pos);
        addProbe(*o);
        o->trigger = Trigger{};
        return o;
    }
    // A player sees a control for a moment before pressing it (platform/PressGuard.h).
    void lookFirst() {
        w.frame(0.01);
        w.frame(0.3);
    }
    void press(Vec3 at) {
        float px, py;
        screenOf(at, px, py);
        w.pointerDown(px, py);
    }
    void move(Vec3 at) {
        float px, py;
        screenOf(at, px, py);
        w.pointerMove(px, py);
    }
    void release(Vec3 at) {
        float px, py;
        screenOf(at, px, py);
        w.pointerUp(px, py);
    }
    // Only what touches and their bindings ran.
    std::vector<std::string> pointerLog() const {
        std::vector<std::string> out;
        for (auto& e : log_)
            for (const char* kind : {"press:", "release:", "click:", "tick:"})
                if (e.rfind(kind, 0) == 0) out.push_back(e);
        return out;
    }
};

// The middle member is a plain function pointer, so the lambdas in the cases must not capture
// anything.
struct NearestCase {
    const char* name;
    void (*spoilNear)(GameObject&);  // what may keep the nearer area from taking the press
    const char* expected;
};

void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

class WorldNearestTouchTest : public WorldPointerTest, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(WorldNearestTouchTest, PressGoesToTheNearestShownTouchArea) {
    const NearestCase& c = GetParam();
    // All three areas cover (0.1, 0.1): Near reaches from -0.2 to 0.8 in x, and Middle does the
    // same in y. Near is loaded second, so picking simply the first or the last object would fail
    // the plain case.
    load(button("Far", {0, 0, 2}), button("Near", {0.3f, 0, -2}), button("Middle", {0, 0.3f, 0}));
    c.spoilNear(*w.findAny("Near"));
    press({0.1f, 0.1f, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), std::vector<std::string>{std::string("press:") + c.expected});
    EXPECT_EQ(w.pressedObject(), w.findAny(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldNearestTouchTest,
    ::testing::Values(NearestCase{"Plain", [](GameObject&) {}, "Near"},
                      NearestCase{"Hidden", [](GameObject& o) { o.hide(); }, "Middle"},
                      NearestCase{"Inactive", [](GameObject& o) { o.activeSelf = false; }, "Middle"},
                      NearestCase{"Untouchable", [](GameObject& o) { o.trigger->touchable = false; }, "Middle"},
                      NearestCase{"NoArea", [](GameObject& o) { o.trigger.reset(); }, "Middle"},
                      NearestCase{"Elsewhere",
                                  [](GameObject& o) {
                                      // At x = 4 the area spans 3.5 to 4.5 and no longer covers
                                      // the press at 0.1.
                                      o.localPosition = {4, 0, -2};
                                  },
                                  "Middle"},
                      NearestCase{"TurnedAway",
                                  [](GameObject& o) {
                                      // A thin bar turned upright no longer covers the point.
                                      o.trigger->width = 2;
                                      // Lying flat, the bar would span 0 to 2 in x and 0.05 to
                                      // 0.15 in y and so cover (0.1, 0.1). Turned by 90 it spans
                                      // only 0.95 to 1.05 in x and misses it.
                                      o.trigger->height = 0.1f;
                                      o.localPosition = {1.0f, 0.1f, -2};
                                      o.localRotation = 90;
                                  },
                                  "Middle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldPointerTest, NothingUnderThePointerTakesThePress) {
    load(button("Button", {0, 0, 0}));
    press({3, 3, 0});
    w.frame(0.1);
    // The release is over the button, but the press was not, so the button hears nothing at all.
    release({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), std::vector<std::string>{});
    EXPECT_EQ(w.find("Button")->get<WorldProbe>()->drags, 0);
}

TEST_F(WorldPointerTest, DragAndReleaseGoToThePressedObjectAndClickNeedsBothOnIt) {
    auto a = button("A", {0, 0, 0});
    a->onClick = {Binding{"", "", "Click"}};
    auto b = button("B", {2, 0, 0});
    b->onClick = {Binding{"", "", "Click"}};
    load(std::move(a), std::move(b));
    lookFirst();

    // Pressed on A, dragged off and released on B: A hears it all, nobody clicks.
    press({0, 0, 0});
    w.frame(0.1);
    move({2, 0, 0});
    w.frame(0.1);
    release({2, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), (std::vector<std::string>{"press:A", "release:A"}));
    EXPECT_GT(w.find("A")->get<WorldProbe>()->drags, 0);
    EXPECT_EQ(w.find("B")->get<WorldProbe>()->drags, 0);

    // Pressed and released on A: its click runs on release.
    log_.clear();
    press({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), std::vector<std::string>{"press:A"});
    release({0.2f, 0.2f, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), (std::vector<std::string>{"press:A", "release:A", "click:A"}));
}

TEST_F(WorldPointerTest, DragRunsOnlyInFramesThePointerMoved) {
    load(button("A", {0, 0, 0}));
    auto drags = [&] { return w.find("A")->get<WorldProbe>()->drags; };
    press({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(drags(), 0) << "the press frame is no drag";
    w.frame(0.1);
    w.frame(0.1);
    EXPECT_EQ(drags(), 0) << "a finger held still is no drag";
    move({0.2f, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(drags(), 1);
    w.frame(0.1);
    EXPECT_EQ(drags(), 1);
    move({0.3f, 0, 0});
    w.frame(0.1);
    release({0.3f, 0, 0});
    w.frame(0.1);
    // One for each of the two moves. The release came at the point of the last move and adds none.
    EXPECT_EQ(drags(), 2);
    // A press and release in one frame is a tap, with no drag.
    press({0, 0, 0});
    release({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(drags(), 2);
}

TEST_F(WorldPointerTest, ClickOnAnObjectHiddenBeforeReleaseDoesNotRun) {
    auto a = button("A", {0, 0, 0});
    a->onClick = {Binding{"", "", "Click"}};
    load(std::move(a));
    lookFirst();
    press({0, 0, 0});
    w.frame(0.1);
    w.find("A")->hide();
    release({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), (std::vector<std::string>{"press:A", "release:A"}));
}

TEST_F(WorldPointerTest, BindingsRunOnTheirTargets) {
    auto a = button("A", {0, 0, 0});
    a->onPress = {Binding{"Other", "", "Tick"}};
    a->onClick = {Binding{"Other", "WorldProbe", "Click"}, Binding{"Missing", "", "Click"}, Binding{"", "", "Tick"}};
    auto other = object("Other", {5, 5, 0});
    addProbe(*other);
    load(std::move(a), std::move(other));
    lookFirst();

    press({0, 0, 0});
    release({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), (std::vector<std::string>{"press:A", "tick:Other", "release:A", "click:Other", "tick:A"}));
}

TEST_F(WorldPointerTest, TouchCountAndPhaseFollowPressAndRelease) {
    load(button("A", {0, 0, 0}));
    EXPECT_EQ(w.touchCount(), 0);
    EXPECT_EQ(w.firstTouchPhase(), TouchPhase::None);

    press({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(w.touchCount(), 1);
    EXPECT_EQ(w.firstTouchPhase(), TouchPhase::Began);

    w.frame(0.1);
    EXPECT_EQ(w.touchCount(), 1);
    // The test leaves open which phase a held finger has, as long as it is neither new nor absent.
    EXPECT_NE(w.firstTouchPhase(), TouchPhase::Began);
    EXPECT_NE(w.firstTouchPhase(), TouchPhase::None);

    release({0, 0, 0});
    w.frame(0.1);
    // The released touch is still counted for one frame, so code that polls in its update can see
    // the end. It is gone in the frame after.
    EXPECT_EQ(w.touchCount(), 1);
    EXPECT_EQ(w.firstTouchPhase(), TouchPhase::Ended);

    w.frame(0.1);
    EXPECT_EQ(w.touchCount(), 0);
    EXPECT_EQ(w.firstTouchPhase(), TouchPhase::None);
}

TEST_F(WorldPointerTest, PressedObjectRemovedWhileHeldGetsNoRelease) {
    load(button("A", {0, 0, 0}));
    press({0, 0, 0});
    w.frame(0.1);
    w.destroy("A");
    w.frame(0.1);
    // Drops the earlier "press:A", so an empty log below means the release reached nobody.
    log_.clear();
    release({0, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(pointerLog(), std::vector<std::string>{});
    EXPECT_EQ(w.pressedObject(), nullptr);
}

// ---- app life

TEST_F(WorldTest, AppPauseTellsEveryComponentAndSavesPreferences) {
    Prefs prefs;
    w.setPrefs(&prefs);
    auto a = object("A");
    addProbe(*a);
    auto b = object("B");
    addProbe(*b);
    load(std::move(a), std::move(b));
    prefs.setInt("coins", 3);
    // Without this check, the clean state after the pause would say nothing about whether a save
    // took place.
    ASSERT_TRUE(prefs.dirty());

    w.appPause();
    // The handlers run inside appPause itself, in creation order; no frame is needed.
    EXPECT_EQ(log_, (std::vector<std::string>{"pause:A", "pause:B"}));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("coins"), 3);
}

}  // namespace

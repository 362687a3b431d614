// Trigger areas: overlap of boxes (any turn) and circles, bounds, placing a
// trigger through the object's transform, and contacts delivered by the world.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PrintedName.h"
#include "platform/Trigger.h"
#include "platform/World.h"

namespace {

// Takes full width and height, which WorldShape stores as halves: a box of 2 x 1 gets 1 and 0.5.
// The angle is in degrees, anticlockwise.
WorldShape box(Vec3 center, float w, float h, float angle = 0) {
    WorldShape s{TriggerShape::Box, center};
    s.halfW = w / 2;
    s.halfH = h / 2;
    s.angleDeg = angle;
    return s;
}

WorldShape circle(Vec3 center, float r) {
    WorldShape s{TriggerShape::Circle, center};
    s.radius = r;
    return s;
}

// ---- shapes

struct BoxCircleCase {
    float boxAngle;  // box 2 x 1 at the origin
    Vec3 circleAt;   // circle of radius 0.25
    bool overlaps;
};

// GoogleTest finds this by argument type and uses it in failure messages in place of a dump of the
// struct's bytes.
void PrintTo(const BoxCircleCase& c, std::ostream* os) {
    *os << "box at " << c.boxAngle << " deg, circle at (" << c.circleAt.x << ", " << c.circleAt.y << ")";
}

class BoxCircleTest : public ::testing::TestWithParam<BoxCircleCase> {};

TEST_P(BoxCircleTest, OverlapFollowsTheBoxTurn) {
    const BoxCircleCase& c = GetParam();
    WorldShape b = box({0, 0, 0}, 2, 1, c.boxAngle);
    WorldShape k = circle(c.circleAt, 0.25f);
    // Box against circle and circle against box are both asked, since the function has to deal
    // with the two kinds in either order.
    EXPECT_EQ(shapesOverlap(b, k), c.overlaps);
    EXPECT_EQ(shapesOverlap(k, b), c.overlaps) << "order of the two does not matter";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCircleTest,
    ::testing::Values(BoxCircleCase{0, {1.2f, 0}, true},                                           // near the long end
                      BoxCircleCase{0, {1.3f, 0}, false},                                          // just off it
                      BoxCircleCase{0, {0, 0.7f}, true},                                           // near the long side
                      BoxCircleCase{0, {0, 0.8f}, false}, BoxCircleCase{0, {1.15f, 0.65f}, true},  // near the corner
                      BoxCircleCase{0, {1.2f, 0.7f}, false},  // off the corner, inside the corner's square
                      BoxCircleCase{90, {1.2f, 0}, false},    // the long end now points up
                      BoxCircleCase{90, {0, 1.2f}, true},
                      BoxCircleCase{45, {0.85f, 0.85f}, true},  // along the turned long axis
                      BoxCircleCase{45, {0.9f, 0.9f}, false},   // inside the bounds, outside the box
                      BoxCircleCase{45, {-0.85f, -0.85f}, true}, BoxCircleCase{135, {0.85f, 0.85f}, false},
                      BoxCircleCase{135, {-0.85f, 0.85f}, true}, BoxCircleCase{-30, {0.9f, -0.52f}, true},
                      BoxCircleCase{30, {0.9f, -0.52f}, false},
                      BoxCircleCase{0, {0, 0}, true}),  // circle inside the box
    PrintedName());

// Two shapes of any kind with the expected answer; the name also becomes the test's name, so it
// must be unique and free of spaces.
struct ShapePairCase {
    const char* name;
    WorldShape a, b;
    bool overlaps;
};

void PrintTo(const ShapePairCase& c, std::ostream* os) { *os << c.name; }

class ShapePairTest : public ::testing::TestWithParam<ShapePairCase> {};

TEST_P(ShapePairTest, Overlap) {
    const ShapePairCase& c = GetParam();
    EXPECT_EQ(shapesOverlap(c.a, c.b), c.overlaps);
    EXPECT_EQ(shapesOverlap(c.b, c.a), c.overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapePairTest,
    ::testing::Values(ShapePairCase{"CirclesApart", circle({0, 0}, 0.5f), circle({1.1f, 0}, 0.5f), false},
                      ShapePairCase{"CirclesJustOverlapping", circle({0, 0}, 0.5f), circle({0.59f, 0.79f}, 0.5f), true},
                      ShapePairCase{"BoxesAlongX", box({0, 0}, 1, 1), box({0.9f, 0}, 1, 1), true},
                      ShapePairCase{"BoxesApart", box({0, 0}, 1, 1), box({1.1f, 0}, 1, 1), false},
                      // A diamond (square turned 45 degrees) against a square off its corner:
                      // their bounds overlap, the shapes do not.
                      ShapePairCase{"DiamondCornerGap", box({0, 0}, 1, 1, 45), box({0.9f, 0.9f}, 1, 1), false},
                      ShapePairCase{"DiamondCornerHit", box({0, 0}, 1, 1, 45), box({0.8f, 0.8f}, 1, 1), true},
                      ShapePairCase{"CrossedBars", box({0, 0}, 4, 0.2f, 0), box({0, 0}, 4, 0.2f, 90), true},
                      ShapePairCase{"ParallelTurnedBars", box({0, 0}, 4, 0.2f, 30), box({-0.2f, 0.4f}, 4, 0.2f, 30),
                                    false},
                      ShapePairCase{"EmptyBox", box({0, 0}, 0, 1), box({0, 0}, 1, 1), false},
                      ShapePairCase{"EmptyCircle", circle({0, 0}, 0), circle({0, 0}, 1), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BoundsCase {
    const char* name;
    WorldShape shape;
    // Full width and height of the expected bounds; the depth is not compared.
    Vec3 size;
};

void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class BoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(BoundsTest, AxisAlignedBoxAroundTheShape) {
    const BoundsCase& c = GetParam();
    Box b = c.shape.bounds();
    EXPECT_NEAR(b.center.x, c.shape.center.x, 1e-5);
    EXPECT_NEAR(b.center.y, c.shape.center.y, 1e-5);
    EXPECT_NEAR(b.size.x, c.size.x, 1e-4);
    EXPECT_NEAR(b.size.y, c.size.y, 1e-4);
}

// A turned box needs w * cos + h * sin across and w * sin + h * cos upwards. For 2 x 1 at 30
// degrees that is 1.73205 + 0.5 = 2.23205 by 1 + 0.86603 = 1.86603. A circle's bounds are its
// diameter both ways.
INSTANTIATE_TEST_SUITE_P(Cases, BoundsTest,
                         ::testing::Values(BoundsCase{"Box", box({1, 2}, 2, 1), {2, 1, 0}},
                                           BoundsCase{"BoxUpright", box({1, 2}, 2, 1, 90), {1, 2, 0}},
                                           BoundsCase{"BoxTurned45", box({0, 0}, 2, 1, 45), {2.12132f, 2.12132f, 0}},
                                           BoundsCase{"BoxTurned30", box({0, 0}, 2, 1, 30), {2.23205f, 1.86603f, 0}},
                                           BoundsCase{"Circle", circle({-1, 3}, 0.75f), {1.5f, 1.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the boxes are upright ones given by centre and full size, the type that bounds() returns.
struct BoxOverlapCase {
    const char* name;
    Box a, b;
    bool overlaps;
};

void PrintTo(const BoxOverlapCase& c, std::ostream* os) { *os << c.name; }

class BoxOverlapTest : public ::testing::TestWithParam<BoxOverlapCase> {};

TEST_P(BoxOverlapTest, Overlap) {
    const BoxOverlapCase& c = GetParam();
    EXPECT_EQ(c.a.overlaps(c.b), c.overlaps);
    EXPECT_EQ(c.b.overlaps(c.a), c.overlaps);
}

// Boxes sharing just an edge count as overlapping: widths of 2 centred at 0 and 2 meet at x = 1.
// Being apart on one axis is enough to separate them, and a depth difference of 50 changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOverlapTest,
    ::testing::Values(BoxOverlapCase{"Same", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}, true},
                      BoxOverlapCase{"Inside", {{0, 0}, {4, 4}}, {{1, 1}, {1, 1}}, true},
                      BoxOverlapCase{"EdgesTouch", {{0, 0}, {2, 2}}, {{2, 0}, {2, 2}}, true},
                      BoxOverlapCase{"ApartInX", {{0, 0}, {2, 2}}, {{2.1f, 0}, {2, 2}}, false},
                      BoxOverlapCase{"ApartInYOnly", {{0, 0}, {2, 2}}, {{0.5f, 2.5f}, {2, 2}}, false},
                      BoxOverlapCase{"DepthIgnored", {{0, 0, 0}, {1, 1, 0}}, {{0, 0, 50}, {1, 1, 0}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainsTest, PointInTurnedBoxAndCircle) {
    // Standing upright at (1, 1), the bar covers x from 0.9 to 1.1 and y from 0 to 2, so a point
    // 0.9 above the centre is inside and one 0.9 beside it is not.
    WorldShape bar = box({1, 1}, 2, 0.2f, 90);
    EXPECT_TRUE(bar.contains({1, 1.9f, 0}));
    EXPECT_FALSE(bar.contains({1.9f, 1, 0}));
    WorldShape c = circle({0, 0}, 1);
    EXPECT_TRUE(c.contains({0.6f, 0.79f, 0}));
    // The point is inside the circle's bounding square but 1.018 from the centre, so a test of the
    // bounds alone would wrongly accept it.
    EXPECT_FALSE(c.contains({0.72f, 0.72f, 0}));
    EXPECT_FALSE(box({0, 0}, 0, 0).contains({0, 0, 0})) << "an empty area holds nothing";
}

// ---- placing a trigger through the transform

TEST(WorldTriggerTest, AreaScalesAndTurnsWithTheObjectAndItsParents) {
    // The values are chosen so that mixing up factors shows: parent, child and trigger each have a
    // scale, and both objects are turned.
    GameObject parent;
    parent.localPosition = {1, 0, 0};
    parent.localRotation = 90;
    parent.localScale = {2, 2, 1};
    auto child = std::make_unique<GameObject>();
    child->localPosition = {1, 0, 0};
    child->localScale = {1, 0.5f, 1};
    child->localRotation = 10;
    Trigger t;
    t.width = 2;
    t.height = 4;
    t.offset = {0.5f, 0, 0};
    t.scale = {1.5f, 1, 1};
    child->trigger = t;
    // The parent takes ownership and the unique_ptr is empty from here on, so the child is reached
    // through the returned reference.
    GameObject& c = parent.addChild(std::move(child));

    auto s = c.worldTrigger();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->shape, TriggerShape::Box);
    // Width 2 x trigger 1.5 x world 2; height 4 x world 1.
    EXPECT_NEAR(s->halfW, 3, 1e-4);
    EXPECT_NEAR(s->halfH, 2, 1e-4);
    // The parent's 90 degrees plus the child's 10.
    EXPECT_NEAR(s->angleDeg, 100, 1e-4);
    // Child at (1, 2); the offset of 0.5 local turns with the child (100 degrees) and scales by 2.
    Vec3 expected = c.position() + Vec3(std::cos(100 * 3.14159265f / 180), std::sin(100 * 3.14159265f / 180)) * 1.0f;
    // The offset moves the centre by 0.5 * 2 = 1. The trigger's own scale of 1.5 widens the area
    // but does not stretch the offset.
    EXPECT_NEAR(s->center.x, expected.x, 1e-4);
    EXPECT_NEAR(s->center.y, expected.y, 1e-4);
    // The expected centre was built from the child's own position, so that position is checked
    // separately: (1, 0) scaled by 2 and turned 90 degrees is (0, 2), added to the parent's (1,
    // 0).
    EXPECT_NEAR(c.position().x, 1, 1e-4);
    EXPECT_NEAR(c.position().y, 2, 1e-4);
}

TEST(WorldTriggerTest, CircleTakesTheLargerScaleAndVanishesWhenHidden) {
    GameObject o;
    Trigger t;
    t.shape = TriggerShape::Circle;
    t.radius = 0.5f;
    o.trigger = t;
    o.localScale = {2, 3, 1};
    // A circle cannot be stretched, so the larger of the two scales counts: 0.5 * 3 = 1.5.
    EXPECT_NEAR(o.worldTrigger()->radius, 1.5f, 1e-5);
    o.localScale = {-4, 1, 1};
    EXPECT_NEAR(o.worldTrigger()->radius, 2.0f, 1e-5) << "a mirrored object keeps its size";
    o.hide();
    // A hidden object still returns a shape, only an empty one. An object without a trigger
    // returns no shape, as checked below, so callers have two cases to tell apart.
    EXPECT_TRUE(o.worldTrigger()->empty());

    GameObject none;
    EXPECT_FALSE(none.worldTrigger());
}

// ---- contacts in the world

std::vector<std::string> log_;

// Records "self<other".
class ContactProbe : public ComponentOf<ContactProbe> {
public:
    // Runs on the object that owns the probe, so one meeting of two probed objects writes two
    // entries. The log is global because the registry creates the probes without a way to hand
    // them one.
    void onContact(GameObject& other) override { log_.push_back(object().name + "<" + other.name); }
};

// Gives each test a fresh world and an empty log, and builds probed objects from a throwaway
// prototype.
class ContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole test program while SetUp runs for each test, so the
        // probe is registered only the first time.
        if (!ComponentRegistry::instance().find("TriggerContactProbe"))
            ComponentRegistry::instance().add<ContactProbe>("TriggerContactProbe");
        w.makeCurrent();
        // The log outlives a test, so entries from the one before would otherwise spoil the
        // comparison.
        log_.clear();
    }
    // A probed object with a circle of radius 0.5 (or a 1 x 1 box) at `pos`.
    GameObject* add(const std::string& name, Vec3 pos, TriggerShape shape = TriggerShape::Circle,
                    GameObject* parent = nullptr) {
        GameObject proto;
        proto.name = name;
        Trigger t;
        t.shape = shape;
        proto.trigger = t;
        proto.addComponent(ComponentRegistry::instance().create("TriggerContactProbe"));
        // The world makes its own object from the prototype, which ends with this function. The
        // pointer returned belongs to the world and must not be deleted by the test.
        GameObject* o = w.instantiate(proto, pos, std::nullopt, parent);
        // Sets the plain name again on the new object, because the log entries are compared by
        // exact name.
        w.rename(o, name);
        return o;
    }
    World w;
};

using Log = std::vector<std::string>;

TEST_F(ContactTest, ObjectCreatedOverlappingMeetsOnceInTheNextFrame) {
    add("A", {0, 0, 0});
    // The centres are 0.8 apart and the radii add up to 1, so A and B overlap from the start.
    add("B", {0.8f, 0, 0});
    add("Far", {5, 0, 0});
    EXPECT_EQ(log_, Log{}) << "nothing before a frame";
    w.frame(0.1);
    // The object created first is told first, then its partner; the tests in this group rely on
    // that order.
    EXPECT_EQ(log_, (Log{"A<B", "B<A"}));
    w.frame(0.1);
    w.frame(0.1);
    EXPECT_EQ(log_, (Log{"A<B", "B<A"})) << "a lasting overlap is one contact";
}

TEST_F(ContactTest, EachNewOverlapIsAContact) {
    GameObject* a = add("A", {0, 0, 0});
    add("B", {3, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(log_, Log{});
    // Now 0.5 from B: the first contact. The frame after A goes back to 0 is needed for the world
    // to see the overlap end; without it the move to 2.2 would count as the same overlap lasting
    // on.
    a->setPosition({2.5f, 0, 0});
    w.frame(0.1);
    a->setPosition({0, 0, 0});
    w.frame(0.1);
    a->setPosition({2.2f, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(log_, (Log{"A<B", "B<A", "A<B", "B<A"}));
}

TEST_F(ContactTest, ContactAfterSeveralObjectsOverlapComesForEveryPair) {
    add("A", {0, 0, 0});
    add("B", {0.5f, 0, 0});
    add("C", {0.25f, 0.3f, 0});
    w.frame(0.1);
    // Three overlapping pairs give six entries, the pairs in order of creation: A with B, A with
    // C, then B with C.
    EXPECT_EQ(log_, (Log{"A<B", "B<A", "A<C", "C<A", "B<C", "C<B"}));
}

struct TakesPartCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. It receives A, whose
    // parent is Holder.
    void (*change)(GameObject& a);
};

void PrintTo(const TakesPartCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface, since ContactTest already derives from Test and
// TestWithParam would bring in a second copy of it.
class ContactTakesPartTest : public ContactTest, public ::testing::WithParamInterface<TakesPartCase> {};

// Only enabled triggers of active, shown objects meet; put back, they meet then.
TEST_P(ContactTakesPartTest, OnlyEnabledTriggersOfActiveShownObjectsMeet) {
    GameObject* holder = add("Holder", {10, 10, 0});
    // Holder serves only as a parent. Without a trigger it can add no entries of its own to the
    // log.
    holder->trigger.reset();
    GameObject* a = add("A", {0, 0, 0}, TriggerShape::Circle, holder);
    add("B", {0.5f, 0, 0});
    // Saved before the change, because hiding an object alters its scale and the undo has to
    // restore it.
    Vec3 keepScale = a->localScale;
    GetParam().change(*a);
    w.frame(0.1);
    // A second frame makes sure the contact is left out and not merely late.
    w.frame(0.1);
    EXPECT_EQ(log_, Log{});

    // Undo the change: the overlap begins now.
    a->activeSelf = true;
    // Whatever the case changed, each setting is put back, so one body serves the six cases.
    a->parent()->activeSelf = true;
    a->parent()->localScale = {1, 1, 1};
    a->localScale = keepScale;
    a->trigger->enabled = true;
    a->trigger->contacts = true;
    w.frame(0.1);
    // The contact arrives although neither object has moved, so the overlap seen while A took no
    // part must not have been remembered as already reported.
    EXPECT_EQ(log_, (Log{"A<B", "B<A"}));
}

// The last two cases differ: one switches the trigger off, the other leaves it enabled and only
// takes it out of contacts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactTakesPartTest,
    ::testing::Values(TakesPartCase{"Inactive", [](GameObject& a) { a.activeSelf = false; }},
                      TakesPartCase{"ParentInactive", [](GameObject& a) { a.parent()->activeSelf = false; }},
                      TakesPartCase{"Hidden", [](GameObject& a) { a.hide(); }},
                      TakesPartCase{"ParentHidden", [](GameObject& a) { a.parent()->hide(); }},
                      TakesPartCase{"Disabled", [](GameObject& a) { a.trigger->enabled = false; }},
                      TakesPartCase{"TouchAreaOnly", [](GameObject& a) { a.trigger->contacts = false; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, ScaledAreasMeetFarther) {
    GameObject* a = add("A", {0, 0, 0});
    add("B", {1.4f, 0, 0});
    w.frame(0.1);
    EXPECT_EQ(log_, Log{}) << "radii 0.5 + 0.5 do not reach 1.4";
    // Only the scale changes here, so areas have to be worked out anew in a frame even for objects
    // that stay in place.
    a->localScale = {2, 2, 1};
    w.frame(0.1);
    EXPECT_EQ(log_, (Log{"A<B", "B<A"})) << "radii 1 + 0.5 do";
}

TEST_F(ContactTest, TurnedBoxMeetsCircleOnlyWhereItReaches) {
    GameObject* bar = add("Bar", {0, 0, 0}, TriggerShape::Box);
    // Changed on the created object before the first frame, so the default 1 x 1 box is never
    // tested for contacts.
    bar->trigger->width = 4;
    bar->trigger->height = 0.2f;
    add("Ball", {0, 1.5f, 0});
    w.frame(0.1);
    EXPECT_EQ(log_, Log{});
    // Lying flat the bar reaches up to 0.1 while the ball's lowest point is at 1.0. Upright it
    // reaches 2, well into the ball.
    bar->localRotation = 90;
    w.frame(0.1);
    EXPECT_EQ(log_, (Log{"Bar<Ball", "Ball<Bar"}));
}

TEST_F(ContactTest, ObjectRemovedThisFrameMeetsNobody) {
    GameObject* a = add("A", {0, 0, 0});
    add("B", {0.5f, 0, 0});
    // The overlap is never reported, not even to B, which stays in the world. The pointer to A is
    // not used again after this call.
    w.destroy(a);
    w.frame(0.1);
    EXPECT_EQ(log_, Log{});
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "platform/ClassWide.h"
#include "platform/World.h"

namespace {
struct Sample {
    static inline ClassWide<int> count{"ClassWideTest.count", 3};
    static inline ClassWide<float> speed{"ClassWideTest.speed", 0.5f};
    static inline ClassWide<bool> flag{"ClassWideTest.flag", false};
    static inline ClassWide<Vec3> target{"ClassWideTest.target", Vec3{1, 2, 3}};
    static inline ClassWide<int> hidden{"", 7};
};
}  // namespace

// The program-start reset puts back each declared start value, after any
// mix of writes through the field and through the script name.
TEST(ClassWide, ResetRestoresTheDeclaredStartValues) {
    World w;
    w.makeCurrent();
    Sample::count += 4;
    ++Sample::count;
    Sample::speed = 2;
    Sample::flag = true;
    Sample::target.value().y = 9;
    Sample::hidden = 1;
    *std::get<int*>(*w.staticFields().find("ClassWideTest.count")) = 40;
    w.staticFields().resetToProgramStart();
    EXPECT_EQ(Sample::count, 3);
    EXPECT_EQ(Sample::speed, 0.5f);
    EXPECT_FALSE(Sample::flag);
    EXPECT_EQ(Sample::target.value(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Sample::hidden, 7);
}

// Scripts reach a field by its name, and a vector by component too; a field
// declared without a name stays out of their reach.
TEST(ClassWide, ScriptNamesReachTheSameStorage) {
    World w;
    w.makeCurrent();
    *std::get<float*>(*w.staticFields().find("ClassWideTest.target.x")) = 5;
    EXPECT_EQ(Sample::target.value().x, 5);
    Sample::flag = true;
    EXPECT_TRUE(*std::get<bool*>(*w.staticFields().find("ClassWideTest.flag")));
    EXPECT_EQ(std::get<Vec3*>(*w.staticFields().find("ClassWideTest.target")), &Sample::target.value());
    EXPECT_EQ(w.staticFields().find(""), nullptr);
}

// Each world holds its own values, from the program-start ones: a write in one
// is not seen in another, and a world made later starts afresh.
TEST(ClassWide, EachWorldHoldsItsOwnValues) {
    World a, b;
    a.makeCurrent();
    Sample::count = 11;
    Sample::target = Vec3{4, 5, 6};
    b.makeCurrent();
    EXPECT_EQ(Sample::count, 3);
    EXPECT_EQ(Sample::target.value(), (Vec3{1, 2, 3}));
    Sample::count = 22;
    a.makeCurrent();
    EXPECT_EQ(Sample::count, 11);
    EXPECT_EQ(*std::get<int*>(*b.staticFields().find("ClassWideTest.count")), 22);
    World later;
    later.makeCurrent();
    EXPECT_EQ(Sample::count, 3);
}

namespace {
struct SampleState {
    int lives = 3;
    float speed = 0.5f;
    Vec3 aim{1, 2, 3};
    std::string picture;  // no script access
    template <class Name>
    static void scriptNames(Name name) {
        name("StateTest.lives", &SampleState::lives);
        name("StateTest.speed", &SampleState::speed);
        name("StateTest.aim", &SampleState::aim);
    }
};
}  // namespace

// A typed state object is the world's own: it starts at its members' values,
// scripts reach the members it names (a vector by component too), the
// program-start reset puts it back, and another world holds another one.
TEST(WorldState, OneObjectPerWorldReachedByItsNames) {
    World a, b;
    SampleState& s = a.state<SampleState>();
    EXPECT_EQ(s.lives, 3);
    s.lives = 1;
    s.picture = "skin";
    *std::get<float*>(*a.staticFields().find("StateTest.aim.y")) = 9;
    *std::get<float*>(*a.staticFields().find("StateTest.speed")) = 2;
    EXPECT_EQ(s.aim, (Vec3{1, 9, 3}));
    EXPECT_EQ(s.speed, 2);
    EXPECT_EQ(*std::get<int*>(*a.staticFields().find("StateTest.lives")), 1);
    EXPECT_EQ(b.state<SampleState>().lives, 3);
    EXPECT_EQ(&a.state<SampleState>(), &s);
    a.staticFields().resetToProgramStart();
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.speed, 0.5f);
    EXPECT_EQ(s.aim, (Vec3{1, 2, 3}));
    EXPECT_EQ(s.picture, "");
}

#include <gtest/gtest.h>

#include "platform/ClassWide.h"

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
    Sample::count += 4;
    ++Sample::count;
    Sample::speed = 2;
    Sample::flag = true;
    Sample::target.y = 9;
    Sample::hidden = 1;
    *std::get<int*>(*StaticFields::find("ClassWideTest.count")) = 40;
    StaticState::resetAll();
    EXPECT_EQ(Sample::count, 3);
    EXPECT_EQ(Sample::speed, 0.5f);
    EXPECT_FALSE(Sample::flag);
    EXPECT_EQ(Sample::target.value(), (Vec3{1, 2, 3}));
    EXPECT_EQ(Sample::hidden, 7);
}

// Scripts reach a field by its name, and a vector by component too; a field
// declared without a name stays out of their reach.
TEST(ClassWide, ScriptNamesReachTheSameStorage) {
    StaticState::resetAll();
    *std::get<float*>(*StaticFields::find("ClassWideTest.target.x")) = 5;
    EXPECT_EQ(Sample::target.x, 5);
    Sample::flag = true;
    EXPECT_TRUE(*std::get<bool*>(*StaticFields::find("ClassWideTest.flag")));
    EXPECT_EQ(std::get<Vec3*>(*StaticFields::find("ClassWideTest.target")), &Sample::target.value());
    EXPECT_EQ(StaticFields::find(""), nullptr);
    StaticState::resetAll();
}

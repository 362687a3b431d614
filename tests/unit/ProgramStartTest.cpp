// The program-start values of every component's class-wide state: each world
// starts from them, one call puts a world's fields back to them, and every
// class-wide field of the game is declared so that the world holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <variant>

#include "app/GameHost.h"
#include "platform/StaticFields.h"
#include "round/Appear.h"
#include "scoring/Drag.h"
#include "scoring/ExplodeTouch.h"

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, bool, Vec3>;

std::map<std::string, Value> readAll(World& w) {
    std::map<std::string, Value> out;
    for (const auto& [name, ptr] : w.staticFields().all()) std::visit([&, n = name](auto* p) { out[n] = *p; }, ptr);
    return out;
}

// The values as the program starts: those of a world nothing has run in.
std::map<std::string, Value> atProgramStart() {
    World fresh;
    return readAll(fresh);
}

// Writes a value unlike the field's start into it.
void scramble(const StaticFieldPtr& ptr) {
    std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, bool>)
                *p = !*p;
            else if constexpr (std::is_same_v<T, Vec3>)
                *p = *p + Vec3{1.5f, -2.5f, 3.5f};
            else if constexpr (std::is_same_v<T, float>)
                *p += 0.625f;
            else
                *p += 7;
        },
        ptr);
}

std::string describe(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Vec3>)
                return "(" + std::to_string(x.x) + ", " + std::to_string(x.y) + ", " + std::to_string(x.z) + ")";
            else
                return std::to_string(x);
        },
        v);
}

// Every field scripts reach, of every component, comes back from any value.
TEST(ProgramStart, ResetPutsEveryScriptFieldBackToItsStartValue) {
    const auto start = atProgramStart();
    ASSERT_FALSE(start.empty());
    ASSERT_TRUE(start.count("multiplyer"));
    EXPECT_TRUE(start.at("multiplyer") == Value{1});
    World w;
    for (const auto& [name, ptr] : w.staticFields().all()) scramble(ptr);
    w.staticFields().resetToProgramStart();
    const auto now = readAll(w);
    for (const auto& [name, value] : start) {
        ASSERT_TRUE(now.count(name)) << name;
        EXPECT_TRUE(now.at(name) == value) << name << " is " << describe(now.at(name)) << " after the reset, "
                                           << describe(value) << " at program start";
    }
}

// A run of the app played for a while leaves nothing behind for the next one.
TEST(ProgramStart, NextRunOfTheAppStartsFromProgramStartValues) {
    {
        GameHost host{HostOptions{}};
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("game"));
        for (int i = 0; i < 600; ++i) host.frame();
        for (const auto& [name, ptr] : host.world().staticFields().all()) scramble(ptr);
        roundState().textectile = ObjectRef{"ScoreText", 5};
        roundState().nullQ = 3;
        roundState().Astronautflight = Vec3{1, 2, 3};
        Drag::shared().DraggedInstance = ObjectRef{"half", 9};
        ExplodeTouch::shared().textectile = ObjectRef{"label", 4};
    }
    GameHost next{HostOptions{}};
    const auto start = atProgramStart();
    next.world().makeCurrent();
    for (const auto& [name, value] : readAll(next.world()))
        EXPECT_TRUE(start.count(name) && start.at(name) == value) << name << " is " << describe(value);
    // Fields scripts do not reach.
    EXPECT_TRUE(roundState().textectile.name.empty());
    EXPECT_EQ(roundState().textectile.id, 0u);
    EXPECT_EQ(roundState().nullQ, 0);
    EXPECT_EQ(static_cast<const Vec3&>(roundState().Astronautflight), Vec3{});
    EXPECT_EQ(Drag::shared().DraggedInstance.id, 0u);
    EXPECT_EQ(ExplodeTouch::shared().textectile.id, 0u);
}

// A component's shared field is a member of a state object its world holds
// (or a constant, or a ClassWide): a plain static would escape the reset, the
// scripts and the other worlds. Members of a class sit one indent (four spaces)
// in; a static deeper in is a function's own.
TEST(ProgramStart, EveryClassWideFieldIsHeldByTheWorld) {
    const std::regex plainStatic(
        R"(^    static\s+(inline\s+)?(?!constexpr\b|const\b|inline\b|ClassWide\b)[\w:<>, ]+?\s+\w+\s*(=|;|\{|,))");
    int headers = 0;
    for (const char* folder : {"round", "scoring", "powerups", "shop", "menus", "tutorial"}) {
        const fs::path dir = fs::path(TUMBO_SOURCE_ROOT) / folder;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".h") continue;
            ++headers;
            std::ifstream in(e.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(std::regex_search(line, plainStatic)) << e.path().string() << ":" << n << ": " << line;
        }
    }
    EXPECT_GT(headers, 0);
}

}  // namespace

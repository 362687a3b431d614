// Operation names that the target lacks: scheduling, repeating, cancelling and
// invoking one is a programming error that fails loudly in tests and is
// reported once per name in release play, where the game carries on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/World.h"
#include "platform/WrongOperation.h"

namespace {

// Both components log here when one of their operations really runs, so an empty list proves that
// a call was dropped. It is shared by the whole file and therefore cleared in SetUp and again
// before each table case.
std::vector<std::string> ran_;

class Named : public ComponentOf<Named> {
public:
    void tick() { ran_.push_back("Tick:" + object().name); }
    void neverRegistered() { ran_.push_back("neverRegistered"); }
};
class Other : public ComponentOf<Other> {
public:
    void ping() { ran_.push_back("Ping:" + object().name); }
};

// Collects the wrong names instead of failing, while it lives.
class CollectWrongNames {
public:
    // The handler keeps a pointer to this object, so the collector must stay where it was built
    // for as long as the handler is installed.
    CollectWrongNames() {
        wrong_operation::setHandler([this](const std::string& m) { messages.push_back(m); });
    }
    // Replaces the handler with an empty function, so that no later report can reach the destroyed
    // messages vector.
    ~CollectWrongNames() { wrong_operation::setHandler({}); }
    std::vector<std::string> messages;
};

class WrongOperation : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = ComponentRegistry::instance();
        // The registry is a singleton that outlives each fixture, while SetUp runs once per test.
        // The lookup keeps the two types from being added again by the second test in the same
        // process.
        if (!r.find("WrongOpNamed")) {
            r.add<Named>("WrongOpNamed").op<&Named::tick>("Tick");
            r.add<Other>("WrongOpOther").op<&Other::ping>("Ping");
        }
        w.makeCurrent();
        ran_.clear();
        auto proto = std::make_unique<GameObject>();
        // WrongOpNamed has to be added first: components()[0] below is taken to be it, and the
        // expected messages name it.
        proto->addComponent(ComponentRegistry::instance().create("WrongOpNamed"));
        proto->addComponent(ComponentRegistry::instance().create("WrongOpOther"));
        thing = w.instantiate(*proto);
        w.rename(thing, "Thing");
        // A borrowed pointer: the component belongs to the object, so it is usable only while
        // thing exists in w.
        named = thing->components()[0].get();
    }

    World w;
    GameObject* thing = nullptr;
    Component* named = nullptr;
};

// One wrong call and the complete text it must produce. The death test searches for the text in
// stderr, the handler test compares it for equality, so a change of wording has to be made here
// too.
struct Case {
    const char* what;
    std::function<void(World&, GameObject&, Component&)> act;
    const char* message;
};

const Case wrongNames[] = {
    {"schedule", [](World&, GameObject&, Component& c) { c.schedule("Tock", 0); },
     R"(schedule "Tock" on object "Thing": its component WrongOpNamed has no such operation)"},
    {"repeat", [](World&, GameObject&, Component& c) { c.repeat("Tock", 0, 1); },
     R"(repeat "Tock" on object "Thing": its component WrongOpNamed has no such operation)"},
    // Another component of the object has it, but a call runs on the component it was made on.
    {"schedule of a sibling's operation", [](World&, GameObject&, Component& c) { c.schedule("Ping", 0); },
     R"(schedule "Ping" on object "Thing": its component WrongOpNamed has no such operation)"},
    {"cancel", [](World&, GameObject&, Component& c) { c.cancel("Tock"); },
     R"(cancel "Tock" on object "Thing": its component WrongOpNamed has no such operation)"},
    {"component invoke", [](World&, GameObject&, Component& c) { c.invoke("Tock"); },
     R"(invoke "Tock" on object "Thing": its component WrongOpNamed has no such operation)"},
    {"object invoke", [](World& w, GameObject& o, Component&) { w.invoke(&o, "Tock"); },
     R"(invoke "Tock" on object "Thing": no component of it has that operation)"},
    {"invoke on a component type the object lacks",
     [](World& w, GameObject& o, Component&) { w.invoke(&o, "Tick", "Appear"); },
     R"(invoke "Tick" on object "Thing": it has no component Appear)"},
    {"invoke on a component without the operation",
     [](World& w, GameObject& o, Component&) { w.invoke(&o, "Tick", "WrongOpOther"); },
     R"(invoke "Tick" on object "Thing": its component WrongOpOther has no such operation)"},
    // Code names operations through their registration; a member nobody registered runs nowhere.
    {"schedule of a member never registered",
     [](World&, GameObject&, Component& c) { c.schedule<&Named::neverRegistered>(0); },
     R"x(schedule "(an operation never registered)" on object "Thing": its component WrongOpNamed has no such operation)x"},
    {"binding",
     [](World& w, GameObject& o, Component&) {
         w.runBindings(o, {Binding{"", "", "Tock"}});
     },
     R"(invoke "Tock" on object "Thing": no component of it has that operation)"},
};

// EXPECT_DEATH takes a regular expression, so a message has to be escaped to match literally:
// "a.b" becomes "a\.b". The present messages contain none of these characters and pass through
// unchanged.
std::string regexQuote(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (std::string("\\^$.|?*+()[]{}").find(ch) != std::string::npos) out += '\\';
        out += ch;
    }
    return out;
}

TEST_F(WrongOperation, AbortsWithTheObjectAndTheOperationNamedInTests) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // fatal statement, so SetUp, including the registration, happens again in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An ASSERT, because in any other mode the calls below would return instead of ending the
    // child.
    ASSERT_EQ(wrong_operation::mode(), wrong_operation::Mode::Fail);  // the test main's choice
    for (const Case& c : wrongNames) {
        SCOPED_TRACE(c.what);
        // The call runs in a child process, so whatever it changes never reaches this w, and the
        // next case starts from the same objects.
        EXPECT_DEATH(c.act(w, *thing, *named), regexQuote(c.message));
    }
}

TEST_F(WrongOperation, HandlerHearsEachOneAndNothingRuns) {
    for (const Case& c : wrongNames) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so messages holds only what this case reported.
        CollectWrongNames wrong;
        ran_.clear();
        c.act(w, *thing, *named);
        // A wrongly accepted schedule with delay 0 would run in this frame, and a repeat would
        // still be queued after it. The checks on ran_ and on the scheduler's size rely on the
        // frame having passed.
        w.frame(0.1);
        // Comparing with a one-element list rejects a missing report as well as a double one.
        EXPECT_EQ(wrong.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(ran_.empty());
        EXPECT_EQ(w.scheduler().size(), 0u);
    }
}

// Cancelling an operation the component has but has not scheduled, and
// anything asked of no object, are not wrong names.
TEST_F(WrongOperation, CancelOfAnUnscheduledOperationAndNoObjectAreFine) {
    CollectWrongNames wrong;
    named->cancel("Tick");
    EXPECT_FALSE(w.invoke(nullptr, "Tock"));
    // The target is looked up before the operation: with no such object there is nothing that
    // could lack "Tock", so nothing is reported.
    w.runBindings(*thing, {Binding{"NoSuchObject", "", "Tock"}});
    // A valid call as a counter-check: the log must show exactly one run, so the silence above is
    // not due to a world that does nothing.
    named->schedule("Tick", 0);
    w.frame(0.1);
    EXPECT_TRUE(wrong.messages.empty());
    EXPECT_EQ(ran_, std::vector<std::string>{"Tick:Thing"});
}

// A call by registration runs the operation under its registered name, on its
// own component type (here the object's second component).
TEST_F(WrongOperation, CallsByRegistrationReachTheRegisteredOperation) {
    CollectWrongNames wrong;
    EXPECT_EQ(operation<&Other::ping>().name, "Ping");
    EXPECT_EQ(operation<&Other::ping>().type, "WrongOpOther");
    named->schedule<&Named::tick>(0);
    EXPECT_TRUE(w.invoke<&Other::ping>(thing));
    named->repeat<&Named::tick>(0.05, 0.05);
    w.frame(0.1);
    named->cancel<&Named::tick>();
    w.frame(0.1);
    EXPECT_TRUE(wrong.messages.empty());
    EXPECT_EQ(ran_, (std::vector<std::string>{"Ping:Thing", "Tick:Thing", "Tick:Thing"}));
    EXPECT_EQ(w.scheduler().size(), 0u);
}

// Release play: each wrong name once on stderr, the call dropped, the rest of the game going on.
TEST_F(WrongOperation, ReleasePlayReportsEachNameOnceAndCarriesOn) {
    wrong_operation::setMode(wrong_operation::Mode::ReportOnce);
    // The count runs on across tests in the process, so only the difference is checked.
    const std::size_t before = wrong_operation::reported();
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        // Neither this name nor "AlsoOnce" is used by another test here; a name already reported
        // would stay silent and spoil the count of 2.
        named->schedule("OnceOnly", 0);
        named->schedule("Tick", 0);
        w.invoke(thing, "AlsoOnce");
        w.frame(0.1);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Restored before the checks, because the ASSERT below can leave the test early and would
    // otherwise hand ReportOnce to the following tests.
    wrong_operation::setMode(wrong_operation::Mode::Fail);

    EXPECT_EQ(ran_, (std::vector<std::string>{"Tick:Thing", "Tick:Thing", "Tick:Thing"}));
    EXPECT_EQ(wrong_operation::reported() - before, 2u);
    for (const char* name : {"\"OnceOnly\"", "\"AlsoOnce\""}) {
        const size_t first = err.find(name);
        ASSERT_NE(first, std::string::npos) << err;
        // Searching on from one past the first hit must find nothing, although the call was made
        // three times.
        EXPECT_EQ(err.find(name, first + 1), std::string::npos) << err;
    }
    EXPECT_NE(err.find(R"(schedule "OnceOnly" on object "Thing")"), std::string::npos) << err;
}

}  // namespace

// Loading templates and scenes from JSON text: a valid template becomes
// instances with their components and fields; every broken one is refused
// with a message naming the file, the object and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/DataLoader.h"
#include "platform/PictureCheck.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// Has fields of the different kinds the loader fills: number, integer, text, flag, vector, text
// list, and references to a template, a picture and an object. Its one operation gives bindings
// and animation events something to call.
class LoaderThing : public ComponentOf<LoaderThing> {
public:
    float speed = 0;
    int count = 0;
    std::string title;
    bool armed = false;
    Vec3 aim;
    std::vector<std::string> words;
    TemplateRef spawn;
    std::string icon;
    ObjectRef target;
    // Not registered as a field, so JSON cannot set it; it changes only when the operation runs.
    int fired = 0;
    void fire() { ++fired; }
};

// The registry outlives a test, so a second registration is skipped. The third argument of a field
// says what its value refers to: `title` and `icon` are both plain strings, but only `icon` is
// marked as a picture, so "gold" is fine as a title while an unknown name is refused as an icon.
void registerThing() {
    if (ComponentRegistry::instance().find("LoaderThing")) return;
    ComponentRegistry::instance()
        .add<LoaderThing>("LoaderThing")
        .field("speed", &LoaderThing::speed)
        .field("count", &LoaderThing::count)
        .field("title", &LoaderThing::title)
        .field("armed", &LoaderThing::armed)
        .field("aim", &LoaderThing::aim)
        .field("words", &LoaderThing::words)
        .field("spawn", &LoaderThing::spawn, "template")
        .field("icon", &LoaderThing::icon, "picture")
        .field("target", &LoaderThing::target, "object")
        .op<&LoaderThing::fire>("Fire");
}

// A world, a loader and a data folder of its own with one picture, "Dot".
class DataLoaderTest : public ::testing::Test {
protected:
    // Registers the component type before any data can name it, makes this test's world the
    // current one, and creates the folders before the loader is given their paths.
    void SetUp() override {
        registerThing();
        w.makeCurrent();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep tests that run at the same time out of each
        // other's folders. Names of parameterised tests contain slashes, which would turn into
        // sub-folders: "Cases/DataLoaderBrokenTest" becomes "Cases_DataLoaderBrokenTest".
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        root = fs::temp_directory_path() / ("tumbo-loader-" + std::to_string(::getpid()) + "-" + name);
        // A run that was stopped before its TearDown may have left a folder with the same name,
        // and its files would be loaded along with this test's.
        fs::remove_all(root);
        fs::create_directories(root / "pictures");
        fs::create_directories(root / "data" / "templates");
        fs::create_directories(root / "data" / "scenes");
        std::ofstream(root / "pictures" / "Dot.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" "
                                                        "height=\"4\"><circle cx=\"2\" cy=\"2\" r=\"2\"/></svg>";
        loader = std::make_unique<DataLoader>(w, DataRoots{root / "data", root / "pictures"});
    }
    // The error code overload keeps a failed removal from throwing out of the fixture.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Loads and turns an exception into a failure: broken data must be reported, not thrown.
    std::vector<std::string> loadTemplates(const std::string& text, const std::string& file = "templates/test.json") {
        // The returned list is not empty, so a test that expects success stops at its own check as
        // well. A test that expects exactly one message would accept "(threw)", but the failure
        // added here has already failed it.
        try {
            return loader->loadTemplateText(text, file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "loading threw instead of reporting: " << e.what();
            return {"(threw)"};
        }
    }
    std::vector<std::string> loadScene(const std::string& text, const std::string& file = "scenes/test.json") {
        try {
            return loader->loadSceneText(text, file);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "loading threw instead of reporting: " << e.what();
            return {"(threw)"};
        }
    }

    fs::path root;
    World w;
    // Declared after the world it is built with, so it is destroyed before it.
    std::unique_ptr<DataLoader> loader;
};

std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (auto& e : errors) out += "\n  " + e;
    return out;
}

// True when one message holds every piece.
bool someErrorHasAll(const std::vector<std::string>& errors, const std::vector<std::string>& pieces) {
    // The pieces must all be in the same message: for the messages "a x" and "b y", the pieces "a"
    // and "y" give false. An empty list of messages gives false too, so a load that reports
    // nothing cannot pass as a reported error.
    for (auto& e : errors) {
        bool all = true;
        for (auto& p : pieces)
            if (e.find(p) == std::string::npos) all = false;
        if (all) return true;
    }
    return false;
}

// ---- valid data

TEST_F(DataLoaderTest, ValidTemplateIsAddedAndItsInstanceHasEverything) {
    // Uses nearly every key an object can have, so that one instance shows whether each value
    // arrives in its place. The checks below work on an instance, not on the stored template, and
    // so cover the copying as well.
    auto errors = loadTemplates(R"({
        "comment": "a coin",
        "templates": [{
            "name": "Coin", "tag": "Pickup", "active": true,
            "pos": [1, 2], "rot": 30, "scale": [2, 3],
            "sprite": {"picture": "Dot", "size": [0.5, 0.25], "color": [255, 0, 0, 128]},
            "label": {"text": "5", "size": 0.4, "align": "left", "bold": true},
            "trigger": {"circle": 0.75, "offset": [0, 0.5], "touchable": false},
            "components": [{"type": "LoaderThing", "speed": 2.5, "count": 3, "title": "gold", "armed": true,
                            "aim": [1, -1], "words": ["a", "b"], "icon": "Dot"}],
            "onClick": ["Fire", {"op": "Fire", "component": "LoaderThing"}],
            "children": [{"name": "Shine", "pos": [0, 1], "active": false}]
        }]
    })");
    ASSERT_TRUE(errors.empty()) << joined(errors);
    ASSERT_NE(w.findTemplate("Coin"), nullptr);

    GameObject* c = w.instantiate("Coin");
    ASSERT_NE(c, nullptr);
    // Instances get the suffix "(Clone)"; bindings that aim at an instance of a template have to
    // use that name.
    EXPECT_EQ(c->name, "Coin(Clone)");
    EXPECT_EQ(c->tag, "Pickup");
    // Two numbers are enough for a vector. The missing third is 0 for a position but 1 for a
    // scale, as [2, 3] becoming (2, 3, 1) shows; a 0 there would flatten the object.
    EXPECT_EQ(c->localPosition, Vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(c->localRotation, 30);
    EXPECT_EQ(c->localScale, Vec3(2, 3, 1));
    ASSERT_TRUE(c->sprite);
    EXPECT_EQ(c->sprite->picture, "Dot");
    EXPECT_FLOAT_EQ(c->sprite->width, 0.5f);
    EXPECT_FLOAT_EQ(c->sprite->height, 0.25f);
    EXPECT_EQ(c->sprite->color, Color::bytes(255, 0, 0, 128));
    ASSERT_TRUE(c->label);
    EXPECT_EQ(c->label->text, "5");
    EXPECT_EQ(c->label->align, TextAlign::Left);
    EXPECT_TRUE(c->label->bold);
    ASSERT_TRUE(c->trigger);
    EXPECT_EQ(c->trigger->shape, TriggerShape::Circle);
    EXPECT_FLOAT_EQ(c->trigger->radius, 0.75f);
    EXPECT_FALSE(c->trigger->touchable);
    EXPECT_EQ(c->trigger->offset, Vec3(0, 0.5f, 0));

    auto* t = c->get<LoaderThing>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->count, 3);
    EXPECT_EQ(t->title, "gold");
    EXPECT_TRUE(t->armed);
    EXPECT_EQ(t->aim, Vec3(1, -1, 0));
    EXPECT_EQ(t->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t->icon, "Dot");
    // The component's type must be the registry's own entry, compared by address, not an equal
    // copy.
    EXPECT_EQ(&t->type(), ComponentRegistry::instance().find("LoaderThing"));

    ASSERT_EQ(c->onClick.size(), 2u);
    // The list holds both forms of a binding, a bare operation name and an object that also names
    // the component. Neither has a target, so both run on the coin itself and the count goes from
    // 0 to 2.
    w.runBindings(*c, c->onClick);
    EXPECT_EQ(t->fired, 2);

    GameObject* shine = c->childNamed("Shine");
    ASSERT_NE(shine, nullptr);
    EXPECT_FALSE(shine->activeSelf);
    // The sprite and the `icon` field both name this picture.
    EXPECT_EQ(loader->picturesUsed().count("Dot"), 1u);
}

TEST_F(DataLoaderTest, ValidSceneIsAddedAndLoads) {
    // The template has to be known first: a scene whose `spawn` names an unknown template is
    // refused when it is loaded.
    ASSERT_TRUE(loadTemplates(R"({"templates": [{"name": "Bullet"}]})").empty());
    auto errors = loadScene(R"({
        "scene": "Arena", "index": 4,
        "objects": [
            {"name": "Gun", "components": [{"type": "LoaderThing", "spawn": "Bullet", "target": "Aim"}]},
            {"name": "Holder", "children": [{"name": "Aim", "pos": [0, 3]}]},
            {"name": "Button", "trigger": {"box": [2, 1]}, "onClick": [{"op": "Fire", "target": "Gun"}]}
        ]
    })");
    ASSERT_TRUE(errors.empty()) << joined(errors);
    ASSERT_NE(w.sceneByName("Arena"), nullptr);
    // The index comes from the file's "index" key, not from the order of loading, and leads to the
    // same scene as the name does.
    EXPECT_EQ(w.scene(4), w.sceneByName("Arena"));

    w.loadSceneNow(4);
    GameObject* gun = w.find("Gun");
    ASSERT_NE(gun, nullptr);
    auto* t = gun->get<LoaderThing>();
    EXPECT_EQ(t->spawn.name, "Bullet");
    // "Aim" comes after "Gun" in the file and is a child of another object, so the reference can
    // only be resolved once all the objects of the scene exist, and the search has to go below the
    // top level.
    EXPECT_EQ(t->target.get(), w.find("Aim"));
    // The binding sits on the button but names the gun as its target, so the gun's component must
    // count the call.
    w.runBindings(*w.find("Button"), w.find("Button")->onClick);
    EXPECT_EQ(t->fired, 1);
}

// ---- broken data

struct BrokenCase {
    const char* name;
    bool scene;                       // a scene file, else a template file
    const char* text;                 // the objects list, wrapped into a whole file
    std::vector<std::string> pieces;  // besides the file name, one message holds all of these
};

// Shows the case's name in a failure instead of the bytes of the struct, which holds long texts.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because the fixture is already a Test;
// TestWithParam would bring in a second Test base.
class DataLoaderBrokenTest : public DataLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(DataLoaderBrokenTest, RefusedWithFileObjectAndField) {
    const BrokenCase& c = GetParam();
    // Gives the "TemplateAlreadyKnown" case a name to collide with, from a file loaded earlier.
    // The other cases do not use it.
    ASSERT_TRUE(loadTemplates(R"({"templates": [{"name": "Known"}]})", "templates/known.json").empty());
    std::vector<std::string> errors;
    std::string file;
    if (c.scene) {
        file = "scenes/broken.json";
        // A case gives only the list, and the wrapper makes a valid file of it, so the fault under
        // test is the only one. The index is always 9, which is how the next check can look for
        // the scene without knowing the case.
        errors = loadScene(std::string(R"({"scene": "Broken", "index": 9, "objects": )") + c.text + "}", file);
        EXPECT_EQ(w.scene(9), nullptr) << "a broken scene is not added";
    } else {
        file = "templates/broken.json";
        errors = loadTemplates(std::string(R"({"templates": )") + c.text + "}", file);
        // Most template cases name their object "Bad", so finding it would mean that a refused
        // file had still left something in the world.
        EXPECT_EQ(w.findTemplate("Bad"), nullptr) << "a broken template is not added";
    }
    ASSERT_FALSE(errors.empty());
    std::vector<std::string> pieces = c.pieces;
    // The file name is required in the same message as the case's own pieces, not merely somewhere
    // in the list.
    pieces.push_back(file);
    EXPECT_TRUE(someErrorHasAll(errors, pieces)) << "no message holds all expected parts;" << joined(errors);
}

// The form in which messages quote an object's name. The quotes matter: they keep "Bad" from
// matching inside a longer name.
const char* const BadObject = "object \"Bad\"";

// Values must have the right type without conversion: 2.5 is not cut to an integer and 1 is not
// taken as true. Sizes are limited more tightly than by the float type: 1e300 and -1e39 do not fit
// a float, but 1e30 and 1e20 do and are refused as well. For a nested object both the outer and
// the inner name are expected, "Bad" and "Kid". Cases where a name must belong to another object
// of the file use the scene form.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataLoaderBrokenTest,
    ::testing::Values(
        // unknown keys
        BrokenCase{"UnknownKey", false, R"([{"name": "Bad", "colour": [1, 2, 3]}])", {BadObject, "colour"}},
        BrokenCase{"UnknownKeyInSprite",
                   false,
                   R"([{"name": "Bad", "sprite": {"picture": "Dot", "tint": 1}}])",
                   {BadObject, "sprite", "tint"}},
        BrokenCase{"UnknownKeyInChild",
                   false,
                   R"([{"name": "Bad", "children": [{"name": "Kid", "wings": 2}]}])",
                   {BadObject, "Kid", "wings"}},
        BrokenCase{"UnknownKeyInScene", true, R"([{"name": "Bad", "speed": 2}])", {BadObject, "speed"}},
        // components and their fields
        BrokenCase{"UnknownComponent",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "NoSuchThing"}]}])",
                   {BadObject, "NoSuchThing"}},
        BrokenCase{"UnknownField",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "sped": 1}]}])",
                   {BadObject, "LoaderThing", "sped"}},
        // bad value types
        BrokenCase{"NumberGivenText",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "speed": "fast"}]}])",
                   {BadObject, "LoaderThing", "speed", "fast"}},
        BrokenCase{"IntegerGivenReal",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "count": 2.5}]}])",
                   {BadObject, "count"}},
        BrokenCase{"FlagGivenNumber",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "armed": 1}]}])",
                   {BadObject, "armed"}},
        BrokenCase{"VectorTooLong",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "aim": [1, 2, 3, 4]}]}])",
                   {BadObject, "aim"}},
        BrokenCase{"TextListWithNumber",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "words": ["a", 2]}]}])",
                   {BadObject, "words"}},
        BrokenCase{"TurnGivenText", false, R"([{"name": "Bad", "rot": "left"}])", {BadObject, "rot"}},
        BrokenCase{"PlaceGivenText", false, R"([{"name": "Bad", "pos": "here"}])", {BadObject, "pos"}},
        BrokenCase{"PlaceGivenOneNumber", false, R"([{"name": "Bad", "pos": 5}])", {BadObject, "pos", "[x, y]"}},
        BrokenCase{
            "PlaceFarAway", false, R"([{"name": "Bad", "pos": [1e300, 0]}])", {BadObject, "pos", "out of range"}},
        BrokenCase{
            "ScaleHuge", false, R"([{"name": "Bad", "scale": [1e30, 1]}])", {BadObject, "scale", "out of range"}},
        BrokenCase{"ChildPlaceFarAway",
                   true,
                   R"([{"name": "Bad", "children": [{"name": "Kid", "pos": [0, -1e39]}]}])",
                   {BadObject, "Kid", "pos", "out of range"}},
        BrokenCase{"SpriteSizeHuge",
                   false,
                   R"([{"name": "Bad", "sprite": {"picture": "Dot", "size": [1e20, 1]}}])",
                   {BadObject, "sprite", "size", "out of range"}},
        BrokenCase{"ActiveGivenNumber", false, R"([{"name": "Bad", "active": 1}])", {BadObject, "active"}},
        BrokenCase{"TagGivenNumber", false, R"([{"name": "Bad", "tag": 5}])", {BadObject, "tag"}},
        BrokenCase{
            "BoldGivenText", false, R"([{"name": "Bad", "label": {"text": "x", "bold": "yes"}}])", {BadObject, "bold"}},
        BrokenCase{"ColorChannelTooBig",
                   false,
                   R"([{"name": "Bad", "sprite": {"picture": "Dot", "color": [300, 0, 0]}}])",
                   {BadObject, "color"}},
        BrokenCase{"TriggerWithoutShape",
                   false,
                   R"([{"name": "Bad", "trigger": {"offset": [0, 1]}}])",
                   {BadObject, "trigger"}},
        BrokenCase{"BindingTargetGivenNumber",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing"}],
                        "onClick": [{"op": "Fire", "target": 5}]}])",
                   {BadObject, "onClick", "target"}},
        BrokenCase{"ParticleColourGivenTexts",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "Particles", "colorStart": ["a", "b", "c", "d"]}]}])",
                   {BadObject, "Particles", "colorStart"}},
        BrokenCase{"AnimationKeyTimeGivenText",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "Animator",
                        "clips": {"pop": {"scale": [["soon", 1, 1, 1]]}}}]}])",
                   {BadObject, "Animator", "clips"}},
        BrokenCase{"AnimationClipOfNoLength",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "Animator", "clips": {"pop": {"duration": 0}}}]}])",
                   {BadObject, "Animator clip \"pop\"", "duration"}},
        BrokenCase{"AnimationEventWithoutOperation",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "Animator",
                        "clips": {"pop": {"events": [[0.5, "Vanish"]]}}}, {"type": "LoaderThing"}]}])",
                   {BadObject, "Animator clip \"pop\"", "Vanish"}},
        BrokenCase{"AnimationFollowedByAMissingClip",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "Animator",
                        "clips": {"pop": {"duration": 0.5, "next": "hover"}}}]}])",
                   {BadObject, "Animator", "hover"}},
        // pictures
        BrokenCase{"MissingSpritePicture",
                   false,
                   R"([{"name": "Bad", "sprite": {"picture": "Nope"}}])",
                   {BadObject, "sprite", "Nope"}},
        BrokenCase{"MissingPictureInField",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "icon": "Nope"}]}])",
                   {BadObject, "icon", "Nope"}},
        // operations in bindings
        BrokenCase{"UnknownOperationOnItself",
                   false,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing"}], "onClick": ["Shoot"]}])",
                   {BadObject, "onClick", "Shoot"}},
        BrokenCase{"OperationOfAComponentItLacks",
                   false,
                   R"([{"name": "Bad", "onPress": ["Fire"]}])",
                   {BadObject, "onPress", "Fire"}},
        BrokenCase{"UnknownOperationOnTarget",
                   true,
                   R"([{"name": "Bad", "onClick": [{"op": "Shoot", "target": "Other"}]}, {"name": "Other"}])",
                   {BadObject, "onClick", "Shoot"}},
        // references
        BrokenCase{"UnknownTemplateInScene",
                   true,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "spawn": "Ghost"}]}])",
                   {BadObject, "spawn", "Ghost"}},
        BrokenCase{"UnknownObjectInScene",
                   true,
                   R"([{"name": "Bad", "components": [{"type": "LoaderThing", "target": "Nobody"}]}])",
                   {BadObject, "target", "Nobody"}},
        // the same template twice in one file
        BrokenCase{"TemplateTwiceInOneFile", false, R"([{"name": "Bad"}, {"name": "Bad"}])", {"Bad", "twice"}},
        BrokenCase{"TemplateAlreadyKnown", false, R"([{"name": "Known"}])", {"Known", "twice"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file is taken whole or not at all. "Fine" has no fault, so there is just one message, yet it
// must stay out too; adding templates while the file is still being checked would break this.
TEST_F(DataLoaderTest, OneBrokenTemplateKeepsTheWholeFileOut) {
    auto errors = loadTemplates(R"({"templates": [{"name": "Fine"}, {"name": "Bad", "oops": 1}]})");
    EXPECT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(w.findTemplate("Fine"), nullptr);
    EXPECT_EQ(w.findTemplate("Bad"), nullptr);
}

TEST_F(DataLoaderTest, EveryProblemInAFileIsReported) {
    // The two faults are of different kinds and in different objects, so reading has to go on
    // after the first one to find the second.
    auto errors = loadTemplates(R"({"templates": [{"name": "A", "oops": 1}, {"name": "B", "rot": "x"}]})");
    EXPECT_TRUE(someErrorHasAll(errors, {"object \"A\"", "oops"})) << joined(errors);
    EXPECT_TRUE(someErrorHasAll(errors, {"object \"B\"", "rot"})) << joined(errors);
}

// Unlike in BrokenCase, the text is the whole file, because the fault here is in the file's outer
// form and the usual wrapper would hide it.
struct BadFileCase {
    const char* name;
    bool scene;
    const char* text;
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class DataLoaderBadFileTest : public DataLoaderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(DataLoaderBadFileTest, NamesTheFile) {
    const BadFileCase& c = GetParam();
    auto errors = c.scene ? loadScene(c.text, "scenes/odd.json") : loadTemplates(c.text, "templates/odd.json");
    // Exactly one message: a fault at this level must not set off further ones about content that
    // could not be read.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find(c.scene ? "scenes/odd.json" : "templates/odd.json"), std::string::npos) << errors[0];
}

// Two texts are cut short and cannot be parsed; the rest are valid JSON of the wrong shape, such
// as an object where the list belongs or a missing "index". An object without a name is here
// because a message about it has no name to quote, so only the file is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataLoaderBadFileTest,
    ::testing::Values(BadFileCase{"TemplatesNotJson", false, "{\"templates\": [ "},
                      BadFileCase{"TemplatesNotAList", false, R"({"templates": {}})"},
                      BadFileCase{"TemplatesUnknownTopKey", false, R"({"templates": [], "extra": 1})"},
                      BadFileCase{"SceneNotJson", true, "[1, 2"},
                      BadFileCase{"SceneWithoutIndex", true, R"({"scene": "S", "objects": []})"},
                      BadFileCase{"SceneIndexNotInteger", true, R"({"scene": "S", "index": "one", "objects": []})"},
                      BadFileCase{"ObjectWithoutName", true,
                                  R"({"scene": "S", "index": 1, "objects": [{"pos": [0, 0]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The operation of an event can only be checked after the whole component list is read. Checking
// it while the Animator is being read would refuse this template, as "Fire" belongs to a component
// that comes later.
TEST_F(DataLoaderTest, AnimationEventMayNameAComponentListedAfterTheAnimator) {
    auto errors = loadTemplates(R"({"templates": [{"name": "Blinker", "components": [
        {"type": "Animator", "clips": {"pop": {"duration": 0.5, "events": [[0.5, "Fire"]]}}},
        {"type": "LoaderThing"}]}]})");
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// A clip with a `next` hands over to that clip where it ends, from where it left the object.
TEST_F(DataLoaderTest, AnimationClipHandsOverToItsNextClip) {
    // A key is a time followed by x, y and z, and the position is an offset from the object's own
    // place, here (1, 2, 0). The first clip moves x from 1 - 3 = -2 to 1, and the second moves y
    // from 2 to 3 and back.
    auto errors = loadTemplates(R"({"templates": [{"name": "Flyer", "pos": [1, 2, 0], "components": [
        {"type": "Animator", "play": "flyin", "clips": {
            "flyin": {"duration": 0.5, "next": "hover", "position": [[0, -3, 0, 0], [0.5, 0, 0, 0]]},
            "hover": {"duration": 1, "loop": true, "position": [[0, 0, 0, 0], [0.5, 0, 1, 0], [1, 0, 0, 0]]}}}]}]})");
    ASSERT_TRUE(errors.empty()) << joined(errors);
    GameObject* o = w.instantiate("Flyer");
    ASSERT_NE(o, nullptr);
    auto* a = o->get<Animator>();
    // The "play" key starts the clip on the new instance, before any frame has run.
    EXPECT_EQ(a->playing(), "flyin");
    // Thirty frames of 1/60 s are 0.5 s, exactly the length of "flyin". The next clip must already
    // be playing in the frame that reaches the end, with x at 1 + 0 = 1.
    for (int i = 0; i < 30; ++i) w.frame(1.0 / 60);
    EXPECT_EQ(a->playing(), "hover");
    EXPECT_NEAR(o->localPosition.x, 1, 1e-5);
    // Another 0.5 s brings "hover" to its middle key, where the offset is 1 and y is 2 + 1 = 3. A
    // hand-over that lost or gained time, or that took a wrong starting place, would miss this
    // value.
    for (int i = 0; i < 30; ++i) w.frame(1.0 / 60);
    EXPECT_NEAR(o->localPosition.y, 3, 1e-4);
}

TEST_F(DataLoaderTest, SyntaxErrorGivesLineAndColumn) {
    for (bool scene : {false, true}) {
        std::string text = scene ? "{\"scene\": \"S\", \"index\": 1,\n \"objects\": [\n  {\"name\": \"A\",}\n]}"
                                 : "{\"templates\": [\n  {\"name\": \"A\",}\n]}";
        auto errors = scene ? loadScene(text, "scenes/odd.json") : loadTemplates(text, "templates/odd.json");
        ASSERT_EQ(errors.size(), 1u) << joined(errors);
        EXPECT_NE(
            errors[0].find(scene ? "scenes/odd.json: line 3, column 16" : "templates/odd.json: line 2, column 16"),
            std::string::npos)
            << errors[0];
    }
}

// A number beyond a double is a JSON error too, with its place (the parser throws another kind for it).
TEST_F(DataLoaderTest, NumberTooLargeForJsonIsRefusedWithItsPlace) {
    // 1e3200 is far above the largest double, about 1.8e308. On the second line the number starts
    // at character 25, right after the bracket that opens the list, so the place reported is the
    // number's start.
    auto errors = loadTemplates("{\"templates\": [\n{\"name\": \"Bad\", \"pos\": [1e3200, 0]}]}", "templates/big.json");
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find("templates/big.json: line 2, column 25: not valid JSON"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("1e3200"), std::string::npos) << errors[0];
}

// Children nest by recursion; a file nested this deep is refused before it is walked.
TEST_F(DataLoaderTest, DeeplyNestedChildrenAreRefusedNotCrashed) {
    // Every level opens a brace and a bracket, about 40000 in all. The closing parts match them,
    // so the text is valid JSON and its depth is the only reason to refuse it. Walking it by
    // recursion could use up the stack, which would end the whole test program instead of failing
    // one test.
    const int depth = 20000;
    std::string text = R"({"templates": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    auto errors = loadTemplates(text, "templates/deep.json");
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].find("templates/deep.json: line 1, column "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("nested more than"), std::string::npos) << errors[0];
    EXPECT_EQ(w.findTemplate("N"), nullptr);
}

TEST_F(DataLoaderTest, BracketsInsideTextsDoNotCountAsNesting) {
    // The depth is judged from the text before it is walked, so that count has to skip quoted
    // strings. Counting these 500 unclosed brackets would refuse a harmless label.
    std::string brackets(500, '[');
    auto errors = loadTemplates(R"({"templates": [{"name": "T", "label": {"text": ")" + brackets + R"("}}]})");
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

// Bindings and object fields of templates name objects that some scene or template has.
TEST_F(DataLoaderTest, LoadAllChecksObjectsNamedAcrossFiles) {
    // The raw string needs its own delimiter: "Shell(Clone)" contains a closing parenthesis
    // followed by a quote, which would end a plain raw string there.
    std::ofstream(root / "data" / "templates" / "a.json") << R"json({"templates": [
        {"name": "Button", "onClick": [{"op": "Fire", "target": "Ghost"}, {"op": "Fire", "target": "Gun"},
                                       {"op": "Fire", "target": "Shell(Clone)"}]},
        {"name": "Aimer", "components": [{"type": "LoaderThing", "target": "Nobody"}]},
        {"name": "Pointer", "components": [{"type": "LoaderThing", "target": "Gun"}]},
        {"name": "Shell", "components": [{"type": "LoaderThing"}]}]})json";
    std::ofstream(root / "data" / "scenes" / "s.json") << R"({"scene": "S", "index": 0, "objects": [
        {"name": "Gun", "components": [{"type": "LoaderThing"}]},
        {"name": "Trigger", "onPress": [{"op": "Fire", "target": "Phantom"}, {"op": "Fire", "target": "Kid"}]}]})";
    std::ofstream(root / "data" / "scenes" / "t.json") << R"({"scene": "T", "index": 1, "objects": [
        {"name": "Holder", "children": [{"name": "Kid", "components": [{"type": "LoaderThing"}]}]}]})";
    auto errors = loader->loadAll();
    EXPECT_TRUE(someErrorHasAll(errors, {"data/templates/a.json", "object \"Button\"", "onClick", "\"Ghost\""}))
        << joined(errors);
    EXPECT_TRUE(someErrorHasAll(errors, {"data/templates/a.json", "object \"Aimer\"", "target", "\"Nobody\""}))
        << joined(errors);
    EXPECT_TRUE(someErrorHasAll(errors, {"data/scenes/s.json", "object \"Trigger\"", "onPress", "\"Phantom\""}))
        << joined(errors);
    // Only "Ghost", "Nobody" and "Phantom" exist nowhere. "Gun" is in a scene but named from a
    // template, "Kid" is a child in the other scene, and "Shell(Clone)" is the name an instance of
    // the template "Shell" would have. These can only be judged after all files are read, and a
    // fourth message would mean one of them was wrongly refused.
    EXPECT_EQ(errors.size(), 3u) << "objects of another scene, and instances of a template, are known"
                                 << joined(errors);
}

// A binding on another object names an operation that an object of that name has.
TEST_F(DataLoaderTest, LoadAllChecksThatABindingsTargetHasTheOperation) {
    // Here the targets exist, so only the operation is in question. "Plain" has no components and
    // must be refused, while "Shell(Clone)" gets the operation from its template.
    std::ofstream(root / "data" / "templates" / "a.json") << R"json({"templates": [
        {"name": "Shell", "components": [{"type": "LoaderThing"}]},
        {"name": "Panel", "onClick": [{"op": "Fire", "target": "Shell(Clone)"}, {"op": "Fire", "target": "Plain"}]}]})json";
    std::ofstream(root / "data" / "scenes" / "s.json") << R"({"scene": "S", "index": 0, "objects": [
        {"name": "Plain"},
        {"name": "Gun", "components": [{"type": "LoaderThing"}]},
        {"name": "Trigger", "onPress": [{"op": "Fire", "target": "Gun", "component": "LoaderThing"},
                                        {"op": "Fire", "target": "Plain", "component": "LoaderThing"}]}]})";
    auto errors = loader->loadAll();
    EXPECT_TRUE(
        someErrorHasAll(errors, {"data/templates/a.json", "object \"Panel\"", "onClick",
                                 "operation \"Fire\" on object \"Plain\": no component of it has that operation"}))
        << joined(errors);
    // The binding names a component, so the message says that this component is missing, unlike
    // the one above, where any component with the operation would have done.
    EXPECT_TRUE(someErrorHasAll(errors, {"data/scenes/s.json", "object \"Trigger\"", "onPress",
                                         "operation \"Fire\" on object \"Plain\": it has no component LoaderThing"}))
        << joined(errors);
    // The bindings on "Shell(Clone)" and "Gun" are good and must add no message.
    EXPECT_EQ(errors.size(), 2u) << joined(errors);
}

TEST_F(DataLoaderTest, LoadAllReadsEveryPicture) {
    std::ofstream(root / "data" / "templates" / "a.json")
        << R"({"templates": [{"name": "A", "sprite": {"picture": "Dot"}}]})";
    std::ofstream(root / "data" / "scenes" / "s.json") << R"({"scene": "S", "index": 0, "objects": []})";
    // No template or scene names this picture or the next, so they are found only if the whole
    // folder is read. The first is not SVG at all; the second starts correctly and stops in the
    // middle of an attribute, like a file only partly written.
    std::ofstream(root / "pictures" / "Broken.svg") << "not an svg <";
    std::ofstream(root / "pictures" / "Cut.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" he";
    auto errors = loader->loadAll();
    EXPECT_TRUE(someErrorHasAll(errors, {(root / "pictures" / "Broken.svg").string(), "not a readable SVG"}))
        << joined(errors);
    EXPECT_TRUE(someErrorHasAll(errors, {(root / "pictures" / "Cut.svg").string(), "not a readable SVG"}))
        << joined(errors);
    EXPECT_FALSE(someErrorHasAll(errors, {"Dot.svg"})) << joined(errors);
}

// The page leaves the picture files to a check it runs a file a frame.
TEST_F(DataLoaderTest, PicturesCheckedLaterAreCheckedAFileAtATime) {
    std::ofstream(root / "data" / "templates" / "a.json")
        << R"({"templates": [{"name": "A", "sprite": {"picture": "Dot"}}]})";
    std::ofstream(root / "data" / "scenes" / "s.json") << R"({"scene": "S", "index": 0, "objects": []})";
    std::ofstream(root / "pictures" / "Broken.svg") << "not an svg <";
    std::ofstream(root / "pictures" / "notes.txt") << "not a picture";
    auto errors = loader->loadAll(DataLoader::PictureFiles::CheckLater);
    EXPECT_TRUE(errors.empty()) << joined(errors);
    PictureCheck check(root / "pictures");
    std::vector<std::string> found;
    while (!check.done()) found.push_back(check.checkNext());
    ASSERT_EQ(found.size(), 2u) << "Broken.svg and Dot.svg, in name order, not the text file";
    EXPECT_TRUE(someErrorHasAll({found[0]}, {(root / "pictures" / "Broken.svg").string(), "not a readable SVG"}))
        << found[0];
    EXPECT_EQ(found[1], "") << "Dot.svg reads";
    EXPECT_EQ(check.checkNext(), "") << "nothing left";
}

// Template fields inside templates point at templates too; they are checked once all are loaded.
TEST_F(DataLoaderTest, LoadAllChecksTemplateReferencesBetweenTemplates) {
    // "Ghost" is defined nowhere, while "Shell" is in the other file. Checking the references file
    // by file could refuse "Cannon" merely because of the order in which the files are read.
    std::ofstream(root / "data" / "templates" / "a.json")
        << R"({"templates": [{"name": "Gun", "components": [{"type": "LoaderThing", "spawn": "Ghost"}]},
                             {"name": "Cannon", "components": [{"type": "LoaderThing", "spawn": "Shell"}]}]})";
    std::ofstream(root / "data" / "templates" / "b.json") << R"({"templates": [{"name": "Shell"}]})";
    // An empty scene is enough to keep the scenes folder from being reported as having no data
    // files.
    std::ofstream(root / "data" / "scenes" / "s.json") << R"({"scene": "S", "index": 0, "objects": []})";
    auto errors = loader->loadAll();
    EXPECT_TRUE(someErrorHasAll(errors, {"a.json", "object \"Gun\"", "spawn", "Ghost"})) << joined(errors);
    EXPECT_FALSE(someErrorHasAll(errors, {"Shell"})) << "a template defined in a later file is known" << joined(errors);
}

TEST_F(DataLoaderTest, LoadAllReportsEmptyFolders) {
    // SetUp creates both folders but puts no files in them. The first empty folder must not end
    // the load, since the second is to be reported by the same call.
    auto errors = loader->loadAll();
    EXPECT_TRUE(someErrorHasAll(errors, {"templates", "no data files"})) << joined(errors);
    EXPECT_TRUE(someErrorHasAll(errors, {"scenes", "no data files"})) << joined(errors);
}

}  // namespace

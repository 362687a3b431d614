// The title scene on screens of every shape: a screen is tall at a height of
// 1.9 times its width or more (1080x2052 is exactly 1.9 in single precision),
// and two rules of the title menu ask for more than 1.9. Each case runs every
// tall-screen rule of the title scene and checks it applies exactly where it
// should; elsewhere the data's own layout stays.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GameHost.h"
#include "menus/ScreenSizeTitle.h"
#include "platform/Component.h"

namespace {

// A screen shape with the answers expected of the two thresholds. They differ only at exactly 1.9,
// where tall holds and strict does not.
struct Shape {
    int w, h;
    bool tall;    // 1.9 or more
    bool strict;  // more than 1.9
};

// 2040 / 1080 is about 1.889 and stays below both thresholds, 2052 / 1080 is the boundary itself,
// and 2160 / 1080 = 2 passes both. The last shape is wider than high.
const Shape Shapes[] = {
    {1080, 1920, false, false}, {1080, 2040, false, false}, {1080, 2052, true, false},
    {1080, 2160, true, true},   {1080, 2280, true, true},   {1920, 1080, false, false},
};

// Where a rule puts an object. The position is compared in each case, the scale only when one is
// given; an empty scale means it is not checked, not that it must be unchanged.
struct Place {
    const char* name;
    Vec3 pos;
    std::optional<Vec3> scale;
};

// The title scene's fitting when the scene starts.
const Place AtStart[] = {
    {"SpaceShipsBtn", {0.08f, 0.05f, 0}, Vec3{0.85f, 0.85f, 1}},
    {"PowerupBtn", {0.07f, -0.54f, 0}, Vec3{0.85f, 0.85f, 1}},
    {"TrailsBtnTitle", {-0.403f, -1.628f, 0}, Vec3{0.5f, 0.56f, 1}},
    {"AboutBtn", {-0.232f, -2.088f, 0}, Vec3{0.47f, 0.55f, 1}},
    {"Start", {-0.3f, -0.82f, 0}, Vec3{0.6325788f, 0.532698f, 0}},
    {"BestTxt", {-1.08f, -1.05f, 0}, {}},
    {"PlanetsDestroyedTxt", {-0.774f, -1.276f, 0}, {}},
    {"Header title", {0.17f, -1.49f, 0}, Vec3{0.5f, 0.73f, 1}},
    {"BackBtnItems", {-5.53f, -5.198012f, 0.02734375f}, {}},
    {"BackBtnTrails", {-1.48f, -3.11f, 0.02734375f}, {}},
    {"TitleText", {-5.5f, 5.3f, 0.02734375f}, {}},
    {"BackBtnSkins", {-6.02f, -5.72f, 0}, Vec3{1, 0.75f, 1}},
    {"TrailsBtn", {-1.29f, -5.62f, 0}, Vec3{1, 0.77f, 1}},
};

// The rows of the ship upgrades page: only on screens of more than 1.9.
const Place ShipRows[] = {
    {"SpaceShip3", {0.7692351f, -4.21f, 0.3675441f}, Vec3{0.469469f, 0.44f, 1}},
    {"SpaceShip1", {0.7692351f, 2.51f, 0.3675441f}, Vec3{0.469469f, 0.44f, 1}},
    {"SpaceShips Text", {1.08f, 4.95f, -0.6324558f}, {}},
    {"ShipBackBtn", {3.08f, -6.41f, 0.3675441f}, {}},
    {"DefaultShip", {-1.69f, -6.41f, 0.2475541f}, {}},
};

// Checked both when the skins page opens and when the player returns to it from the trails page.
const Place SkinsTall[] = {
    {"SkinsTxt", {-3.26f, 5.83f, -0.02734375f}, {}},
    {"RemoveSkin", {-5.8f, 5.46f, -0.02734375f}, {}},
};

// Loads the title scene at the parameter's screen size, then compares live objects either with a
// rule's numbers or with the scene's stored data.
class TitleFit : public ::testing::TestWithParam<Shape> {
protected:
    // Built before SetUp runs, so the size comes from a static function. GetParam is already
    // usable at that point.
    GameHost host{options()};
    static HostOptions options() {
        HostOptions o;
        o.width = GetParam().w;
        o.height = GetParam().h;
        return o;
    }
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        // Set before the scene loads, so that code running at the scene's start already finds it.
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("title"));
    }
    GameObject* find(const std::string& name) { return host.world().find(name); }
    // The object as the scene data has it.
    const GameObject* data(const std::string& name) {
        // Searches the stored scene instead of the running world, so the expected values are not
        // touched by the rules under test. Returns null if no tree holds the name.
        for (auto& o : host.world().sceneByName("title")->objects)
            if (GameObject* found = o->findInTree(name)) return found;
        return nullptr;
    }
    // Invokes an operation of the title menu by name, then runs one frame so that its effects are
    // in place before the caller checks them. A failed ASSERT here leaves only this helper; the
    // test itself goes on.
    void run(const std::string& op) {
        GameObject* menu = find("TitleMenu");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(host.world().invoke(menu, op, "SpaceShipPress")) << op;
        host.frame();
    }
    static void expectNear(Vec3 a, Vec3 b, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, 1e-5) << what;
        EXPECT_NEAR(a.y, b.y, 1e-5) << what;
        EXPECT_NEAR(a.z, b.z, 1e-5) << what;
    }
    // Each object at its rule's place when `applies`, else where the data puts it.
    void expectPlaces(const Place* begin, const Place* end, bool applies) {
        for (const Place* p = begin; p != end; ++p) {
            GameObject* o = find(p->name);
            const GameObject* d = data(p->name);
            // Looked up even when the rule applies, so a name missing from the scene data fails on
            // each shape.
            ASSERT_NE(o, nullptr) << p->name;
            ASSERT_NE(d, nullptr) << p->name;
            expectNear(o->localPosition, applies ? p->pos : d->localPosition, std::string(p->name) + " position");
            if (p->scale)
                expectNear(o->localScale, applies ? *p->scale : d->localScale, std::string(p->name) + " scale");
        }
    }
};

TEST_P(TitleFit, SceneStartFitsTheTitlePageAndThePagesFixedParts) {
    const Shape s = GetParam();
    EXPECT_EQ(ScreenSizeTitle::shared().aspect, static_cast<float>(s.h) / static_cast<float>(s.w));
    expectPlaces(std::begin(AtStart), std::end(AtStart), s.tall);
    expectNear(find("SpaceShip Holder")->localScale, s.tall ? Vec3{0.9f, 0.9f, 1} : Vec3{1, 1, 1}, "ship page scale");
    GameObject* ship = find("AstronautDude(Clone)");
    ASSERT_NE(ship, nullptr);
    expectNear(ship->localScale, s.tall ? Vec3{2.52f, 2.7f, 1} : host.world().findTemplate("AstronautDude")->localScale,
               "flying ship scale");
}

TEST_P(TitleFit, ShipUpgradesPage) {
    const Shape s = GetParam();
    run("Spaceship");
    // The page itself moves at 1.9 or more while its rows need more than 1.9. At 1080x2052 the
    // page is therefore at -0.6 with its rows still where the data puts them.
    expectNear(find("SpaceShip Holder")->localPosition, {s.tall ? -0.6f : -0.7692351f, 0.2764519f, -0.3675441f},
               "ship page place");
    expectPlaces(std::begin(ShipRows), std::end(ShipRows), s.strict);
    // The middle row changes scale but not position. It is kept out of ShipRows because an entry
    // there would also demand a new position.
    expectNear(find("SpaceShip2")->localScale, s.strict ? Vec3{0.469469f, 0.44f, 1} : data("SpaceShip2")->localScale,
               "middle row scale");
    expectNear(find("SpaceShip2")->localPosition, data("SpaceShip2")->localPosition, "middle row place");
    expectNear(find("Default Checkmark")->localPosition,
               s.tall ? Vec3{-0.66f, -6.36f, 0.3675441f} : data("Default Checkmark")->localPosition,
               "check mark place");
    // The same on each shape: only the check mark's position depends on the screen.
    expectNear(find("Default Checkmark")->localScale, {0.64821f, 0.53073f, 0}, "check mark shown");
}

TEST_P(TitleFit, SkinsPageOnOpeningAndOnComingBackFromTheTrails) {
    const Shape s = GetParam();
    // One set of checks for both ways onto the page; the trace tells in a failure message which of
    // them it was.
    auto expectSkinsPage = [&](const std::string& when) {
        SCOPED_TRACE(when);
        expectPlaces(std::begin(SkinsTall), std::end(SkinsTall), s.tall);
        GameObject* page = find("SkinsHolder");
        expectNear(page->localPosition, {s.tall ? 3.06f : 3.78f, -0.2519877f, -1.027344f}, "skins page place");
        expectNear(page->localScale, s.tall ? Vec3{0.8f, 0.9f, 1} : Vec3{1, 1, 1}, "skins page scale");
    };
    run("Skins");
    expectSkinsPage("opened");
    run("Trails");
    // Confirms that the page really left, so the check after TrailsBack shows it being placed
    // again and not merely left alone.
    expectNear(find("SkinsHolder")->localPosition, {50, 0, 1}, "skins page away");
    run("TrailsBack");
    expectSkinsPage("back from the trails");
}

TEST_P(TitleFit, BrokenStartButtonTakesTheTallPlaceOnlyAboveOnePointNine) {
    const Shape s = GetParam();
    run("Break");
    // At exactly 1.9 the button keeps the data's place, although the whole Start button has
    // already moved under the looser rule.
    expectNear(find("Start Broken")->localPosition,
               s.strict ? Vec3{-0.3f, -0.82f, 0} : data("Start Broken")->localPosition, "broken button place");
    expectNear(find("Start Broken")->localScale, {0.6325788f, 0.532698f, 1}, "broken button shown");
}

TEST_P(TitleFit, StillShipsOnTallScreens) {
    const Shape s = GetParam();
    // What is expected for one equipped ship. Without a tallPos the ship stays at its template's
    // position even on a tall screen.
    struct Still {
        int equipped;
        const char* instance;
        Vec3 tallScale;
        std::optional<Vec3> tallPos;
    };
    const Still ships[] = {
        {0, "AstronautDudeFrozen", {2.62f, 2.42f, 1}, Vec3{1.03f, 1.3f, -1}},
        {1, "ShieldShipFrozen", {2.32f, 2.5f, 1}, {}},
        {2, "ExplodeShipFrozen", {2.52f, 2.7f, 1}, {}},
        {3, "GoldShipFrozen", {2.62f, 2.42f, 1}, Vec3{1.03f, 1.3f, -1}},
    };
    for (const Still& st : ships) {
        SCOPED_TRACE(st.instance);
        // Written before the presses, so the menu finds the new choice when it brings up the still
        // ship. The four ships are tried in one world, told apart by instance name.
        host.prefs().setInt("SpaceShipEquipped", st.equipped);
        run("Powerup");
        run("Back");
        GameObject* ship = find(std::string(st.instance) + "(Clone)");
        ASSERT_NE(ship, nullptr);
        const GameObject* t = host.world().findTemplate(st.instance);
        expectNear(ship->localScale, s.tall ? st.tallScale : t->localScale, "still ship scale");
        expectNear(ship->localPosition, s.tall && st.tallPos ? *st.tallPos : t->localPosition, "still ship place");
    }
}

// Names each case by its size, such as 1080x2052, using only letters and digits because GoogleTest
// does not accept other punctuation in names.
std::string shapeName(const ::testing::TestParamInfo<Shape>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleFit, ::testing::ValuesIn(Shapes), shapeName);

}  // namespace

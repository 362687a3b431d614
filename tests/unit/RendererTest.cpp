#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/FontFinder.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/SdlHandles.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// Channels run from 0 to 255 and are signed ints, so near() can subtract two of them without
// wrapping.
struct Rgb {
    int r, g, b;
};

// Compares channel by channel. The tolerance absorbs rounding in tinting and blending: half of 255
// is 127.5, so both 127 and 128 match an expected 128.
bool near(Rgb a, Rgb b, int tolerance = 4) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

constexpr Rgb Black{0, 0, 0}, Red{255, 0, 0}, Blue{0, 0, 255}, White{255, 255, 255};

// The rectangle fills the whole view box, so the sprite's box is covered to its edges and a probe
// near a border is as good as one in the middle. The fill text goes into the markup as it is
// given.
std::string squareSvg(const std::string& fill) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
           R"(<rect width="64" height="64" fill=")" +
           fill + R"("/></svg>)";
}

// A 200x400 world (31.25 pixels per unit, 3.2 units from the centre to the
// side), a folder of one-colour square pictures, and screenshots read back.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("tumbo-renderer-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("Red.svg", squareSvg("#ff0000"));
        write("Blue.svg", squareSvg("#0000ff"));
        write("White.svg", squareSvg("#ffffff"));
        world.setScreenSize(200, 400);
        world.makeCurrent();
    }
    void TearDown() override {
        if (ownPrefs) world.setPrefs(ownPrefs);
        fs::remove_all(dir);
    }

    // A store whose saves fail (a plain file stands where its folder should
    // be), in the world's place until the test ends.
    Prefs& useFailingStore() {
        write("blocker", "x");
        failing = std::make_unique<Prefs>(dir / "blocker" / "prefs.json");
        failing->setReporter([](const std::string&) {});
        EXPECT_EQ(failing->load(), "");
        failing->setInt("TumboCoins", 1);
        EXPECT_FALSE(failing->flush());
        ownPrefs = &world.prefs();
        world.setPrefs(failing.get());
        return *failing;
    }

    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a renderer reads it.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

    // The picture is named without its ".svg" ending, and the size is in world units for both
    // width and height. The prototype is a local that ends with the call; the returned pointer is
    // to the world's object, which tests may go on changing before they draw.
    GameObject* addSprite(const std::string& picture, Vec3 at, float size = 2, Color color = {},
                          GameObject* parent = nullptr) {
        GameObject proto;
        proto.name = picture;
        proto.sprite = Sprite{picture, size, size, color};
        return world.instantiate(proto, at, {}, parent);
    }

    GameObject* addLabel(const std::string& text, Vec3 at, TextAlign align = TextAlign::Center) {
        GameObject proto;
        proto.name = "Label";
        proto.label = Label{text, 1.0f, Color{}, align};
        return world.instantiate(proto, at);
    }

    // Renders the world to a PNG and loads it back; returns the renderer's message.
    std::string shoot() {
        std::string error = saveScreenshot(world, dir, dir / "shot.png");
        image.reset();
        SurfaceHandle loaded(IMG_Load((dir / "shot.png").c_str()));
        if (!loaded) {
            ADD_FAILURE() << "screenshot not readable: " << IMG_GetError();
            return error;
        }
        image.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        return error;
    }

    // The pitch is the length of a row in bytes and may include padding, so it is divided by 4 to
    // step in 32-bit pixels. The word 0xFFFF0000 gives {255, 0, 0}; alpha is dropped. A shot must
    // have been loaded, and x and y must lie inside it.
    Rgb pixel(int x, int y) const {
        Uint32 v = static_cast<const Uint32*>(image->pixels)[y * (image->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }

    // Fractions are cut off: x = 1.2 lands at 100 + 37.5 = 137.5 and reads column 137. World y
    // grows upwards while rows grow downwards, so y = 3 reads row 106. The screenshot must have
    // the world's screen size for the two to agree.
    Rgb at(Vec3 p) const {
        float x, y;
        world.worldToScreen(p, x, y);
        return pixel(static_cast<int>(x), static_cast<int>(y));
    }

    // The smallest pixel box holding every non-black pixel (nullopt: all black).
    struct Bounds {
        // Both ends are inclusive, so a width in pixels is maxX - minX + 1.
        int minX, minY, maxX, maxY;
    };
    std::optional<Bounds> litBounds() const {
        std::optional<Bounds> b;
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                Rgb c = pixel(x, y);
                // Faint edge pixels count as dark: a grey of 31 sums to 93 and is skipped, while
                // 32 sums to 96 and is kept.
                if (c.r + c.g + c.b < 96) continue;
                // The first lit pixel starts the box as a single point, which the lines below then
                // widen.
                if (!b) b = Bounds{x, y, x, y};
                b->minX = std::min(b->minX, x);
                b->maxX = std::max(b->maxX, x);
                b->minY = std::min(b->minY, y);
                b->maxY = std::max(b->maxY, y);
            }
        return b;
    }

    fs::path dir;
    World world;
    SurfaceHandle image;
    std::unique_ptr<Prefs> failing;
    Prefs* ownPrefs = nullptr;
};

bool haveFont() { return !findFont(false).empty(); }

// ---- depth

struct DepthCase {
    const char* name;
    // The smaller z is nearer to the viewer, so red at 1 and blue at 0 leaves blue on top.
    float redZ, blueZ;  // red is created first
    Rgb overlap;
};
// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes. The function has to stay in the same namespace as the type.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }

class RendererDepth : public RendererTest, public ::testing::WithParamInterface<DepthCase> {};

// The squares are 2 units wide, so red spans x from -1.5 to 0.5 and blue from -0.5 to 1.5. The
// probe at 0 lies in the overlap, and those at -1.2 and 1.2 lie where just one square reaches.
TEST_P(RendererDepth, NearerObjectCoversFartherOne) {
    const DepthCase& c = GetParam();
    addSprite("Red", {-0.5f, 0, c.redZ});
    addSprite("Blue", {0.5f, 0, c.blueZ});
    ASSERT_EQ(shoot(), "");
    EXPECT_TRUE(near(at({0, 0}), c.overlap)) << show(at({0, 0}));
    EXPECT_TRUE(near(at({-1.2f, 0}), Red)) << show(at({-1.2f, 0}));
    EXPECT_TRUE(near(at({1.2f, 0}), Blue)) << show(at({1.2f, 0}));
    EXPECT_TRUE(near(at({0, 3}), Black)) << "cleared to black";
}

// At equal depth the order of creation decides, and blue is made second. The case names become
// part of the test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RendererDepth,
                         ::testing::Values(DepthCase{"BlueNearer", 1, 0, Blue}, DepthCase{"RedNearer", 0, 1, Red},
                                           DepthCase{"SameDepthLaterOnTop", 2, 2, Blue}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what is not shown

struct HiddenCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they change comes in as arguments.
    void (*hide)(World& w, GameObject& parent, GameObject& blue);
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class RendererHidden : public RendererTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(RendererHidden, DrawsNothing) {
    GameObject proto;
    proto.name = "Holder";
    GameObject* holder = world.instantiate(proto, Vec3{0, 0});
    GameObject* blue = addSprite("Blue", {0, 0}, 2, {}, holder);
    addSprite("Red", {0, 3}, 1);  // stays visible, so the frame is not simply empty
    GetParam().hide(world, *holder, *blue);
    ASSERT_EQ(shoot(), "");
    EXPECT_TRUE(near(at({0, 0}), Black)) << show(at({0, 0}));
    EXPECT_TRUE(near(at({0, 3}), Red));
}

// Two cases change the blue sprite itself and three change its parent, to show that a hidden,
// inactive or destroyed parent takes its children out of the picture. The test runs no frame
// between destroy() and the screenshot, so the effect has to show without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererHidden,
    ::testing::Values(HiddenCase{"ScaleZero", [](World&, GameObject&, GameObject& b) { b.hide(); }},
                      HiddenCase{"ParentScaleZero", [](World&, GameObject& p, GameObject&) { p.hide(); }},
                      HiddenCase{"ParentInactive", [](World&, GameObject& p, GameObject&) { p.activeSelf = false; }},
                      HiddenCase{"ParentDestroyed", [](World& w, GameObject& p, GameObject&) { w.destroy(&p); }},
                      HiddenCase{"Transparent", [](World&, GameObject&, GameObject& b) { b.sprite->color.a = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- colour

struct TintCase {
    const char* name;
    const char* under;  // picture drawn behind, or nullptr
    Color tint;
    Rgb expected;
};
void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class RendererTint : public RendererTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(RendererTint, ColourModulatesThePicture) {
    const TintCase& c = GetParam();
    // Larger and farther away than the white square, so it surrounds it and shows through where
    // the tint is not opaque.
    if (c.under) addSprite(c.under, {0, 0, 1}, 3);
    addSprite("White", {0, 0, 0}, 2, c.tint);
    ASSERT_EQ(shoot(), "");
    EXPECT_TRUE(near(at({0, 0}), c.expected)) << show(at({0, 0}));
}

// White multiplied by a tint gives the tint itself: 0.25 * 255 = 63.75, expected as 64. At half
// alpha over red, the red channel stays 0.5 * 255 + 0.5 * 255 = 255, while green and blue get half
// of 255, about 128.
INSTANTIATE_TEST_SUITE_P(Cases, RendererTint,
                         ::testing::Values(TintCase{"Red", nullptr, {1, 0, 0, 1}, Red},
                                           TintCase{"Mixed", nullptr, {0.5f, 1, 0.25f, 1}, {128, 255, 64}},
                                           TintCase{"HalfAlphaOverBlack", nullptr, {1, 1, 1, 0.5f}, {128, 128, 128}},
                                           TintCase{"HalfAlphaOverRed", "Red", {1, 1, 1, 0.5f}, {255, 128, 128}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- marks over pictures

struct Probe {
    Vec3 at;
    Rgb colour;
};

// A red square 2 units wide marked by a white square half its size, changed
// the way objects change in play; probes are offsets from the square's centre.
struct MarkCase {
    const char* name;
    bool shown;
    Vec3 at;
    void (*change)(GameObject& o);
    std::vector<Probe> probes;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class RendererMark : public RendererTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(RendererMark, FollowsItsPicture) {
    const MarkCase& c = GetParam();
    PictureMarks marks;
    marks.byPicture["Red"] = PictureMark{"White", 0.5f};
    const bool shown = c.shown;
    marks.shown = [shown](const World&) { return shown; };
    world.setPictureMarks(std::move(marks));
    GameObject* o = addSprite("Red", c.at);
    c.change(*o);
    ASSERT_EQ(shoot(), "");
    for (const Probe& p : c.probes) {
        Vec3 where{c.at.x + p.at.x, c.at.y + p.at.y};
        EXPECT_TRUE(near(at(where), p.colour, 6)) << "at (" << p.at.x << ", " << p.at.y << "): " << show(at(where));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererMark,
    ::testing::Values(MarkCase{"Off", false, {0, 0}, [](GameObject&) {}, {{{0, 0}, Red}, {{0.8f, 0}, Red}}},
                      MarkCase{"Moved",
                               true,
                               {1, 2},
                               [](GameObject&) {},
                               {{{0, 0}, White}, {{0.4f, -0.4f}, White}, {{0.7f, 0}, Red}, {{-1.3f, 0}, Black}}},
                      MarkCase{"Scaled",
                               true,
                               {0, 0},
                               [](GameObject& o) {
                                   o.localScale = {2, 2, 1};
                               },
                               {{{0.9f, 0.9f}, White}, {{1.2f, 0}, Red}}},
                      MarkCase{"Turned",
                               true,
                               {0, 0},
                               [](GameObject& o) { o.localRotation = 45; },
                               {{{0.58f, 0}, White}, {{0.42f, 0.42f}, Red}}},
                      MarkCase{"FadedWithIt",
                               true,
                               {0, 0},
                               [](GameObject& o) { o.sprite->color.a = 0.5f; },
                               {{{0, 0}, {191, 128, 128}}, {{0.8f, 0}, {128, 0, 0}}}},
                      MarkCase{"HiddenWithIt", true, {0, 0}, [](GameObject& o) { o.hide(); }, {{{0, 0}, Black}}},
                      MarkCase{"NotOnAPartFilledGauge",
                               true,
                               {0, 0},
                               [](GameObject& o) {
                                   o.sprite->fillMethod = FillMethod::Vertical;
                                   o.sprite->fillAmount = 0.9f;
                               },
                               {{{0, 0}, Red}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- fill, rotation and mirroring

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    // In degrees; positive turns are counter-clockwise.
    float rotation;
    Vec3 scale;
    std::vector<Probe> probes;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// The Quarters picture is red, green / blue, white (top row first); drawn
// 4×4 at the origin, its quadrant centres are one unit off each axis.
constexpr Rgb Green{0, 255, 0};
constexpr Vec3 TL{-1, 1}, TR{1, 1}, BL{-1, -1}, BR{1, -1};

// Takes the colours in reading order, top row first, so each expected result in the table is laid
// out like the picture.
std::vector<Probe> quadrants(Rgb tl, Rgb tr, Rgb bl, Rgb br) { return {{TL, tl}, {TR, tr}, {BL, bl}, {BR, br}}; }

class RendererFill : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RendererFill, ShowsOnlyItsPart) {
    const FillCase& c = GetParam();
    write(
        "Quarters.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
        R"(<rect width="32" height="32" fill="#f00"/><rect x="32" width="32" height="32" fill="#0f0"/>)"
        R"(<rect y="32" width="32" height="32" fill="#00f"/><rect x="32" y="32" width="32" height="32" fill="#fff"/></svg>)");
    GameObject* o = addSprite("Quarters", {0, 0}, 4);
    // Fill, rotation and scale are set on the placed object, and the single shot below sees them
    // all together.
    o->sprite->fillMethod = c.method;
    o->sprite->fillAmount = c.amount;
    o->localRotation = c.rotation;
    o->localScale = c.scale;
    ASSERT_EQ(shoot(), "");
    for (const Probe& p : c.probes) {
        Rgb got = at(p.at);
        EXPECT_TRUE(near(got, p.colour)) << "at (" << p.at.x << "," << p.at.y << ") expected " << show(p.colour)
                                         << ", got " << show(got);
    }
}

// Marks a quadrant where nothing may be drawn. The picture itself has no black, so black there can
// only be the cleared background.
constexpr Rgb _ = Black;

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererFill,
    ::testing::Values(
        FillCase{"WholeIsUpright", FillMethod::None, 1, 0, {1, 1, 1}, quadrants(Red, Green, Blue, White)},
        FillCase{"NoneIgnoresAmount", FillMethod::None, 0.3f, 0, {1, 1, 1}, quadrants(Red, Green, Blue, White)},
        FillCase{"HorizontalHalfIsLeft", FillMethod::Horizontal, 0.5f, 0, {1, 1, 1}, quadrants(Red, _, Blue, _)},
        FillCase{"VerticalHalfIsBottom", FillMethod::Vertical, 0.5f, 0, {1, 1, 1}, quadrants(_, _, Blue, White)},
        FillCase{"RadialQuarterIsTopRight", FillMethod::Radial, 0.25f, 0, {1, 1, 1}, quadrants(_, Green, _, _)},
        FillCase{"RadialHalfIsRight", FillMethod::Radial, 0.5f, 0, {1, 1, 1}, quadrants(_, Green, _, White)},
        FillCase{"RadialThreeQuarters", FillMethod::Radial, 0.75f, 0, {1, 1, 1}, quadrants(_, Green, Blue, White)},
        FillCase{"RadialEighthStartsAtTwelve",
                 FillMethod::Radial,
                 0.125f,
                 0,
                 {1, 1, 1},
                 {{{0.5f, 1.5f}, Green}, {{-0.5f, 1.5f}, _}, {{1.5f, 0.5f}, _}}},
        FillCase{"RadialFull", FillMethod::Radial, 1, 0, {1, 1, 1}, quadrants(Red, Green, Blue, White)},
        FillCase{"RadialEmpty", FillMethod::Radial, 0, 0, {1, 1, 1}, quadrants(_, _, _, _)},
        FillCase{"HorizontalEmpty", FillMethod::Horizontal, 0, 0, {1, 1, 1}, quadrants(_, _, _, _)},
        FillCase{"RotationIsCounterClockwise", FillMethod::None, 1, 90, {1, 1, 1}, quadrants(Green, White, Red, Blue)},
        FillCase{"FillTurnsWithThePicture", FillMethod::Radial, 0.25f, 90, {1, 1, 1}, quadrants(Green, _, _, _)},
        FillCase{"HalfTurn", FillMethod::Vertical, 0.5f, 180, {1, 1, 1}, quadrants(White, Blue, _, _)},
        FillCase{"NegativeScaleMirrors", FillMethod::Horizontal, 0.5f, 0, {-1, 1, 1}, quadrants(_, Red, _, Blue)},
        FillCase{"ScaleSizesTheQuad",
                 FillMethod::None,
                 1,
                 0,
                 {0.5f, 0.5f, 1},
                 {{{-0.5f, 0.5f}, Red}, {{0.5f, -0.5f}, White}, {{-1.5f, 1.5f}, _}, {{1.5f, -1.5f}, _}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- labels

struct AlignCase {
    const char* name;
    TextAlign align;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class RendererLabel : public RendererTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RendererLabel, SitsWhereItsAlignmentSays) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    addLabel("HH", {0, 0}, GetParam().align);
    ASSERT_EQ(shoot(), "");
    auto b = litBounds();
    ASSERT_TRUE(b) << "label drew nothing";
    // Capital letters about 1 unit (31 px) tall, centred on the position (200 px down).
    EXPECT_NEAR(b->maxY - b->minY + 1, 31.25, 4);
    // Dividing by 2.0 keeps the half pixel that an integer division would lose.
    EXPECT_NEAR((b->minY + b->maxY) / 2.0, 200, 4);
    switch (GetParam().align) {
        case TextAlign::Center:
            EXPECT_NEAR((b->minX + b->maxX) / 2.0, 100, 3);
            break;
        case TextAlign::Left:
            // Left alignment starts the text at the position and runs to the right, so its left
            // edge is near column 100. The allowance is wider than for centring because a letter
            // has some blank space at its side.
            EXPECT_NEAR(b->minX, 100, 6);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(b->maxX, 100, 6);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererLabel,
                         ::testing::Values(AlignCase{"Center", TextAlign::Center}, AlignCase{"Left", TextAlign::Left},
                                           AlignCase{"Right", TextAlign::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen wider than 9:16 shows the world in a centred 9:16 band with black
// beside it, whatever is drawn there; a portrait screen is drawn edge to edge.
TEST_F(RendererTest, WideScreensAreLetterboxedToTheMiddle) {
    addSprite("Red", {0, 0, 0}, 100);
    ASSERT_EQ(shoot(), "");
    EXPECT_TRUE(near(pixel(1, 200), Red)) << show(pixel(1, 200));
    EXPECT_TRUE(near(pixel(198, 200), Red)) << show(pixel(198, 200));

    world.setScreenSize(400, 200);  // 2:1 across: a band 113 pixels wide, from 143
    ASSERT_EQ(shoot(), "");
    for (int x : {1, 140, 259, 398}) EXPECT_TRUE(near(pixel(x, 100), Black)) << "x " << x << " " << show(pixel(x, 100));
    for (int x : {145, 200, 254}) EXPECT_TRUE(near(pixel(x, 100), Red)) << "x " << x << " " << show(pixel(x, 100));
}

TEST_F(RendererTest, LabelLinesStackDownwards) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    addLabel("H\nH", {0, 0});
    ASSERT_EQ(shoot(), "");
    auto b = litBounds();
    ASSERT_TRUE(b);
    // One capital is about 31 pixels tall, so more than twice that needs two lines with a gap
    // between them. The next check shows that the block as a whole stays centred on the position.
    EXPECT_GT(b->maxY - b->minY, 2 * 31);
    EXPECT_NEAR((b->minY + b->maxY) / 2.0, 200, 6);
}

TEST_F(RendererTest, LabelIsDrawnOverItsOwnSprite) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    // At 4 units the square covers pixels 37 to 162 across and 137 to 262 down. The area counted
    // below lies wholly inside it, so green there can only come from the label.
    GameObject* o = addSprite("Red", {0, 0}, 4);
    o->label = Label{"HHH", 1.5f, Color{0, 1, 0, 1}};
    ASSERT_EQ(shoot(), "");
    int green = 0;
    for (int y = 150; y < 250; ++y)
        for (int x = 50; x < 150; ++x)
            if (near(pixel(x, y), {0, 255, 0}, 40)) ++green;
    EXPECT_GT(green, 50);
}

// ---- particles

TEST_F(RendererTest, ParticlesDrawTheirPictureAtTheirStartSizeAndColour) {
    GameObject proto;
    proto.name = "Burst";
    auto particles = std::make_unique<Particles>();
    particles->picture = "White";
    particles->burst = 3;
    particles->speedMin = particles->speedMax = 0;  // stay where they are made
    particles->sizeStart = 1;
    particles->colorStart = {0, 1, 0, 1};
    // The fields are filled in first, because the pointer is empty once the component has moved
    // into the prototype.
    proto.addComponent(std::move(particles));
    world.instantiate(proto, Vec3{1, 1});
    ASSERT_EQ(shoot(), "");
    EXPECT_TRUE(near(at({1, 1}), {0, 255, 0})) << show(at({1, 1}));
    // A square 1 unit wide reaches at most about 0.71 units from its centre at any angle, so a
    // point 1 unit above must stay dark.
    EXPECT_TRUE(near(at({1, 2}), Black)) << "a particle is sizeStart wide, even when turned";
}

// ---- bad pictures

struct BadPictureCase {
    const char* name;
    const char* picture;
    const char* fileText;  // nullptr: no file
    // A part of the expected message, not all of it; the full path of the file must appear in it
    // as well.
    const char* message;
};
void PrintTo(const BadPictureCase& c, std::ostream* os) { *os << c.name; }

class RendererBadPicture : public RendererTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(RendererBadPicture, DrawsNothingAndSaysWhy) {
    const BadPictureCase& c = GetParam();
    if (c.fileText) write(std::string(c.picture) + ".svg", c.fileText);
    addSprite(c.picture, {0, 0});
    addSprite("Red", {0, 3}, 1);
    std::string error = shoot();
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_NE(error.find((dir / (std::string(c.picture) + ".svg")).string()), std::string::npos) << error;
    EXPECT_TRUE(near(at({0, 0}), Black));
    EXPECT_TRUE(near(at({0, 3}), Red)) << "the rest of the frame is still drawn";
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererBadPicture,
                         ::testing::Values(BadPictureCase{"Missing", "Nowhere", nullptr, "not found"},
                                           BadPictureCase{"Damaged", "Broken", "not an svg <", "not a readable SVG"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls saveScreenshot() directly, since shoot() writes to a fixed place and would record a
// failure when it found no image to load.
TEST_F(RendererTest, ScreenshotToAnUnwritablePlaceSaysWhere) {
    fs::path out = dir / "no-such-folder" / "shot.png";
    std::string error = saveScreenshot(world, dir, out);
    EXPECT_NE(error.find(out.string()), std::string::npos) << error;
}

// ---- the engine's notice

TEST_F(RendererTest, FailingSavesShowANoticeNearTheBottomUntilASaveSucceeds) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    addSprite("Red", {0, 3}, 1);
    auto lowerHalfLit = [this] {
        std::optional<Bounds> b;
        for (int y = image->h / 2; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                Rgb c = pixel(x, y);
                if (c.r + c.g + c.b < 96) continue;
                if (!b) b = Bounds{x, y, x, y};
                b->minX = std::min(b->minX, x);
                b->maxX = std::max(b->maxX, x);
                b->minY = std::min(b->minY, y);
                b->maxY = std::max(b->maxY, y);
            }
        return b;
    };
    ASSERT_EQ(shoot(), "");
    EXPECT_FALSE(lowerHalfLit()) << "no notice while saving works";

    Prefs& failing = useFailingStore();

    ASSERT_EQ(shoot(), "");
    auto notice = lowerHalfLit();
    ASSERT_TRUE(notice) << "the notice is drawn";
    EXPECT_GT(notice->minY, image->h * 3 / 4) << "near the bottom edge";
    EXPECT_LT(notice->maxY, image->h);
    EXPECT_LT(notice->maxY - notice->minY, image->h / 10) << "one small line";
    EXPECT_LE(std::abs((notice->minX + notice->maxX) - image->w), 8) << "centred";
    EXPECT_GT(notice->maxX - notice->minX, image->w / 3) << "the whole sentence, not a speck";
    EXPECT_TRUE(near(at({0, 3}), Red)) << "drawn over the scene, which stays";

    fs::remove(dir / "blocker");
    ASSERT_TRUE(failing.flush()) << failing.lastError();
    ASSERT_EQ(shoot(), "");
    EXPECT_FALSE(lowerHalfLit()) << "gone once a save succeeds";
}

// The notice moves up past the controls near the bottom edge (a page's Back
// and Default), so it never hides one; a picture that takes no press is drawn
// over as before.
TEST_F(RendererTest, TheNoticeKeepsClearOfControls) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    useFailingStore();
    // The notice's text is light yellow; nothing else here is.
    auto noticeRows = [this] {
        std::optional<Bounds> b;
        for (int y = 0; y < image->h; ++y)
            for (int x = 0; x < image->w; ++x) {
                Rgb c = pixel(x, y);
                if (c.r < 150 || c.g < 130 || c.b > c.g) continue;
                if (!b) b = Bounds{x, y, x, y};
                b->minY = std::min(b->minY, y);
                b->maxY = std::max(b->maxY, y);
            }
        return b;
    };
    // A red control across the notice's place near the bottom edge.
    GameObject* control = addSprite("Red", {0, -5.9f}, 1);
    control->trigger = Trigger{};
    control->onClick.push_back(Binding{"", "", "Press"});
    float top = 0, bottom = 0, x = 0;
    world.worldToScreen({0, -5.4f}, x, top);
    world.worldToScreen({0, -6.4f}, x, bottom);
    ASSERT_EQ(shoot(), "");
    auto notice = noticeRows();
    ASSERT_TRUE(notice) << "the notice is drawn";
    EXPECT_LT(notice->maxY, top) << "above the control";
    EXPECT_TRUE(near(at({0, -5.9f}), Red)) << "the control stays in sight";

    // Without a press of its own the picture is no control: the notice sits
    // near the bottom edge as before, over the picture.
    control->onClick.clear();
    ASSERT_EQ(shoot(), "");
    notice = noticeRows();
    ASSERT_TRUE(notice);
    EXPECT_GT(notice->minY, top) << "near the bottom edge";
    EXPECT_LT(notice->maxY, bottom);
    fs::remove(dir / "blocker");
}

// ---- caches

// Draws straight into an offscreen software renderer, frame after frame.
class RendererFrames : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 200, 400, 32, SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        renderer.emplace(sdl.get(), dir, findFont(false), findFont(true));
    }
    void TearDown() override {
        renderer.reset();
        sdl.reset();
        surface.reset();
        RendererTest::TearDown();
    }
    // Starts a scene of 2x2 sprites, each a picture at its scale (0: hidden).
    void startSceneOf(std::initializer_list<std::pair<const char*, float>> pictures) {
        SceneData scene;
        scene.name = "Start";
        for (auto [picture, scale] : pictures) {
            auto o = std::make_unique<GameObject>();
            o->name = picture;
            o->sprite = Sprite{picture, 2, 2, Color{}};
            o->localScale = {scale, scale, 1};
            scene.objects.push_back(std::move(o));
        }
        world.addScene(std::move(scene));
        world.loadSceneNow(0);
    }
    // Declared in the order they are made: each goes before what it draws into.
    SurfaceHandle surface;
    RendererHandle sdl;
    std::optional<Renderer> renderer;
};

TEST_F(RendererFrames, ScaleAnimationDoesNotGrowTheTextureCache) {
    GameObject* pulse = addSprite("White", {0, 0}, 2);
    addLabel("Title", {0, 3});
    // Scale between 0.5 and 1.5 (31 to 94 px), never repeating a size exactly.
    auto animate = [&](int frame) {
        // One cycle takes 37.3 frames, so the 40 frames of the first loop pass through the largest
        // size, and the later cycles hit slightly different scales.
        float s = 1 + 0.5f * std::sin(frame * 2 * 3.14159265f / 37.3f);
        pulse->localScale = {s, s, 1};
    };
    for (int f = 0; f < 40; ++f) {
        animate(f);
        renderer->draw(world);
    }
    size_t afterOneCycle = renderer->textureCount();
    for (int f = 40; f < 140; ++f) {
        animate(f);
        renderer->draw(world);
    }
    // A cache that kept a texture for each size would have grown over these 100 further frames.
    EXPECT_EQ(renderer->textureCount(), afterOneCycle);
    EXPECT_EQ(renderer->lastError(), "");
}

// A white ring on clear ground: not one colour, so drawn at its size.
const char* const RingSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
                            R"(<circle cx="32" cy="32" r="24" fill="none" stroke="#fff" stroke-width="8"/></svg>)";

TEST_F(RendererFrames, PictureIsRasterisedOnceAndALargerSizeReplacesTheSmaller) {
    write("Ring.svg", RingSvg);
    GameObject* o = addSprite("Ring", {0, 0}, 2);  // 62.5 px
    renderer->draw(world);
    o->localScale = {1.5f, 1.5f, 1};  // 94 px: too large for the first texture
    renderer->draw(world);
    o->localScale = {0.5f, 0.5f, 1};  // 31 px: the larger one is drawn smaller
    renderer->draw(world);
    o->localScale = {1.6f, 1.6f, 1};  // within a size step of the larger one: drawn as it is
    renderer->draw(world);
    EXPECT_EQ(renderer->textureCount(), 1u) << "one texture per picture";
    // The 62.5 pixel and 94 pixel draws each make a texture. The 31 pixel draw reuses the larger
    // one, and so does the last at 100 pixels, which is close enough to 94 to be stretched.
    EXPECT_EQ(renderer->total().rasterisations, 2);
    EXPECT_EQ(renderer->total().textureCreations, 2);

    // A texture made is never read from the file again.
    fs::remove(dir / "Ring.svg");
    // These sizes, about 62, 44 and 87 pixels, all fit the texture already held. An attempt to
    // read the removed file would leave a message in lastError().
    for (float s : {1.0f, 0.7f, 1.4f}) {
        o->localScale = {s, s, 1};
        renderer->draw(world);
    }
    EXPECT_EQ(renderer->lastError(), "");
}

// A scene's first frame makes only the pictures it shows, so it reaches the
// screen soonest; a hidden one is readied from the next frame on.
TEST_F(RendererFrames, TheScenesFirstFrameMakesOnlyWhatItShows) {
    write("Ring.svg", RingSvg);
    startSceneOf({std::pair{"Ring", 1.0f}, std::pair{"Blue", 0.0f}});
    renderer->draw(world);
    EXPECT_EQ(renderer->lastFrame().rasterisations, 1) << "the first frame makes the shown ring only";
    renderer->draw(world);
    EXPECT_EQ(renderer->lastFrame().rasterisations, 1) << "the next frame readies the hidden square";
    EXPECT_EQ(renderer->lastError(), "");
}

// The page's start makes the first frame's pictures a slice a pass, drawing
// nothing until they are all made.
TEST_F(RendererFrames, TheFirstFrameIsMadeASliceAtATimeBeforeItIsDrawn) {
    write("Ring.svg", RingSvg);
    startSceneOf({std::pair{"Ring", 1.0f}, std::pair{"Blue", 1.0f}, std::pair{"Red", 0.0f}});
    EXPECT_FALSE(renderer->readyFrame(world, 0)) << "no time to spare: one picture";
    EXPECT_EQ(renderer->lastFrame().rasterisations, 1);
    EXPECT_TRUE(renderer->readyFrame(world, 0)) << "the other shown one; the hidden one waits";
    EXPECT_EQ(renderer->lastFrame().rasterisations, 1);
    EXPECT_TRUE(renderer->readyFrame(world, 0));
    EXPECT_EQ(renderer->lastFrame().rasterisations, 0) << "nothing more for the first frame";
    renderer->draw(world);
    EXPECT_EQ(renderer->lastFrame().rasterisations, 0) << "the first frame draws what was made";
    EXPECT_EQ(renderer->total().rasterisations, 2);
    renderer->draw(world);
    EXPECT_EQ(renderer->lastFrame().rasterisations, 1) << "the next frame readies the hidden square";
    EXPECT_EQ(renderer->lastError(), "");
}

TEST_F(RendererFrames, PictureIsMadeAtTheShapeOfItsBoxAndOneColourAtATinySize) {
    write("Ring.svg", RingSvg);
    GameObject* wide = addSprite("Ring", {0, 0}, 2);
    // The box is now 125 by 62.5 pixels although the picture is square, so the texture must follow
    // the box and not the picture's own proportions.
    wide->sprite->width = 4;        // 4 x 2 units
    addSprite("White", {0, 3}, 6);  // of one colour
    renderer->draw(world);
    // Made at the size of its box, give or take the few pixels of rounding up:
    // every pixel more is memory spent on nothing.
    const float boxW = 4 * world.pixelsPerUnit(), boxH = 2 * world.pixelsPerUnit();
    auto [w, h] = renderer->textureSize("Ring");
    EXPECT_GE(w, boxW);
    EXPECT_LE(w, boxW + 4);
    EXPECT_GE(h, boxH);
    EXPECT_LE(h, boxH + 4);
    // The box is about 187 pixels wide, but a single colour needs no detail, so a tiny texture is
    // stretched over it.
    EXPECT_EQ(renderer->textureSize("White"), std::make_pair(16, 16));
    ASSERT_EQ(shoot(), "");
    // The square spans x from -3 to 3 and y from 0 to 6, so this point is 0.2 units, about 6
    // pixels, from its corner. Stretching the small texture must not fade the edges.
    EXPECT_TRUE(near(at({2.8f, 5.8f, 0}), White)) << "the one-colour picture still fills its box to the corner";
}

TEST_F(RendererFrames, ChangingTextDropsOldTextures) {
    if (!haveFont()) GTEST_SKIP() << "no font installed";
    GameObject* score = addLabel("0", {0, 0});
    // Every frame shows a text not seen before, so a cache that dropped nothing would end with 400
    // textures.
    for (int f = 0; f < 400; ++f) {
        score->label->text = std::to_string(f);
        renderer->draw(world);
    }
    // Without this the upper limit would also hold if no text had been drawn at all.
    EXPECT_GT(renderer->textureCount(), 0u);
    EXPECT_LE(renderer->textureCount(), 122u) << "text unused for 120 frames is dropped";
}

}  // namespace

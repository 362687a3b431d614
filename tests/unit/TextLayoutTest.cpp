// Labels laid out glyph by glyph land where SDL_ttf puts them when it draws
// the whole text: the same box for one line, the same box and line placement
// for several, at many sizes; drawn from the glyph atlas they give SDL_ttf's
// very pixels.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FontFinder.h"
#include "platform/FontSet.h"
#include "platform/GlyphAtlas.h"
#include "platform/SdlHandles.h"
#include "platform/TextLayout.h"

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        }
        regular = findFont(false);
        bold = findFont(true);
        if (regular.empty()) GTEST_SKIP() << "no font installed";
        fonts.open(regular, bold);
        ASSERT_TRUE(fonts.ok()) << fonts.error();
        ttf.reset(TTF_OpenFont(regular.c_str(), 16));
        ttfBold.reset(TTF_OpenFont(bold.c_str(), 16));
        ASSERT_NE(ttf, nullptr);
        ASSERT_NE(ttfBold, nullptr);
    }
    // SDL_ttf's own surface for the text, as labels were drawn before the atlas.
    SurfaceHandle whole(const std::string& text, int px, bool isBold, TextAlign align) {
        TTF_Font* f = isBold ? ttfBold.get() : ttf.get();
        TTF_SetFontSize(f, px);
        SDL_Color white{255, 255, 255, 255};
        if (text.find('\n') == std::string::npos) return SurfaceHandle(TTF_RenderUTF8_Blended(f, text.c_str(), white));
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        return SurfaceHandle(TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0));
    }

    std::string regular, bold;
    FontSet fonts;
    FontHandle ttf;
    FontHandle ttfBold;
};

// Pairs a kerning font pulls together (AV, To, Ty., "W), letters a shaper
// could join (fi, ffl), digits of counters, punctuation, a leading space and
// characters outside ASCII.
const std::vector<std::string> OneLine{
    "Tumbo",
    "AVATAR",
    "Yo! WAVE",
    "To Ty. P, Wo",
    "Score: 12,345",
    "+150",
    "x20",
    "1111",
    "- 500",
    "fi fl ff ffi ffl",
    "Switch it off here to fly without it.",
    "\"Quote\" 7/10",
    " Free Gold!",
    "Best: 9876",
    "0  Coins",
    "A shield saves your ship from one hit",
    "Caf\xC3\xA9 \xE2\x80\x94 \xC3\x97"
    "2",
};

TEST_F(TextLayoutTest, OneLineHasTheBoxSdlTtfDrawsItIn) {
    for (int px : {8, 11, 16, 23, 37, 52, 75, 110, 196, 300, 512})
        for (bool isBold : {false, true})
            for (const std::string& text : OneLine) {
                TTF_Font* f = isBold ? ttfBold.get() : ttf.get();
                TTF_SetFontSize(f, px);
                int w = 0, h = 0;
                ASSERT_EQ(TTF_SizeUTF8(f, text.c_str(), &w, &h), 0);
                TextLayout l = layoutText(fonts, text, px, isBold, TextAlign::Center);
                EXPECT_EQ(l.w, w) << '"' << text << "\" at " << px << (isBold ? " bold" : "");
                EXPECT_EQ(l.h, h) << '"' << text << "\" at " << px << (isBold ? " bold" : "");
            }
}

// Several lines: the box of SDL_ttf's wrapped surface, each line aligned in it.
TEST_F(TextLayoutTest, LinesShareTheBoxAndTheAlignment) {
    const std::vector<std::string> texts{
        "Breaks every planet on the screen at once;\nthey all count for your missions.",
        "Drag the block halves together\nand keep the aliens away!",
        "one\n\nthree lines, one empty",
        "ends with a break\n",
    };
    for (int px : {12, 29, 64})
        for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
            for (const std::string& text : texts) {
                SurfaceHandle s = whole(text, px, false, align);
                ASSERT_NE(s, nullptr) << TTF_GetError();
                TextLayout l = layoutText(fonts, text, px, false, align);
                EXPECT_EQ(l.w, s->w) << '"' << text << "\" at " << px;
                EXPECT_EQ(l.h, s->h) << '"' << text << "\" at " << px;
            }
    // The first glyph of each line sits where the alignment puts it.
    TextLayout left = layoutText(fonts, "ab\nlonger line", 20, false, TextAlign::Left);
    TextLayout right = layoutText(fonts, "ab\nlonger line", 20, false, TextAlign::Right);
    TextLayout centre = layoutText(fonts, "ab\nlonger line", 20, false, TextAlign::Center);
    ASSERT_EQ(left.glyphs.size(), 13u);
    TextLayout ab = layoutText(fonts, "ab", 20, false, TextAlign::Left);
    EXPECT_EQ(left.glyphs[0].x, 0);
    EXPECT_EQ(right.glyphs[0].x, right.w - ab.w);
    EXPECT_EQ(centre.glyphs[0].x, centre.w / 2 - ab.w / 2);
    TTF_SetFontSize(ttf.get(), 20);
    EXPECT_EQ(left.glyphs[2].y - left.glyphs[0].y, TTF_FontLineSkip(ttf.get()));
}

// Glyphs drawn from the atlas where the layout puts them give the very pixels
// SDL_ttf draws for the whole text (white, the same coverage), one line or several.
TEST_F(TextLayoutTest, GlyphsFromTheAtlasMakeTheTextSdlTtfDraws) {
    const std::vector<std::string> texts{"Score: 12345", "Best: 9876", "Mission Complete!", "Buy 8000",
                                         "Drag the block halves\ntogether"};
    for (int px : {11, 24, 61})
        for (bool isBold : {false, true})
            for (const std::string& text : texts) {
                SurfaceHandle expected = whole(text, px, isBold, TextAlign::Center);
                ASSERT_NE(expected, nullptr);
                TextLayout l = layoutText(fonts, text, px, isBold, TextAlign::Center);
                ASSERT_EQ(l.w, expected->w);
                ASSERT_EQ(l.h, expected->h);
                SurfaceHandle drawn(SDL_CreateRGBSurfaceWithFormat(0, l.w, l.h, 32, SDL_PIXELFORMAT_ARGB8888));
                SDL_FillRect(drawn.get(), nullptr, 0);
                {
                    RendererHandle sdl(SDL_CreateSoftwareRenderer(drawn.get()));
                    GlyphAtlas atlas(sdl.get(), fonts);
                    for (const TextLayout::Glyph& g : l.glyphs) {
                        const GlyphAtlas::Glyph* a = atlas.glyph(px, isBold, g.ch);
                        ASSERT_NE(a, nullptr);
                        if (a->page < 0) continue;
                        SDL_Rect dst{g.x + a->dx, g.y + a->dy, a->src.w, a->src.h};
                        SDL_RenderCopy(sdl.get(), atlas.page(a->page), &a->src, &dst);
                    }
                    SDL_RenderFlush(sdl.get());
                }
                SurfaceHandle want(SDL_ConvertSurfaceFormat(expected.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                long differing = 0;
                for (int y = 0; y < l.h; ++y)
                    for (int x = 0; x < l.w; ++x) {
                        auto alpha = [&](const SurfaceHandle& s) {
                            return static_cast<int>(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24);
                        };
                        if (std::abs(alpha(drawn) - alpha(want)) > 2) ++differing;
                    }
                EXPECT_EQ(differing, 0) << '"' << text << "\" at " << px << (isBold ? " bold" : "");
            }
}

TEST_F(TextLayoutTest, NothingToDrawHasNoGlyphs) {
    EXPECT_EQ(layoutText(fonts, "", 20, false, TextAlign::Center).w, 0);
    EXPECT_TRUE(layoutText(fonts, "\n", 20, false, TextAlign::Center).glyphs.empty());
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // C3 A9 gives 3 * 64 + 0x29 = 0xE9, and the three bytes E2 82 AC give 0x2000 + 0x80 + 0x2C =
    // 0x20AC.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'a', 0xE9, 0x20AC}));
    // A lead byte whose continuation is cut off by the end of the text becomes one replacement
    // character.
    EXPECT_EQ(decodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));
    // FF cannot start a sequence, so it alone is replaced and decoding resumes at the next byte.
    // The literal is split because b is a hex digit and would otherwise join the escape.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b"),
              (std::vector<std::uint32_t>{0xFFFD, 'b'}));
}

}  // namespace

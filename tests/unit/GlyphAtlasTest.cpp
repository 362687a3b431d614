// Glyph pages: each glyph keeps a clear border, so a glyph drawn scaled (with
// linear filtering) never picks up a neighbour's edge or the page's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/FontFinder.h"
#include "platform/FontSet.h"
#include "platform/GlyphAtlas.h"
#include "platform/SdlHandles.h"

namespace {

// Two rectangles touch when they overlap or meet at an edge or a corner: no
// clear pixel lies between them.
bool touch(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

TEST(GlyphAtlas, NoTwoGlyphsOnAPageTouchNorAPageEdge) {
    if (!TTF_WasInit()) {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    const std::string regular = findFont(false), bold = findFont(true);
    if (regular.empty()) GTEST_SKIP() << "no font installed";
    FontSet fonts;
    fonts.open(regular, bold);
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    SurfaceHandle target(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererHandle sdl(target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        GlyphAtlas atlas(sdl.get(), fonts);
        // Every printable ASCII character and a few others, at the sizes labels
        // reach the screen from small to large, regular and bold: several pages.
        std::vector<std::uint32_t> chars;
        for (std::uint32_t ch = '!'; ch <= '~'; ++ch) chars.push_back(ch);
        for (std::uint32_t ch : {0xE9u, 0xFCu, 0x20ACu}) chars.push_back(ch);
        std::map<int, std::vector<SDL_Rect>> pages;
        for (int px : {9, 12, 17, 24, 33, 48, 70, 110})
            for (bool isBold : {false, true})
                for (std::uint32_t ch : chars) {
                    const GlyphAtlas::Glyph* g = atlas.glyph(px, isBold, ch);
                    ASSERT_NE(g, nullptr) << atlas.error();
                    if (g->page >= 0) pages[g->page].push_back(g->src);
                }
        ASSERT_GT(atlas.pageCount(), 3u);
        for (const auto& [page, rects] : pages) {
            int w = 0, h = 0;
            ASSERT_EQ(SDL_QueryTexture(atlas.page(page), nullptr, nullptr, &w, &h), 0);
            const SDL_Rect inside{1, 1, w - 2, h - 2};  // a clear pixel along every edge
            for (size_t i = 0; i < rects.size(); ++i) {
                const SDL_Rect& a = rects[i];
                EXPECT_TRUE(a.x >= inside.x && a.y >= inside.y && a.x + a.w <= inside.x + inside.w &&
                            a.y + a.h <= inside.y + inside.h)
                    << "page " << page << ": glyph at " << a.x << "," << a.y << " " << a.w << "x" << a.h
                    << " reaches the page's edge";
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const SDL_Rect& b = rects[j];
                    EXPECT_FALSE(touch(a, b)) << "page " << page << ": " << a.x << "," << a.y << " " << a.w << "x"
                                              << a.h << " and " << b.x << "," << b.y << " " << b.w << "x" << b.h;
                }
            }
        }
    }
}

}  // namespace

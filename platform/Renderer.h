#pragma once
// Draws a World with SDL2: sprites from SVG pictures, text labels and
// particles, far to near, then the engine's own notice (saves failing) on
// top.
//
// Pictures are rasterised at the size and shape they are drawn (rounded up
// to a few pixels per side), one texture per picture: a larger need replaces
// the smaller texture. An object's animation clips count: it is readied at
// the largest scale they reach. When a scene starts, every picture its
// objects and the templates can show is readied at the size they show it,
// spread over the scene's first frames (what the first frame shows at once);
// the textures are kept in platform/TextureStore.h. Labels are drawn glyph by
// glyph from shared glyph pages (platform/GlyphAtlas.h), each text laid out
// once (platform/TextLayout.h), and a scene's glyphs are readied with its
// pictures, so changing numbers make no new textures (the labels' part is in
// RendererLabels.cpp). A steady frame then rasterises nothing and creates no
// texture; the counters below tell.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/FontSet.h"
#include "platform/GlyphAtlas.h"
#include "platform/Math.h"
#include "platform/PictureMarks.h"
#include "platform/Presentation.h"
#include "platform/TextureStore.h"

class World;
class GameObject;
class Particles;
class Translations;

class Renderer {
public:
    // `pictures` is the folder of <name>.svg files; the font paths are TTF files
    // (platform/FontFinder.h finds them; an empty path means labels are not drawn).
    Renderer(SDL_Renderer* r, std::filesystem::path pictures, std::string fontPath, std::string boldFontPath);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black and draws every shown object; present() shows it.
    void draw(const World& w);
    // Shows the frame drawn. Under SDL's offscreen video driver a GL renderer's
    // swap does nothing, so the driver would queue frame after frame of drawing
    // (1.5 GB at a thousand frames a second): there it also waits for the frame.
    void present();

    // Where the pictures and labels of a frame sit on the screen, far to near
    // (the order they are drawn in), worked out from the objects alone: what
    // screenshot checks compare the drawn pixels with.
    struct ScreenItem {
        enum class Kind { Picture, Text, Particles } kind;
        std::string name;  // the object's
        std::string what;  // the picture's name, or the text as drawn
        Color color;
        // The rectangle in pixels (y down) before its rotation; for particles, their bounds.
        float x = 0, y = 0, w = 0, h = 0;
        float rotation = 0;  // degrees, counter-clockwise on screen
        bool flipX = false, flipY = false;
        FillMethod fill = FillMethod::None;
        float fillAmount = 1;
        std::string source = {};  // a text's English, as the label holds it
    };
    std::vector<ScreenItem> screenItems(const World& w);

    size_t textureCount() const;
    // The size of a picture's texture ({0, 0} when it has none).
    std::pair<int, int> textureSize(const std::string& picture) const;
    std::string lastError() const { return lastError_; }

    // Work done by draw(): SVG rasterisations, pictures read from the cache,
    // textures made of pictures, textures made for text (glyph pages) and
    // glyphs rasterised into them.
    struct Counts {
        long rasterisations = 0, cacheReads = 0, textureCreations = 0, textTextures = 0, glyphs = 0;
        Counts& operator+=(const Counts& o) {
            rasterisations += o.rasterisations;
            cacheReads += o.cacheReads;
            textureCreations += o.textureCreations;
            textTextures += o.textTextures;
            glyphs += o.glyphs;
            return *this;
        }
    };
    const Counts& lastFrame() const { return frameCounts_; }
    const Counts& total() const { return total_; }
    // Frames drawn since the running scene started (1 in its first frame).
    long sceneFrames() const { return sceneFrames_; }
    // A scene's first second: its readying is done by then.
    static constexpr long SceneSettleFrames = 60;
    // Pictures still to be readied for the running scene.
    size_t pendingPictures() const { return pending_.size(); }
    // Glyphs still to be readied for the running scene.
    size_t pendingGlyphs() const { return pendingGlyphs_.size(); }
    // Glyph pages the labels are drawn from.
    size_t glyphPages() const { return atlas_.pageCount(); }
    // Readying time allowed after each of a scene's first frames.
    void setPrepareBudget(double seconds) { prepareBudget_ = seconds; }
    // Readying time allowed a frame from the end of the scene's first second
    // while something is not ready: all of it at once unless set (the page
    // spreads it over frames, as a large picture is made in slices there;
    // thirty frames later the rest is made at once all the same).
    void setCatchUpBudget(double seconds) { catchUpBudget_ = seconds; }
    // Makes, for about `budget` seconds, the pictures and texts the next
    // frame draws, without drawing: true once all of them are made (a start
    // that must not hold the page for its whole first frame calls it until
    // then; the frame drawn next makes nothing of its own).
    bool readyFrame(const World& w, double budget);

private:
    // Where a quad sits: centre, its local x and y axes in world units
    // (scale and rotation applied), and the shift of its centre along them.
    struct Placement {
        Vec3 center;
        float axisX[2] = {1, 0};
        float axisY[2] = {0, 1};
        float shiftX = 0, shiftY = 0;  // in quad widths / heights
    };
    struct TextKey {
        std::string text;
        int px;
        bool bold;
        TextAlign align;
        // Spelt out: not every C++ library defaults <=> over a std::string.
        bool operator<(const TextKey& o) const {
            return std::tie(text, px, bold, align) < std::tie(o.text, o.px, o.bold, o.align);
        }
        bool operator==(const TextKey& o) const {
            return std::tie(text, px, bold, align) == std::tie(o.text, o.px, o.bold, o.align);
        }
    };
    // A text laid out once: its box at the font's pixel size and, for each
    // glyph with pixels, where they are on their page and where they go in the box.
    struct TextBlock {
        int px = 0;  // the font size it is laid out at
        int w = 0, h = 0;
        struct Quad {
            int page;
            SDL_Rect src;
            int x, y;
        };
        std::vector<Quad> quads;
        long lastUsed = 0;
    };

    struct Item {
        float z;
        const GameObject* object;
        const Particles* particles;
    };
    // What a frame draws, far to near.
    static std::vector<Item> drawOrder(const World& w);
    static Placement place(Vec3 center, float width, float height, float deg);
    // Whether a quad of width x height world units centred at `c`, turned any
    // way, lies wholly outside the screen.
    static bool offScreen(const World& w, Vec3 c, float width, float height);
    // Whether the object's sprite shows, and its box in world units.
    static bool spriteShown(const World& w, const GameObject& o, float& width, float& height);
    void drawSprite(const World& w, const GameObject& o);
    // Readies what a new scene or newly shown marks need; notes whether marks show.
    void startFrame(const World& w);
    // The mark drawn over a sprite this frame (null: none).
    const PictureMark* markOf(const World& w, const Sprite& s) const;
    void layOut(const World& w, const GameObject& o);  // the label's text, laid out (its glyphs made)
    void drawLabel(const World& w, const GameObject& o);
    // The label's text laid out, its box in world units (signed: negative
    // mirrors) and the shift of the box along its own x axis in widths; null
    // when it shows nothing.
    const TextBlock* labelBox(const World& w, const GameObject& o, float& width, float& height, float& shift);
    // How much larger than its size a label is drawn: the world's text scale,
    // less where the label (`width` x `height` world units at its size) would
    // outgrow the picture it sits on or the screen.
    float labelGrowth(const World& w, const GameObject& o, float width, float height, float shift);
    bool neighbourBox(const World& w, const GameObject& s, float growth, float& l, float& r, float& b, float& t);
    void drawParticles(const World& w, const Particles& p);
    void drawNotice(const World& w);
    // Queues the visible part of a quad; flush() draws what is queued with one texture.
    void copyQuad(const World& w, SDL_Texture* tex, Vec3 center, float width, float height, float deg, Color color,
                  float fx, float fy, float shift);
    void addQuad(const World& w, const Placement& at, Color color, FillMethod fill, float amount);
    void flush(SDL_Texture* tex);

    // The picture's texture for a box of w x h output pixels (made when it has none
    // that size, the only work a steady frame could do).
    SDL_Texture* picture(const std::string& name, float w, float h);
    // Readying of the scene's pictures.
    void startScene(const World& w);
    struct SpriteBox {
        std::string picture;
        float w, h;
    };
    void wantObject(const World& w, const GameObject& o, Vec3 scale, std::map<std::string, std::pair<int, int>>& want,
                    std::vector<SpriteBox>& boxes, bool hidden = false);
    void prepareSome(const World& w);
    float outputScale() const;
    // The text block of `label` at `px`, its text shown in the frame's language
    // (`translate` false: a text already in it).
    const TextBlock* text(const Label& label, int px, bool translate = true);
    // The language this frame draws labels in: a change lays every text out
    // anew and readies the scene's glyphs again.
    void followLanguage(const World& w);
    const Translations* translations_ = nullptr;
    // The font's pixel size for a label of cap height `size` world units at
    // `scaleY`, and the exact size it is drawn at (0 when too small to read).
    int labelPixels(const World& w, float size, float scaleY, float& wanted) const;
    // Draws a text block with its top-left corner at screen point (x, y),
    // `k` screen pixels per block pixel, unturned.
    void drawBlock(const TextBlock& b, float x, float y, float k, SDL_Color color);
    // Readying of the glyphs a scene's labels show.
    void startText(const World& w);
    void prepareGlyphs();
    void dropUnused();
    void fail(const std::string& key, const std::string& message);
    // Adds the work of the pictures and glyphs made since the last call to the counts.
    void countWork();

    SDL_Renderer* sdl_;
    std::string fontPath_, boldFontPath_;
    long frame_ = 0;

    std::string lastError_;
    TextureStore pictureTextures_;
    struct Job {
        std::string picture;
        int w, h;
    };
    std::vector<Job> pending_;
    const std::map<std::string, Vec3>* shownByCode_ = nullptr;  // of the scene being readied
    int scene_ = -1;
    bool marksShown_ = false;    // in the frame being drawn
    bool marksReadied_ = false;  // with the scene's pictures
    long sceneFrames_ = 0;
    double prepareBudget_ = 0.006;
    double catchUpBudget_ = std::numeric_limits<double>::infinity();
    Counts frameCounts_, total_;
    bool finishChecked_ = false;
    void (*glFinish_)() = nullptr;
    FontSet fonts_;
    GlyphAtlas atlas_;
    std::map<TextKey, TextBlock> texts_;
    struct GlyphJob {
        int px;
        bool bold;
        std::uint32_t ch;
    };
    std::vector<GlyphJob> pendingGlyphs_;
    std::set<std::pair<bool, int>> textSizes_;  // (bold, px) of the sizes readied for the scene
    // The readied size a label of `px` is drawn from (`px` itself when it is one,
    // or when none is near enough).
    int textSize(const std::string& shown, bool bold, int px);
    std::set<std::string> failed_;  // fonts that could not be loaded
    std::vector<SDL_Vertex> vertices_;
};

// The part of a screen the world is drawn in: all of it, or on a screen wider
// than 9:16 a centred 9:16 band (the rest stays black).
SDL_Rect portraitBand(int screenW, int screenH);

#include "platform/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/PictureCache.h"
#include "platform/Prefs.h"
#include "platform/TextLayout.h"
#include "platform/World.h"

namespace fs = std::filesystem;

namespace {

// DejaVu's capital letters are about this fraction of the font's pixel size.
constexpr float CapHeightPerPixel = 0.72f;
constexpr int MaxFontPixels = 512;  // larger text is drawn scaled up
constexpr int MinBucket = 4, MaxBucket = 2048, SidePixels = 4;
// A texture serves boxes up to this much larger than itself on each side
// (drawn a little enlarged), so a scale animation does not make a texture for
// each size it passes through; a larger box makes a larger texture.
constexpr float SizeStep = 1.18920712f;
constexpr int FlatPixels = 16;     // a picture of one colour is drawn from a texture this size
constexpr int HiddenPixels = 128;  // the most a hidden object's picture is readied at
// A hidden label's characters are readied down to this fraction of its size.
constexpr int HiddenTextRange = 3;
// The largest a hidden label's text is readied at, as a fraction of the
// screen height (the round's title lines are about 0.03).
constexpr float HiddenTextPerScreen = 0.08f;
constexpr long TextFramesToKeep = 120;  // unused text layouts go after this many frames
// The engine's notice: text height and distance from the bottom edge, as
// fractions of the screen height.
constexpr float NoticeTextPerScreen = 0.018f, NoticeMarginPerScreen = 0.03f;

struct Point {
    float x, y;
};

// The font sizes hidden labels are readied at: every size up to 12 pixels,
// then a quarter octave apart, so that labels of nearby sizes share them.
const std::vector<int>& textLadder() {
    static const std::vector<int> ladder = [] {
        std::vector<int> l;
        for (int p = 1; p <= 12; ++p) l.push_back(p);
        for (float p = 12 * SizeStep; p < MaxFontPixels; p *= SizeStep) l.push_back(static_cast<int>(std::lround(p)));
        l.push_back(MaxFontPixels);
        return l;
    }();
    return ladder;
}

void initLibraries(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    static bool imageStarted = false;
    if (!imageStarted) {
        IMG_Init(IMG_INIT_PNG);
        imageStarted = true;
    }
}

// The texture side for a box side of `pixels`: the box rounded up to whole
// steps of SidePixels, kept within the size range. Pictures are made at the
// size they are drawn; the step only keeps near-equal sizes (a box a fraction
// of a pixel larger) from making textures of their own.
int sizeBucket(float pixels) {
    int side = static_cast<int>(std::ceil(std::max(pixels, 1.0f) / SidePixels - 0.01f)) * SidePixels;
    return std::clamp(side, MinBucket, MaxBucket);
}

std::string readFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = static_cast<bool>(in) || in.eof();
    return bytes;
}

// The SVG drawn stretched to w x h: its root's width and height set to the
// box and preserveAspectRatio="none", so the view box fills the box on both
// axes. A picture without a view box keeps its own shape.
std::string stretchedSvg(const std::string& svg, int w, int h) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return svg;
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    if (tag.find("viewBox") == std::string::npos) return svg;
    auto setAttribute = [&](const std::string& name, const std::string& value) {
        std::string key = " " + name + "=\"";
        size_t at = tag.find(key);
        if (at == std::string::npos) {
            tag += " " + name + "=\"" + value + "\"";
            return;
        }
        size_t start = at + key.size(), end = tag.find('"', start);
        if (end != std::string::npos) tag.replace(start, end - start, value);
    };
    setAttribute("width", std::to_string(w));
    setAttribute("height", std::to_string(h));
    setAttribute("preserveAspectRatio", "none");
    return svg.substr(0, open) + tag + svg.substr(close);
}

// Whether every pixel of an RGBA32 surface is the same.
bool oneColour(const SDL_Surface& s) {
    if (s.format->BytesPerPixel != 4) return false;
    const auto* first = static_cast<const Uint32*>(s.pixels);
    for (int y = 0; y < s.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] != *first) return false;
    }
    return true;
}

Uint8 toByte(float channel) { return static_cast<Uint8>(std::clamp(channel * 255.0f + 0.5f, 0.0f, 255.0f)); }

Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void setFiltering(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

// Where a ray from the centre of the unit square, `deg` clockwise from
// straight up, leaves the square.
Point squareEdge(float deg) {
    float a = deg * std::numbers::pi_v<float> / 180;
    float dx = std::sin(a), dy = std::cos(a);
    float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
    return {dx * k, dy * k};
}

// The visible part of the unit square (corners ±0.5, y up) as triangles.
std::vector<Point> visibleTriangles(FillMethod fill, float amount) {
    float f = std::clamp(amount, 0.0f, 1.0f);
    if (fill == FillMethod::None) f = 1;
    if (f <= 0) return {};
    float x1 = 0.5f, y1 = 0.5f;
    if (fill == FillMethod::Horizontal) x1 = -0.5f + f;
    if (fill == FillMethod::Vertical) y1 = -0.5f + f;
    if (fill != FillMethod::Radial || f >= 1)
        return {{-0.5f, -0.5f}, {x1, -0.5f}, {x1, y1}, {-0.5f, -0.5f}, {x1, y1}, {-0.5f, y1}};

    // A pie from 12 o'clock clockwise: a fan from the centre whose outer
    // points run along the edges, stopping at each corner passed.
    float end = f * 360;
    std::vector<Point> rim{squareEdge(0)};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
        if (corner < end) rim.push_back(squareEdge(corner));
    rim.push_back(squareEdge(end));
    std::vector<Point> tris;
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        tris.push_back({0, 0});
        tris.push_back(rim[i]);
        tris.push_back(rim[i + 1]);
    }
    return tris;
}

// Whether a quad of width x height world units centred at `c`, turned any
// way, lies wholly outside the screen.
bool offScreen(const World& w, Vec3 c, float width, float height) {
    float cx, cy;
    w.worldToScreen(c, cx, cy);
    float r = 0.5f * std::hypot(width, height) * w.pixelsPerUnit();
    return cx + r < 0 || cy + r < 0 || cx - r > w.screenWidth() || cy - r > w.screenHeight();
}

bool removedFromWorld(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyed()) return true;
    return false;
}

std::string fcMatch(const char* pattern) {
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    std::array<char, 512> buf;
    while (size_t n = std::fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    pclose(pipe);
    std::error_code ec;
    return !out.empty() && fs::is_regular_file(out, ec) ? out : "";
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r, fs::path pictures, std::string fontPath, std::string boldFontPath)
    : sdl_(r),
      pictures_(std::move(pictures)),
      fontPath_(std::move(fontPath)),
      boldFontPath_(std::move(boldFontPath)),
      atlas_(r, fonts_) {
    initLibraries(lastError_);
    if (lastError_.empty()) fonts_.open(fontPath_, boldFontPath_);
}

Renderer::~Renderer() {
    for (auto& [name, pic] : made_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
}

std::string Renderer::findFont(bool bold) {
    if (const char* env = std::getenv(bold ? "TUMBO_FONT_BOLD" : "TUMBO_FONT"); env && *env) return env;
    fs::path dejavu = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                           : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (fs::is_regular_file(dejavu, ec)) return dejavu.string();
    return fcMatch(bold ? "sans-serif:bold" : "sans-serif");
}

size_t Renderer::textureCount() const {
    size_t n = 0;
    for (auto& [name, pic] : made_)
        if (pic.texture) ++n;
    return n + atlas_.pageCount();
}

std::pair<int, int> Renderer::textureSize(const std::string& picture) const {
    auto it = made_.find(picture);
    return it == made_.end() || !it->second.texture ? std::pair{0, 0} : std::pair{it->second.w, it->second.h};
}

void Renderer::fail(const std::string& key, const std::string& message) {
    if (!failed_.insert(key).second) return;
    lastError_ = message;
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "%s", message.c_str());
}

// ---- frame

std::vector<Renderer::Item> Renderer::drawOrder(const World& w) {
    std::vector<Item> items;
    for (const GameObject* o : w.objects()) {
        if (removedFromWorld(*o)) continue;
        float z = o->position().z;
        if ((o->sprite || o->label) && o->shown()) items.push_back({z, o, nullptr});
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* p = dynamic_cast<const Particles*>(c.get()); p && !p->particles().empty())
                items.push_back({z, nullptr, p});
    }
    // Far first; equal depths keep creation order, so later objects end on top.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.z > b.z; });
    return items;
}

SDL_Rect portraitBand(int screenW, int screenH) {
    // 9:16, the least tall shape the game is laid out for.
    const int widest = static_cast<int>(std::lround(screenH * 9.0 / 16.0));
    if (screenW <= widest) return SDL_Rect{0, 0, screenW, screenH};
    return SDL_Rect{(screenW - widest) / 2, 0, widest, screenH};
}

void Renderer::layOut(const World& w, const GameObject& o) {
    const Label& label = *o.label;
    if (label.text.empty() || label.color.a <= 0) return;
    float wanted = 0;
    if (const int px = labelPixels(w, label.size, o.worldScale().y, wanted); px > 0) text(label, px);
}

bool Renderer::readyFrame(const World& w, double budget) {
    if (w.currentScene() != scene_) {
        startScene(w);
        startText(w);
    }
    frameCounts_ = {};
    const auto t0 = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    const auto madeSome = [&] { return frameCounts_.rasterisations + frameCounts_.cacheReads + atlas_.rasterised > 0; };
    bool complete = true;
    for (const Item& it : drawOrder(w)) {
        if (!it.object) continue;
        // Each call makes something, however small the budget.
        if (madeSome() && spent() >= budget) {
            complete = false;
            break;
        }
        if (it.object->label) layOut(w, *it.object);
        float width = 0, height = 0;
        if (it.object->sprite && spriteShown(w, *it.object, width, height))
            picture(it.object->sprite->picture, width * w.pixelsPerUnit(), height * w.pixelsPerUnit());
    }
    frameCounts_.glyphs += atlas_.rasterised;
    frameCounts_.textTextures += atlas_.pagesMade;
    atlas_.rasterised = atlas_.pagesMade = 0;
    total_ += frameCounts_;
    return complete;
}

void Renderer::draw(const World& w) {
    ++frame_;
    frameCounts_ = {};
    if (w.currentScene() != scene_) {
        startScene(w);
        startText(w);
    }
    ++sceneFrames_;
    const std::vector<Item> items = drawOrder(w);
    // Texts are laid out before anything is drawn: a glyph new to the atlas
    // goes into a page that drawing commands already queued in this frame
    // would otherwise have to be flushed for, one flush per glyph.
    for (const Item& it : items)
        if (it.object && it.object->label) layOut(w, *it.object);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);

    // A screen wider than the portrait shapes the game is made for shows the
    // widest of them (9:16) in the middle, and black bars beside it, in every scene.
    const SDL_Rect band = portraitBand(w.screenWidth(), w.screenHeight());
    const bool letterboxed = band.w < w.screenWidth();
    if (letterboxed) SDL_RenderSetClipRect(sdl_, &band);
    for (const Item& it : items) {
        if (it.particles) {
            drawParticles(w, *it.particles);
            continue;
        }
        if (it.object->sprite) drawSprite(w, *it.object);
        if (it.object->label) drawLabel(w, *it.object);
    }
    if (letterboxed) SDL_RenderSetClipRect(sdl_, nullptr);
    drawNotice(w);
    // A scene's first frame makes only what it shows, so it reaches the
    // screen soonest (the page's start waits for it); readying the rest
    // starts with the next frame.
    if (sceneFrames_ > 1) {
        prepareSome(w);
        prepareGlyphs();
    }
    dropUnused();
    frameCounts_.glyphs += atlas_.rasterised;
    frameCounts_.textTextures += atlas_.pagesMade;
    atlas_.rasterised = atlas_.pagesMade = 0;
    total_ += frameCounts_;
}

// ---- readying a scene's pictures

// What the scene can show: its objects as they are and as the data has them,
// the templates it can spawn (named by its objects' fields, or by its code),
// their particles, and the pictures their components' fields
// name (at the largest box of the object that holds the field), each at the
// largest size it is drawn at scale. Pictures of the previous scene that this
// one does not show are let go.
void Renderer::startScene(const World& w) {
    scene_ = w.currentScene();
    sceneFrames_ = 0;
    pending_.clear();
    if (prepareBudget_ <= 0) return;
    std::map<std::string, std::pair<int, int>> want;
    std::vector<SpriteBox> boxes;
    // The scene's own objects, with what its code tells of the hidden ones.
    const SceneData* starting = w.scene(scene_);
    shownByCode_ = starting ? w.shownByCode(starting->name) : nullptr;
    for (const GameObject* o : w.objects())
        if (!o->parent() && !o->destroyed()) wantObject(w, *o, {1, 1, 1}, want, boxes);
    if (const SceneData* sd = w.scene(scene_))
        for (auto& o : sd->objects) wantObject(w, *o, {1, 1, 1}, want, boxes);
    // The templates the scene can spawn: those its objects' fields name, and theirs in turn.
    std::vector<std::string> spawnable;
    std::set<std::string> seen;
    auto noteTemplates = [&](const GameObject& root) {
        std::vector<const GameObject*> stack{&root};
        while (!stack.empty()) {
            const GameObject* g = stack.back();
            stack.pop_back();
            for (const std::string& t : g->fieldTemplates)
                if (seen.insert(t).second) spawnable.push_back(t);
            for (auto& c : g->children()) stack.push_back(c.get());
        }
    };
    for (const GameObject* o : w.objects())
        if (!o->parent()) noteTemplates(*o);
    if (const SceneData* sd = w.scene(scene_))
        for (auto& o : sd->objects) noteTemplates(*o);
    // The code spawns templates by name too: those the scene's list names, or
    // every template for a scene without a list.
    const SceneData* running = w.scene(scene_);
    shownByCode_ = nullptr;
    const std::vector<std::string>* byCode = running ? w.spawnedByCode(running->name) : nullptr;
    if (byCode) {
        for (const std::string& t : *byCode)
            if (seen.insert(t).second) spawnable.push_back(t);
    } else {
        for (auto& [name, t] : w.templates())
            if (seen.insert(name).second) spawnable.push_back(name);
    }
    for (size_t i = 0; i < spawnable.size(); ++i)
        if (const GameObject* t = w.findTemplate(spawnable[i])) {
            noteTemplates(*t);
            wantObject(w, *t, {1, 1, 1}, want, boxes);
        }
    for (auto it = made_.begin(); it != made_.end();) {
        if (want.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = made_.erase(it);
    }
    for (auto& [name, size] : want) pending_.push_back({name, size.first, size.second});
}

// Adds what `o` and its children show to `want`, and to `boxes` each sprite
// of its tree with its box (output pixels). A picture that a field of `o`
// names is made at the largest box in its tree that shows one of those
// pictures: the code swaps among them there (trails, backgrounds, icons).
void Renderer::wantObject(const World& w, const GameObject& o, Vec3 scale,
                          std::map<std::string, std::pair<int, int>>& want, std::vector<SpriteBox>& boxes,
                          bool hidden) {
    // A hidden object (scale 0) is shown later at a scale only the code knows,
    // often 1: its pictures are readied that way, but small (a larger need is
    // made when it shows), so a menu's large panels cost no memory until opened.
    // An object with animation clips is drawn up to the largest scale they set
    // (a pulse, a pop-in from nothing): it is readied large enough to serve that
    // (a texture serves boxes up to SizeStep larger than itself).
    Vec3 animated{0, 0, 0};
    for (auto& c : o.components())
        if (auto* a = dynamic_cast<const Animator*>(c.get()))
            for (auto& [clipName, clip] : a->clips)
                for (const AnimationClip::Key3& k : clip.scale) {
                    animated.x = std::max(animated.x, std::abs(k.v.x) / SizeStep);
                    animated.y = std::max(animated.y, std::abs(k.v.y) / SizeStep);
                }
    // A hidden object that the scene's code shows at a scale it names is readied at that scale.
    if (shownByCode_ && o.localScale.x == 0 && o.localScale.y == 0)
        if (auto it = shownByCode_->find(o.name); it != shownByCode_->end()) {
            animated.x = std::max(animated.x, std::abs(it->second.x));
            animated.y = std::max(animated.y, std::abs(it->second.y));
        }
    auto nominal = [&](float v, float clipLargest) {
        if (v != 0 || clipLargest != 0) return std::max(std::abs(v), clipLargest);
        hidden = true;
        return 1.0f;
    };
    scale = {scale.x * nominal(o.localScale.x, animated.x), scale.y * nominal(o.localScale.y, animated.y), 1};
    const float ppu = w.pixelsPerUnit() * outputScale();
    // A box larger than the screen is drawn no sharper than the screen.
    const int largest =
        hidden ? HiddenPixels
               : sizeBucket(static_cast<float>(std::max(w.screenWidth(), w.screenHeight())) * outputScale());
    auto add = [&](const std::string& picture, float bw, float bh) {
        if (picture.empty() || bw <= 0 || bh <= 0) return;
        auto& [ww, wh] = want[picture];
        ww = std::max(ww, std::min(largest, sizeBucket(bw)));
        wh = std::max(wh, std::min(largest, sizeBucket(bh)));
    };
    const size_t first = boxes.size();
    if (o.sprite) {
        SpriteBox b{o.sprite->picture, std::abs(o.sprite->width * scale.x) * ppu,
                    std::abs(o.sprite->height * scale.y) * ppu};
        add(b.picture, b.w, b.h);
        boxes.push_back(std::move(b));
    }
    for (auto& c : o.components())
        if (auto* p = dynamic_cast<const Particles*>(c.get())) {
            float size = std::max(p->sizeStart, p->sizeEnd) * ppu;
            add(p->picture, size, size);
        }
    for (auto& child : o.children()) wantObject(w, *child, scale, want, boxes, hidden);
    if (o.fieldPictures.empty()) return;
    float bw = 0, bh = 0;
    for (size_t i = first; i < boxes.size(); ++i)
        if (std::find(o.fieldPictures.begin(), o.fieldPictures.end(), boxes[i].picture) != o.fieldPictures.end()) {
            bw = std::max(bw, boxes[i].w);
            bh = std::max(bh, boxes[i].h);
        }
    for (const std::string& picture : o.fieldPictures) add(picture, bw, bh);
}

void Renderer::prepareSome(const World& w) {
    (void)w;
    if (pending_.empty()) return;
    auto t0 = std::chrono::steady_clock::now();
    // By the end of the scene's first second everything is ready.
    const bool all = sceneFrames_ >= SceneSettleFrames - 5;
    while (!pending_.empty()) {
        Job job = std::move(pending_.back());
        pending_.pop_back();
        ensure(job.picture, static_cast<float>(job.w), static_cast<float>(job.h));
        if (!all && std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() >= prepareBudget_)
            break;
    }
}

// ---- readying a scene's glyphs

// The characters counters and code-built texts put into labels (scores,
// prices, "x20", "+150", "12:30", "50%"), readied at every label size.
constexpr const char* CounterCharacters = "0123456789+-x:%,. ";

// Every label the scene can show, as the scene holds it, as its data has it
// and in the templates it can spawn, at the size it shows at the scale its
// data gives (a hidden object's at scale 1): its own characters and the
// counters' at that size, rasterised over the scene's first frames. The
// glyphs of the previous scene go: the atlas holds only what this one shows.
void Renderer::startText(const World& w) {
    atlas_.clear();
    texts_.clear();
    pendingGlyphs_.clear();
    textSizes_.clear();
    if (prepareBudget_ <= 0 || !fonts_.ok()) return;
    std::map<std::pair<int, bool>, std::set<std::uint32_t>> want;
    const std::vector<std::uint32_t> counters = decodeUtf8(CounterCharacters);
    const float hiddenLargest = HiddenTextPerScreen * static_cast<float>(w.screenHeight()) * outputScale();
    const std::vector<int>& ladder = textLadder();
    struct Visit {
        const GameObject* o;
        float scale;
        bool hidden;
    };
    auto addTree = [&](const GameObject& root) {
        std::vector<Visit> stack{{&root, 1.0f, false}};
        while (!stack.empty()) {
            Visit v = stack.back();
            stack.pop_back();
            const GameObject& o = *v.o;
            const bool hidden = v.hidden || o.localScale.y == 0;
            const float scale = v.scale * (o.localScale.y != 0 ? std::abs(o.localScale.y) : 1.0f);
            if (o.label) {
                std::vector<std::uint32_t> own = decodeUtf8(o.label->text);
                std::erase(own, '\n');
                // A label showing a number is a counter: the code puts other numbers in.
                const bool counter =
                    std::any_of(own.begin(), own.end(), [](std::uint32_t ch) { return ch >= '0' && ch <= '9'; }) ||
                    own.empty();
                float wanted = 0;
                const int px = labelPixels(w, o.label->size, scale, wanted);
                if (px > 0 && !hidden) {
                    auto& chars = want[{px, o.label->bold}];
                    chars.insert(own.begin(), own.end());
                    if (counter) chars.insert(counters.begin(), counters.end());
                } else if (px > 0 && px <= hiddenLargest) {
                    // A hidden label shows at a scale only the code knows, often
                    // smaller than 1: its characters are readied at the steps of
                    // the text size ladder from its size at scale 1 down to a
                    // third of it, and it is drawn from the step just above.
                    // One far larger than any text on the screen is shown much
                    // smaller, at a scale nothing tells: it is left to its first show.
                    const auto top = std::lower_bound(ladder.begin(), ladder.end(), px);
                    for (auto it = top; *it * HiddenTextRange >= *top; --it) {
                        auto& chars = want[{*it, o.label->bold}];
                        chars.insert(own.begin(), own.end());
                        if (it == top && counter) chars.insert(counters.begin(), counters.end());
                        if (it == ladder.begin()) break;
                    }
                }
            }
            for (auto& c : o.children()) stack.push_back({c.get(), scale, hidden});
        }
    };
    // The templates the scene can spawn: those its objects' fields name, and
    // theirs in turn, and those its code names (every one for a scene without a list).
    std::vector<const GameObject*> roots;
    for (const GameObject* o : w.objects())
        if (!o->parent() && !o->destroyed()) roots.push_back(o);
    const SceneData* running = w.scene(scene_);
    if (running)
        for (auto& o : running->objects) roots.push_back(o.get());
    std::set<std::string> seen;
    auto noteTemplate = [&](const std::string& name) {
        if (!seen.insert(name).second) return;
        if (const GameObject* t = w.findTemplate(name)) roots.push_back(t);
    };
    if (const std::vector<std::string>* byCode = running ? w.spawnedByCode(running->name) : nullptr) {
        for (const std::string& t : *byCode) noteTemplate(t);
    } else {
        for (auto& [name, t] : w.templates()) noteTemplate(name);
    }
    for (size_t i = 0; i < roots.size(); ++i) {
        addTree(*roots[i]);
        std::vector<const GameObject*> stack{roots[i]};
        while (!stack.empty()) {
            const GameObject* g = stack.back();
            stack.pop_back();
            for (const std::string& t : g->fieldTemplates) noteTemplate(t);
            for (auto& c : g->children()) stack.push_back(c.get());
        }
    }
    // The jobs of one size and style run together, so the font changes size seldom.
    for (auto& [size, chars] : want) {
        textSizes_.insert({size.second, size.first});
        for (std::uint32_t ch : chars) pendingGlyphs_.push_back({size.first, size.second, ch});
    }
}

void Renderer::prepareGlyphs() {
    if (pendingGlyphs_.empty()) return;
    auto t0 = std::chrono::steady_clock::now();
    // By the end of the scene's first second everything is ready.
    const bool all = sceneFrames_ >= SceneSettleFrames - 5;
    while (!pendingGlyphs_.empty()) {
        GlyphJob job = pendingGlyphs_.back();
        pendingGlyphs_.pop_back();
        atlas_.glyph(job.px, job.bold, job.ch);
        if (!all && std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() >= prepareBudget_ / 3)
            break;
    }
}

void Renderer::present() {
    SDL_RenderPresent(sdl_);
    if (finishChecked_ && !glFinish_) return;
    if (!finishChecked_) {
        finishChecked_ = true;
        SDL_RendererInfo info{};
        const char* video = SDL_GetCurrentVideoDriver();
        if (video && std::string(video) == "offscreen" && SDL_GetRendererInfo(sdl_, &info) == 0 && info.name &&
            std::string(info.name).rfind("opengl", 0) == 0)
            glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    }
    if (glFinish_) glFinish_();
}

namespace {

// The screen rectangles (y down) of the controls on screen: shown touch areas
// whose press or release runs bindings. A backdrop that takes taps over half
// the screen or more (a panel's cover, the round's miss catcher) is no control
// to keep clear of.
std::vector<SDL_FRect> controlRects(const World& w) {
    std::vector<SDL_FRect> rects;
    const float screenArea = static_cast<float>(w.screenWidth()) * static_cast<float>(w.screenHeight());
    for (const GameObject* o : w.objects()) {
        if (!o->trigger || !o->trigger->touchable || (o->onPress.empty() && o->onClick.empty()) || !o->shown())
            continue;
        auto shape = o->worldTrigger();
        if (!shape || shape->empty()) continue;
        const Box b = shape->bounds();
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        w.worldToScreen(b.min(), x0, y1);
        w.worldToScreen(b.max(), x1, y0);
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        if (r.w * r.h >= screenArea / 2) continue;
        rects.push_back(r);
    }
    return rects;
}

bool crosses(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// What the engine tells the player over any scene (saves failing): one small
// line of light text on a dark translucent strip, centred, near the bottom
// edge where no control is: it moves up past the controls there, so it never
// hides one (the first clear place from the bottom up; the bottom if none is).
void Renderer::drawNotice(const World& w) {
    std::string notice = w.prefs().saveNotice();
    if (notice.empty()) return;
    int px = std::max(10, static_cast<int>(std::lround(w.screenHeight() * NoticeTextPerScreen)));
    const TextBlock* t = text(Label{notice, 0, Color{}, TextAlign::Center, false}, px);
    if (!t || t->quads.empty()) return;
    float pad = px * 0.6f;
    float boxW = t->w + 2 * pad, boxH = t->h + pad;
    // A narrow screen shrinks the whole notice rather than cutting it.
    float k = std::min(1.0f, 0.94f * w.screenWidth() / boxW);
    boxW *= k;
    boxH *= k;
    const float bottom = w.screenHeight() * (1 - NoticeMarginPerScreen) - boxH;
    SDL_FRect box{(w.screenWidth() - boxW) / 2, bottom, boxW, boxH};
    const std::vector<SDL_FRect> controls = controlRects(w);
    for (float y = bottom; y >= 0; y -= boxH / 2) {
        SDL_FRect at{box.x, y, boxW, boxH};
        if (std::none_of(controls.begin(), controls.end(), [&](const SDL_FRect& c) { return crosses(at, c); })) {
            box.y = y;
            break;
        }
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 170);
    SDL_RenderFillRectF(sdl_, &box);
    drawBlock(*t, box.x + pad * k, box.y + pad * k / 2, k, SDL_Color{255, 224, 150, 255});
}

void Renderer::dropUnused() {
    std::erase_if(texts_, [&](auto& entry) { return frame_ - entry.second.lastUsed > TextFramesToKeep; });
}

// ---- quads

void Renderer::addQuad(const World& w, const Placement& at, Color color, FillMethod fill, float amount) {
    SDL_Color c{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    for (Point p : visibleTriangles(fill, amount)) {
        float lx = p.x + at.shiftX, ly = p.y + at.shiftY;
        Vec3 world{at.center.x + at.axisX[0] * lx + at.axisY[0] * ly, at.center.y + at.axisX[1] * lx + at.axisY[1] * ly,
                   at.center.z};
        SDL_Vertex v;
        w.worldToScreen(world, v.position.x, v.position.y);
        v.color = c;
        v.tex_coord = {p.x + 0.5f, 0.5f - p.y};  // texture rows run downwards
        vertices_.push_back(v);
    }
}

void Renderer::flush(SDL_Texture* tex) {
    if (!vertices_.empty())
        SDL_RenderGeometry(sdl_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    vertices_.clear();
}

// A quad of `width` × `height` world units (signed: negative mirrors) turned
// `deg` counter-clockwise about `center`.
Renderer::Placement Renderer::place(Vec3 center, float width, float height, float deg) {
    float a = deg * std::numbers::pi_v<float> / 180;
    float c = std::cos(a), s = std::sin(a);
    Placement p;
    p.center = center;
    p.axisX[0] = width * c;
    p.axisX[1] = width * s;
    p.axisY[0] = -height * s;
    p.axisY[1] = height * c;
    return p;
}

bool Renderer::spriteShown(const World& w, const GameObject& o, float& width, float& height) {
    const Sprite& s = *o.sprite;
    if (s.color.a <= 0) return false;
    if (s.fillMethod != FillMethod::None && s.fillAmount <= 0) return false;
    Vec3 scale = o.worldScale();
    width = s.width * scale.x;
    height = s.height * scale.y;
    if (width == 0 || height == 0) return false;
    return !offScreen(w, o.position(), width, height);
}

void Renderer::drawSprite(const World& w, const GameObject& o) {
    const Sprite& s = *o.sprite;
    float width = 0, height = 0;
    if (!spriteShown(w, o, width, height)) return;
    const float ppu = w.pixelsPerUnit();
    SDL_Texture* tex = picture(s.picture, width * ppu, height * ppu);
    if (!tex) return;
    if (s.fillMethod == FillMethod::Radial && s.fillAmount < 1) {
        addQuad(w, place(o.position(), width, height, o.rotation()), s.color, s.fillMethod, s.fillAmount);
        flush(tex);
        return;
    }
    float fx = s.fillMethod == FillMethod::Horizontal ? std::clamp(s.fillAmount, 0.0f, 1.0f) : 1.0f;
    float fy = s.fillMethod == FillMethod::Vertical ? std::clamp(s.fillAmount, 0.0f, 1.0f) : 1.0f;
    copyQuad(w, tex, o.position(), width, height, o.rotation(), s.color, fx, fy, 0);
}

// Rectangles go through SDL_RenderCopyExF: one textured rectangle per call, which
// the software renderer (screenshots) draws without the seams it leaves between
// the two triangles of a geometry quad. `fx` keeps the left part, `fy` the bottom
// part; `shift` moves the rectangle along its own x axis by that many widths.
void Renderer::copyQuad(const World& w, SDL_Texture* tex, Vec3 center, float width, float height, float deg,
                        Color color, float fx, float fy, float shift) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float ppu = w.pixelsPerUnit();
    float a = deg * std::numbers::pi_v<float> / 180;
    // The kept part's centre, relative to the full rectangle's centre, in its own axes.
    float lx = (fx - 1) * 0.5f * std::abs(width) + shift * width;
    float ly = (fy - 1) * 0.5f * std::abs(height);
    if (width < 0) lx = -lx + 2 * shift * width;
    if (height < 0) ly = -ly;
    Vec3 c{center.x + std::cos(a) * lx - std::sin(a) * ly, center.y + std::sin(a) * lx + std::cos(a) * ly, center.z};
    float cx, cy;
    w.worldToScreen(c, cx, cy);
    float pw = std::abs(width) * fx * ppu, ph = std::abs(height) * fy * ppu;
    SDL_FRect dst{cx - pw / 2, cy - ph / 2, pw, ph};
    SDL_Rect src{0, static_cast<int>(std::lround(th * (1 - fy))), static_cast<int>(std::lround(tw * fx)),
                 static_cast<int>(std::lround(th * fy))};
    if (src.w <= 0 || src.h <= 0) return;
    int flip = (width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (height < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_SetTextureColorMod(tex, toByte(color.r), toByte(color.g), toByte(color.b));
    SDL_SetTextureAlphaMod(tex, toByte(color.a));
    // SDL turns clockwise on screen; the world turns counter-clockwise.
    SDL_RenderCopyExF(sdl_, tex, &src, &dst, -deg, nullptr, static_cast<SDL_RendererFlip>(flip));
}

int Renderer::labelPixels(const World& w, float size, float scaleY, float& wanted) const {
    wanted = size * std::abs(scaleY) * w.pixelsPerUnit() / CapHeightPerPixel;
    // Rasterised at the size it reaches the screen (a window smaller than the
    // game's pixel space draws it smaller).
    const float onScreen = wanted * outputScale();
    if (onScreen < 1) return 0;  // too small to read
    return std::min(static_cast<int>(std::lround(onScreen)), MaxFontPixels);
}

void Renderer::drawLabel(const World& w, const GameObject& o) {
    const Label& label = *o.label;
    if (label.text.empty() || label.color.a <= 0) return;
    Vec3 scale = o.worldScale();
    float ppu = w.pixelsPerUnit();
    float wanted = 0;
    int px = labelPixels(w, label.size, scale.y, wanted);
    if (px == 0) return;
    const TextBlock* t = text(label, px);
    if (!t || t->quads.empty()) return;

    // The glyphs are made at a whole pixel size; the block is stretched to the exact size.
    float k = wanted / t->px / ppu;
    float width = t->w * k * scale.x / std::abs(scale.y);
    float height = t->h * k * (scale.y < 0 ? -1.0f : 1.0f);
    if (offScreen(w, o.position(), 2 * width, height)) return;
    float shift = label.align == TextAlign::Left ? 0.5f : label.align == TextAlign::Right ? -0.5f : 0.0f;
    // Each glyph is a rectangle of the block: its centre placed in the block's
    // own axes (turned with the label), its size stretched like the block.
    const float sx = width / t->w, sy = height / t->h;  // world units per block pixel, signed
    const float a = o.rotation() * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), sn = std::sin(a);
    const Vec3 at = o.position();
    const int flip = (width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (height < 0 ? SDL_FLIP_VERTICAL : 0);
    const Uint8 r = toByte(label.color.r), g = toByte(label.color.g), b = toByte(label.color.b),
                al = toByte(label.color.a);
    if (o.rotation() == 0) {
        // Unturned: the block sits on whole pixels, as one texture of the whole
        // text would (SDL places a rectangle at its whole-pixel corner), and
        // each glyph at its place in the block stretched to that size, so the
        // glyphs keep their spacing and move together.
        float cx, cy;
        w.worldToScreen({at.x + shift * width, at.y, at.z}, cx, cy);
        const float bw = std::abs(width) * ppu, bh = std::abs(height) * ppu;
        const float x0 = std::floor(cx - bw / 2), y0 = std::floor(cy - bh / 2);
        const float kx = std::floor(bw) / t->w, ky = std::floor(bh) / t->h;
        for (const TextBlock::Quad& q : t->quads) {
            SDL_Texture* page = atlas_.page(q.page);
            if (!page) continue;
            float left = std::round(q.x * kx), right = std::round((q.x + q.src.w) * kx);
            float top = std::round(q.y * ky), bottom = std::round((q.y + q.src.h) * ky);
            if (width < 0) std::tie(left, right) = std::pair{std::floor(bw) - right, std::floor(bw) - left};
            if (height < 0) std::tie(top, bottom) = std::pair{std::floor(bh) - bottom, std::floor(bh) - top};
            SDL_FRect dst{x0 + left, y0 + top, right - left, bottom - top};
            SDL_SetTextureColorMod(page, r, g, b);
            SDL_SetTextureAlphaMod(page, al);
            SDL_RenderCopyExF(sdl_, page, &q.src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    for (const TextBlock::Quad& q : t->quads) {
        SDL_Texture* page = atlas_.page(q.page);
        if (!page) continue;
        float lx = (q.x + q.src.w * 0.5f - t->w * 0.5f) * sx + shift * width;
        float ly = (t->h * 0.5f - q.y - q.src.h * 0.5f) * sy;
        Vec3 centre{at.x + c * lx - sn * ly, at.y + sn * lx + c * ly, at.z};
        float cx, cy;
        w.worldToScreen(centre, cx, cy);
        float pw = std::abs(q.src.w * sx) * ppu, ph = std::abs(q.src.h * sy) * ppu;
        SDL_FRect dst{cx - pw / 2, cy - ph / 2, pw, ph};
        SDL_SetTextureColorMod(page, r, g, b);
        SDL_SetTextureAlphaMod(page, al);
        // SDL turns clockwise on screen; the world turns counter-clockwise.
        SDL_RenderCopyExF(sdl_, page, &q.src, &dst, -o.rotation(), nullptr, static_cast<SDL_RendererFlip>(flip));
    }
}

void Renderer::drawParticles(const World& w, const Particles& p) {
    float largest = std::max(p.sizeStart, p.sizeEnd) * w.pixelsPerUnit();
    if (largest <= 0) return;
    SDL_Texture* tex = picture(p.picture, largest, largest);
    if (!tex) return;
    for (const Particles::Particle& q : p.particles()) {
        float t = q.life > 0 ? std::clamp(q.age / q.life, 0.0f, 1.0f) : 1.0f;
        float size = p.sizeStart + (p.sizeEnd - p.sizeStart) * t;
        Color color = lerpColor(p.colorStart, p.colorEnd, t);
        if (size <= 0 || color.a <= 0) continue;
        addQuad(w, place(q.pos, size, size, q.angle), color, FillMethod::None, 1);
    }
    flush(tex);  // one call for the whole system: the particles share the picture
}

// ---- where things sit

std::vector<Renderer::ScreenItem> Renderer::screenItems(const World& w) {
    std::vector<ScreenItem> out;
    const float ppu = w.pixelsPerUnit();
    // A rectangle of `width` x `height` world units centred `shift` widths along its
    // own x axis from `center`, turned `deg`.
    auto rect = [&](ScreenItem& item, Vec3 center, float width, float height, float deg, float shift) {
        float a = deg * std::numbers::pi_v<float> / 180;
        Vec3 c{center.x + std::cos(a) * shift * width, center.y + std::sin(a) * shift * width, center.z};
        float cx, cy;
        w.worldToScreen(c, cx, cy);
        item.w = std::abs(width) * ppu;
        item.h = std::abs(height) * ppu;
        item.x = cx - item.w / 2;
        item.y = cy - item.h / 2;
        item.rotation = deg;
        item.flipX = width < 0;
        item.flipY = height < 0;
    };
    for (const Item& it : drawOrder(w)) {
        if (it.particles) {
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            float half =
                std::max(it.particles->sizeStart, it.particles->sizeEnd) * ppu * 0.75f;  // a turned square's reach
            for (const Particles::Particle& q : it.particles->particles()) {
                float px, py;
                w.worldToScreen(q.pos, px, py);
                minX = std::min(minX, px - half);
                minY = std::min(minY, py - half);
                maxX = std::max(maxX, px + half);
                maxY = std::max(maxY, py + half);
            }
            ScreenItem item{ScreenItem::Kind::Particles, "", it.particles->picture, it.particles->colorStart};
            item.x = minX;
            item.y = minY;
            item.w = maxX - minX;
            item.h = maxY - minY;
            out.push_back(item);
            continue;
        }
        const GameObject& o = *it.object;
        Vec3 scale = o.worldScale();
        if (o.sprite) {
            const Sprite& s = *o.sprite;
            ScreenItem item{ScreenItem::Kind::Picture, o.name, s.picture, s.color};
            rect(item, o.position(), s.width * scale.x, s.height * scale.y, o.rotation(), 0);
            item.fill = s.fillMethod;
            item.fillAmount = s.fillAmount;
            out.push_back(item);
        }
        if (o.label && !o.label->text.empty()) {
            const Label& label = *o.label;
            float wanted = 0;
            int px = labelPixels(w, label.size, scale.y, wanted);
            if (px == 0) continue;
            const TextBlock* t = text(label, px);
            if (!t || t->quads.empty()) continue;
            float k = wanted / t->px / ppu;
            float width = t->w * k * scale.x / std::abs(scale.y);
            float height = t->h * k * (scale.y < 0 ? -1.0f : 1.0f);
            float shift = label.align == TextAlign::Left ? 0.5f : label.align == TextAlign::Right ? -0.5f : 0.0f;
            ScreenItem item{ScreenItem::Kind::Text, o.name, label.text, label.color};
            rect(item, o.position(), width, height, o.rotation(), shift);
            out.push_back(item);
        }
    }
    return out;
}

// ---- pictures

float Renderer::outputScale() const {
    // A window smaller than the game's pixel space draws everything smaller:
    // pictures are made at the size they reach the screen.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(sdl_, &sx, &sy);
    float s = std::max(sx, sy);
    return s > 0 ? s : 1;
}

SDL_Texture* Renderer::picture(const std::string& name, float w, float h) {
    float k = outputScale();
    return ensure(name, std::abs(w) * k, std::abs(h) * k);
}

SDL_Texture* Renderer::ensure(const std::string& name, float w, float h) {
    if (failed_.count("picture:" + name)) return nullptr;
    auto it = made_.find(name);
    // A side at the largest texture serves any box: a larger one is never made.
    auto serves = [](int side, float need) { return side >= MaxBucket || side * SizeStep >= need; };
    if (it != made_.end() && it->second.texture &&
        (it->second.flat || (serves(it->second.w, w) && serves(it->second.h, h))))
        return it->second.texture;
    int bw = sizeBucket(w), bh = sizeBucket(h);
    if (it != made_.end() && it->second.texture) {
        // Never smaller than what it has: other boxes may need that side.
        bw = std::max(bw, it->second.w);
        bh = std::max(bh, it->second.h);
    }
    if (!makePicture(name, bw, bh)) return nullptr;
    return made_[name].texture;
}

// Makes the picture's texture at w x h (or its tiny one, for a picture of one
// colour): from the picture cache when it holds that size, else from the SVG.
bool Renderer::makePicture(const std::string& name, int w, int h) {
    std::string key = "picture:" + name;
    if (failed_.count(key)) return false;
    fs::path file = pictures_ / (name + ".svg");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        fail(key, "picture \"" + name + "\" not found (" + file.string() + ")");
        return false;
    }
    bool readOk = false;
    std::string svg = readFile(file, readOk);
    if (!readOk) {
        fail(key, "cannot read picture " + file.string());
        return false;
    }
    Picture& pic = made_[name];
    PictureCache* cache = PictureCache::active();
    const std::uint64_t hash = contentHash(svg);
    auto rasterise = [&](int rw, int rh, std::string& why) -> SDL_Surface* {
        if (cache)
            if (SDL_Surface* s = cache->load(hash, rw, rh)) {
                ++frameCounts_.cacheReads;
                return s;
            }
        std::string stretched = stretchedSvg(svg, rw, rh);
        SDL_RWops* rw_ops = SDL_RWFromConstMem(stretched.data(), static_cast<int>(stretched.size()));
        SDL_Surface* s = rw_ops ? IMG_LoadSizedSVG_RW(rw_ops, rw, rh) : nullptr;
        if (rw_ops) SDL_RWclose(rw_ops);
        ++frameCounts_.rasterisations;
        if (!s || s->w <= 0 || s->h <= 0) {
            why = s ? "it has no size" : IMG_GetError();
            if (s) SDL_FreeSurface(s);
            return nullptr;
        }
        if (cache) cache->store(hash, *s);
        return s;
    };
    std::string why;
    // A large picture is first looked at tiny: one colour all over (a dimming
    // layer, a plain panel) needs no more than that.
    if (!pic.flatKnown && static_cast<long>(w) * h > 64L * 64) {
        SDL_Surface* tiny = rasterise(FlatPixels, FlatPixels, why);
        if (!tiny) {
            fail(key, "picture " + file.string() + " is not a readable SVG: " + why);
            return false;
        }
        pic.flatKnown = true;
        pic.flat = oneColour(*tiny);
        SDL_FreeSurface(tiny);
    }
    if (pic.flat) w = h = FlatPixels;
    SDL_Surface* surface = rasterise(w, h, why);
    if (!surface) {
        fail(key, "picture " + file.string() + " is not a readable SVG: " + why);
        return false;
    }
    if (!pic.flatKnown) {
        pic.flatKnown = true;
        pic.flat = oneColour(*surface);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(sdl_, surface);
    ++frameCounts_.textureCreations;
    int tw = surface->w, th = surface->h;
    // The decoded pixels go as soon as they are a texture.
    SDL_FreeSurface(surface);
    if (!tex) {
        fail(key, "cannot make a texture of picture " + file.string() + ": " + SDL_GetError());
        return false;
    }
    setFiltering(tex);
    if (pic.texture) SDL_DestroyTexture(pic.texture);
    pic.texture = tex;
    pic.w = tw;
    pic.h = th;
    return true;
}

std::string checkPicture(const fs::path& file) {
    bool readOk = false;
    std::string svg = readFile(file, readOk);
    if (!readOk) return "cannot open picture " + file.string();
    // A picture whose very bytes read whole in an earlier run needs no second look.
    PictureCache* cache = PictureCache::active();
    const std::uint64_t hash = cache ? contentHash(svg) : 0;
    if (cache && cache->knownGood(hash)) return "";
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, MinBucket, MinBucket) : nullptr;
    if (rw) SDL_RWclose(rw);
    std::string why = !surface ? IMG_GetError() : surface->w <= 0 || surface->h <= 0 ? "it has no size" : "";
    if (surface) SDL_FreeSurface(surface);
    if (why.empty() && cache) cache->markGood(hash);
    return why.empty() ? "" : "picture " + file.string() + " is not a readable SVG: " + why;
}

// ---- text

const Renderer::TextBlock* Renderer::text(const Label& label, int px) {
    TextKey key{label.text, px, label.bold, label.align};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!fonts_.ok()) {
        fail("font:", fonts_.error());
        return nullptr;
    }
    // Laid out once per text: each later frame draws the same quads.
    px = textSize(label, px);
    TextBlock& block = texts_[key];
    block.lastUsed = frame_;
    block.px = px;
    TextLayout layout = layoutText(fonts_, label.text, px, label.bold, label.align);
    block.w = layout.w;
    block.h = layout.h;
    if (layout.w == 0) return &block;
    for (const TextLayout::Glyph& g : layout.glyphs) {
        const GlyphAtlas::Glyph* a = atlas_.glyph(px, label.bold, g.ch);
        if (!a || a->page < 0) continue;  // nothing to draw (a space)
        block.quads.push_back({a->page, a->src, g.x + a->dx, g.y + a->dy});
    }
    if (!atlas_.error().empty()) lastError_ = atlas_.error();
    return &block;
}

int Renderer::textSize(const Label& label, int px) {
    const bool bold = label.bold;
    if (textSizes_.empty()) return px;
    const std::vector<std::uint32_t> chars = decodeUtf8(label.text);
    // In the scene's first second the readied sizes may still be filling.
    auto hasAll = [&](int size) {
        if (sceneFrames_ <= SceneSettleFrames) return true;
        return std::all_of(chars.begin(), chars.end(),
                           [&](std::uint32_t ch) { return ch == '\n' || atlas_.has(size, bold, ch); });
    };
    // The size itself when it holds every character; else a readied size up
    // to a quarter octave larger (drawn a little smaller), else one up to a
    // tenth smaller (drawn a little larger), as a picture's texture one step
    // from its box is drawn as it is.
    const bool readied = textSizes_.count({bold, px}) != 0;
    if (readied && hasAll(px)) return px;
    auto above = textSizes_.upper_bound({bold, px});
    if (above != textSizes_.end() && above->first == bold && above->second <= std::lround(px * SizeStep) + 1 &&
        hasAll(above->second))
        return above->second;
    if (auto below = textSizes_.lower_bound({bold, px}); below != textSizes_.begin()) {
        below = std::prev(below);
        if (below->first == bold && below->second >= std::lround(px * 0.9f) && hasAll(below->second))
            return below->second;
    }
    textSizes_.insert({bold, px});  // made now, and used from now on
    return px;
}

void Renderer::drawBlock(const TextBlock& b, float x, float y, float k, SDL_Color color) {
    for (const TextBlock::Quad& q : b.quads) {
        SDL_Texture* page = atlas_.page(q.page);
        if (!page) continue;
        SDL_FRect dst{x + q.x * k, y + q.y * k, q.src.w * k, q.src.h * k};
        SDL_SetTextureColorMod(page, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(page, color.a);
        SDL_RenderCopyF(sdl_, page, &q.src, &dst);
    }
}

// ---- offscreen

namespace {

const char* kindName(Renderer::ScreenItem::Kind k) {
    switch (k) {
        case Renderer::ScreenItem::Kind::Picture:
            return "picture";
        case Renderer::ScreenItem::Kind::Text:
            return "text";
        default:
            return "particles";
    }
}

const char* fillName(FillMethod f) {
    switch (f) {
        case FillMethod::Horizontal:
            return "horizontal";
        case FillMethod::Vertical:
            return "vertical";
        case FillMethod::Radial:
            return "radial";
        default:
            return "none";
    }
}

std::string writeScreenItems(const World& w, const std::vector<Renderer::ScreenItem>& items, const fs::path& file) {
    nlohmann::json list = nlohmann::json::array();
    for (const Renderer::ScreenItem& i : items)
        list.push_back({{"kind", kindName(i.kind)},
                        {"name", i.name},
                        {"what", i.what},
                        {"color", {toByte(i.color.r), toByte(i.color.g), toByte(i.color.b), toByte(i.color.a)}},
                        {"rect", {i.x, i.y, i.w, i.h}},
                        {"rotation", i.rotation},
                        {"flipX", i.flipX},
                        {"flipY", i.flipY},
                        {"fill", fillName(i.fill)},
                        {"fillAmount", i.fillAmount}});
    nlohmann::json j = {{"width", w.screenWidth()}, {"height", w.screenHeight()}, {"items", std::move(list)}};
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << j.dump(1) << "\n";
    f.close();
    return f ? "" : "cannot write " + file.string();
}

}  // namespace

std::string saveScreenshot(const World& w, const fs::path& pictures, const fs::path& out, const fs::path& rectsOut) {
    int width = w.screenWidth(), height = w.screenHeight();
    if (width <= 0 || height <= 0)
        return "cannot take a screenshot of a " + std::to_string(width) + "x" + std::to_string(height) + " screen";
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return std::string("cannot make a screenshot surface: ") + SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        SDL_FreeSurface(surface);
        return std::string("cannot make a software renderer: ") + SDL_GetError();
    }
    std::string error;
    {
        Renderer r(sdl, pictures, Renderer::findFont(false), Renderer::findFont(true));
        r.setPrepareBudget(0);  // one frame: only what it shows
        r.draw(w);
        SDL_RenderFlush(sdl);
        error = r.lastError();
        if (!rectsOut.empty())
            if (std::string e = writeScreenItems(w, r.screenItems(w), rectsOut); !e.empty()) error = e;
    }
    SDL_DestroyRenderer(sdl);
    if (IMG_SavePNG(surface, out.c_str()) != 0)
        error = "cannot write screenshot " + out.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return error;
}

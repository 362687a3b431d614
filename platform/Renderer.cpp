#include "platform/Renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/Animator.h"
#include "platform/DrawSizes.h"
#include "platform/FocusRing.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Prefs.h"
#include "platform/World.h"

namespace fs = std::filesystem;
using namespace draw_sizes;

namespace {

constexpr int HiddenPixels = 128;  // the most a hidden object's picture is readied at
// The engine's notice: text height and distance from the bottom edge, as
// fractions of the screen height.
constexpr float NoticeTextPerScreen = 0.018f, NoticeMarginPerScreen = 0.03f;

struct Point {
    float x, y;
};

void initLibraries(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    static bool imageStarted = false;
    if (!imageStarted) {
        IMG_Init(IMG_INIT_PNG);
        imageStarted = true;
    }
}

Color lerpColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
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

bool removedFromWorld(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroyed()) return true;
    return false;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* r, fs::path pictures, std::string fontPath, std::string boldFontPath)
    : sdl_(r),
      fontPath_(std::move(fontPath)),
      boldFontPath_(std::move(boldFontPath)),
      pictureTextures_(r, std::move(pictures),
                       [this](const std::string& message) {
                           lastError_ = message;
                           SDL_LogError(SDL_LOG_CATEGORY_RENDER, "%s", message.c_str());
                       }),
      atlas_(r, fonts_) {
    initLibraries(lastError_);
    if (lastError_.empty()) fonts_.open(fontPath_, boldFontPath_);
}

size_t Renderer::textureCount() const { return pictureTextures_.count() + atlas_.pageCount(); }

std::pair<int, int> Renderer::textureSize(const std::string& picture) const { return pictureTextures_.size(picture); }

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

bool Renderer::readyFrame(const World& w, double budget) {
    startFrame(w);
    frameCounts_ = {};
    const auto t0 = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    const auto madeSome = [&] {
        const TextureStore::Work& made = pictureTextures_.work();
        return made.rasterisations + made.cacheReads + atlas_.rasterised > 0;
    };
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
        if (!it.object->sprite || !spriteShown(w, *it.object, width, height)) continue;
        // A large picture is rasterised over several passes.
        const std::string& name = it.object->sprite->picture;
        const float k = w.pixelsPerUnit() * outputScale();
        // A picture that has a texture serving this box goes on, even with a
        // larger one under way for another object.
        if (!pictureTextures_.ensureWithin(name, std::abs(width) * k, std::abs(height) * k, budget - spent()) &&
            pictureTextures_.pending(name)) {
            complete = false;
            break;
        }
        if (const PictureMark* m = markOf(w, *it.object->sprite))
            picture(m->picture, width * m->size * w.pixelsPerUnit(), height * m->size * w.pixelsPerUnit());
    }
    countWork();
    return complete;
}

// A new scene is readied (in the language shown); so are the marks when they
// come into use in a scene already running (the readying goes on from where
// the scene's frames are).
void Renderer::startFrame(const World& w) {
    followLanguage(w);
    marksShown_ = w.pictureMarks().showing(w);
    if (w.currentScene() != scene_) {
        startScene(w);
        startText(w);
    } else if (marksShown_ && !marksReadied_) {
        const long frames = sceneFrames_;
        startScene(w);
        sceneFrames_ = frames;
    }
}

const PictureMark* Renderer::markOf(const World& w, const Sprite& s) const {
    if (!marksShown_) return nullptr;
    // A gauge part-way filled shows part of its picture: no mark would fit it.
    if (s.fillMethod != FillMethod::None && s.fillAmount < 1) return nullptr;
    return w.pictureMarks().find(s.picture);
}

void Renderer::draw(const World& w) {
    ++frame_;
    frameCounts_ = {};
    startFrame(w);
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
    if (auto ring = w.keyFocus().ring()) drawFocusRing(sdl_, *ring, static_cast<float>(w.screenWidth()) / 360);
    drawNotice(w);
    // A scene's first frame makes only what it shows, so it reaches the
    // screen soonest (the page's start waits for it); readying the rest
    // starts with the next frame.
    if (sceneFrames_ > 1) {
        prepareSome(w);
        prepareGlyphs();
    }
    dropUnused();
    countWork();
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
    marksReadied_ = marksShown_;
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
    pictureTextures_.keepOnly(want);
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
        if (const PictureMark* m = markOf(w, *o.sprite)) add(m->picture, b.w * m->size, b.h * m->size);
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
    // By the end of the scene's first second everything is ready, or is
    // being made at the catch-up budget; thirty frames later the rest at once.
    const bool all = sceneFrames_ >= SceneSettleFrames - 5;
    const double allowed = sceneFrames_ >= SceneSettleFrames + 25 ? std::numeric_limits<double>::infinity()
                           : all                                  ? catchUpBudget_
                                                                  : prepareBudget_;
    while (!pending_.empty()) {
        const auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
        const Job& job = pending_.back();
        const double budget = allowed - spent();
        // A large picture goes on in the next frame.
        if (!pictureTextures_.ensureWithin(job.picture, static_cast<float>(job.w), static_cast<float>(job.h), budget) &&
            pictureTextures_.pending(job.picture))
            break;
        pending_.pop_back();
        if (spent() >= allowed) break;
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
        const ScreenRect b = w.screenRect(shape->bounds());
        SDL_FRect r{b.x, b.y, b.w, b.h};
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
    const std::string& problem = w.prefs().saveProblem();
    if (problem.empty()) return;
    const std::string notice =
        translations_ ? Translations::fill(translations_->shown(Prefs::SaveNoticeText), {translations_->shown(problem)})
                      : w.prefs().saveNotice();
    int px = std::max(10, static_cast<int>(std::lround(w.screenHeight() * NoticeTextPerScreen)));
    const TextBlock* t = text(Label{notice, 0, Color{}, TextAlign::Center, false}, px, false);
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

bool Renderer::offScreen(const World& w, Vec3 c, float width, float height) {
    float cx, cy;
    w.worldToScreen(c, cx, cy);
    float r = 0.5f * std::hypot(width, height) * w.pixelsPerUnit();
    return cx + r < 0 || cy + r < 0 || cx - r > w.screenWidth() || cy - r > w.screenHeight();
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
    // The mark takes the picture's colour too, so it fades and dims with it.
    if (const PictureMark* m = markOf(w, s))
        if (SDL_Texture* mark = picture(m->picture, width * m->size * ppu, height * m->size * ppu))
            copyQuad(w, mark, o.position(), width * m->size, height * m->size, o.rotation(), s.color, 1, 1, 0);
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
    followLanguage(w);
    std::vector<ScreenItem> out;
    const float ppu = w.pixelsPerUnit();
    marksShown_ = w.pictureMarks().showing(w);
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
            if (const PictureMark* m = markOf(w, s)) {
                ScreenItem mark{ScreenItem::Kind::Picture, o.name, m->picture, s.color};
                rect(mark, o.position(), s.width * scale.x * m->size, s.height * scale.y * m->size, o.rotation(), 0);
                out.push_back(mark);
            }
        }
        if (o.label && !o.label->text.empty()) {
            const Label& label = *o.label;
            float width = 0, height = 0, shift = 0;
            if (!labelBox(w, o, width, height, shift)) continue;
            ScreenItem item{ScreenItem::Kind::Text, o.name, w.shownText(label), label.color};
            item.source = label.verbatim ? std::string() : label.text;  // none: no table has it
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
    return pictureTextures_.ensure(name, std::abs(w) * k, std::abs(h) * k);
}

void Renderer::countWork() {
    const TextureStore::Work made = pictureTextures_.takeWork();
    frameCounts_.rasterisations += made.rasterisations;
    frameCounts_.cacheReads += made.cacheReads;
    frameCounts_.textureCreations += made.textureCreations;
    frameCounts_.glyphs += atlas_.rasterised;
    frameCounts_.textTextures += atlas_.pagesMade;
    atlas_.rasterised = atlas_.pagesMade = 0;
    total_ += frameCounts_;
}

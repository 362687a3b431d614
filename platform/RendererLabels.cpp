// The labels' part of the Renderer: texts laid out once from the glyph
// atlas, drawn glyph by glyph, and the glyphs a scene shows readied over its
// first frames.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/DrawSizes.h"
#include "platform/GameObject.h"
#include "platform/Renderer.h"
#include "platform/TextLayout.h"
#include "platform/World.h"

using namespace draw_sizes;

namespace {

// DejaVu's capital letters are about this fraction of the font's pixel size.
constexpr float CapHeightPerPixel = 0.72f;
constexpr int MaxFontPixels = 512;  // larger text is drawn scaled up
// A hidden label's characters are readied down to this fraction of its size.
constexpr int HiddenTextRange = 3;
// The largest a hidden label's text is readied at, as a fraction of the
// screen height (the round's title lines are about 0.03).
constexpr float HiddenTextPerScreen = 0.08f;
constexpr long TextFramesToKeep = 120;  // unused text layouts go after this many frames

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

// The characters counters and code-built texts put into labels (scores,
// prices, "x20", "+150", "12:30", "50%"), readied at every label size.
constexpr const char* CounterCharacters = "0123456789+-x:%,. ";

}  // namespace

void Renderer::layOut(const World& w, const GameObject& o) {
    const Label& label = *o.label;
    if (label.text.empty() || label.color.a <= 0) return;
    float wanted = 0;
    if (const int px = labelPixels(w, label.size, o.worldScale().y, wanted); px > 0) text(label, px);
}

// ---- readying a scene's glyphs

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
                std::vector<std::uint32_t> own = decodeUtf8(w.shownText(*o.label));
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

void Renderer::dropUnused() {
    std::erase_if(texts_, [&](auto& entry) { return frame_ - entry.second.lastUsed > TextFramesToKeep; });
}

int Renderer::labelPixels(const World& w, float size, float scaleY, float& wanted) const {
    wanted = size * std::abs(scaleY) * w.pixelsPerUnit() / CapHeightPerPixel;
    // Rasterised at the size it reaches the screen (a window smaller than the
    // game's pixel space draws it smaller).
    const float onScreen = wanted * outputScale();
    if (onScreen < 1) return 0;  // too small to read
    return std::min(static_cast<int>(std::lround(onScreen)), MaxFontPixels);
}

const Renderer::TextBlock* Renderer::labelBox(const World& w, const GameObject& o, float& width, float& height,
                                              float& shift) {
    const Label& label = *o.label;
    const Vec3 scale = o.worldScale();
    float wanted = 0;
    const int px = labelPixels(w, label.size, scale.y, wanted);
    if (px == 0) return nullptr;
    const TextBlock* t = text(label, px);
    if (!t || t->quads.empty()) return nullptr;
    shift = label.align == TextAlign::Left ? 0.5f : label.align == TextAlign::Right ? -0.5f : 0.0f;
    // The glyphs are made at a whole pixel size; the block is stretched to the exact size.
    auto measure = [&] {
        const float k = wanted / t->px / w.pixelsPerUnit();
        width = t->w * k * scale.x / std::abs(scale.y);
        height = t->h * k * (scale.y < 0 ? -1.0f : 1.0f);
    };
    measure();
    if (w.textScale() == 1) return t;
    const float growth = labelGrowth(w, o, width, height, shift);
    const int grownPx = labelPixels(w, label.size * growth, scale.y, wanted);
    if (grownPx == 0) return nullptr;
    t = text(label, grownPx);
    if (!t || t->quads.empty()) return nullptr;
    measure();
    return t;
}

// A neighbour's box in world units: its picture's, else its label's at its
// size grown by `growth` about its anchor. False when it shows nothing.
bool Renderer::neighbourBox(const World& w, const GameObject& s, float growth, float& l, float& r, float& b, float& t) {
    if (!s.shown()) return false;
    const Vec3 at = s.position(), scale = s.worldScale();
    if (s.sprite) {
        const float hw = std::abs(s.sprite->width * scale.x) / 2, hh = std::abs(s.sprite->height * scale.y) / 2;
        l = at.x - hw, r = at.x + hw, b = at.y - hh, t = at.y + hh;
        return hw > 0 && hh > 0;
    }
    if (!s.label || s.label->text.empty()) return false;
    float wanted = 0;
    const int px = labelPixels(w, s.label->size, scale.y, wanted);
    const TextBlock* block = px > 0 ? text(*s.label, px) : nullptr;
    if (!block || block->quads.empty()) return false;
    const float k = wanted / block->px / w.pixelsPerUnit() * growth;
    const float wide = std::abs(block->w * k * scale.x / scale.y), tall = block->h * k;
    const float shift = s.label->align == TextAlign::Left ? 0.5f : s.label->align == TextAlign::Right ? -0.5f : 0.0f;
    const float cx = at.x + shift * wide;
    l = cx - wide / 2, r = cx + wide / 2, b = at.y - tall / 2, t = at.y + tall / 2;
    return true;
}

float Renderer::labelGrowth(const World& w, const GameObject& o, float width, float height, float shift) {
    const float wanted = w.textScale();
    const float wide = std::abs(width), tall = std::abs(height);
    if (wanted <= 1 || wide <= 0 || tall <= 0) return 1;
    // Titles and counters are large already: only small labels grow, up to this
    // share of the screen's width in cap height.
    constexpr float LargeCapShare = 0.05f;
    const float cap = o.label->size * std::abs(o.worldScale().y);
    float most = std::min(wanted, std::max(1.0f, LargeCapShare * 2 * w.halfWidth() / cap));
    // The room: the picture the label sits on (a button, a row), else the screen.
    constexpr float ScreenMargin = 0.1f;
    float left = -w.halfWidth() + ScreenMargin, right = w.halfWidth() - ScreenMargin;
    const GameObject* holder = o.parent();
    for (int up = 0; holder && !holder->sprite && up < 2; ++up) holder = holder->parent();
    if (holder && holder->sprite) {
        const Vec3 s = holder->worldScale();
        const float half = std::abs(holder->sprite->width * s.x) / 2;
        left = holder->position().x - half;
        right = holder->position().x + half;
        most = std::min(most, std::abs(holder->sprite->height * s.y) / tall);
    }
    // Its neighbours on the same holder stop it: one beside it where it would
    // grow into it, one above or below where it would grow taller into it (a
    // label neighbour counted at its own full growth).
    const Vec3 me = o.position();
    const float cx = me.x + shift * wide;
    const float ml = cx - wide / 2, mr = cx + wide / 2, mb = me.y - tall / 2, mt = me.y + tall / 2;
    constexpr float Gap = 0.04f;
    if (const GameObject* parent = o.parent())
        for (const auto& child : parent->children()) {
            float l, r, b, t;
            if (child.get() == &o || !neighbourBox(w, *child, wanted, l, r, b, t)) continue;
            const bool besideRows = b < me.y + tall * wanted / 2 && t > me.y - tall * wanted / 2;
            const bool apartInX = r <= ml || l >= mr;
            const bool apartInY = t <= mb || b >= mt;
            if (besideRows && apartInX) {
                if (l >= mr) right = std::min(right, l - Gap);
                if (r <= ml) left = std::max(left, r + Gap);
            } else if (!apartInX && apartInY) {
                const float room = b >= mt ? b - me.y : me.y - t;
                most = std::min(most, 2 * (room - Gap) / tall);
            }
        }
    // The label grows away from its anchor: a left-aligned one rightwards, a
    // right-aligned one leftwards, a centred one both ways.
    const float at = me.x;
    const float room = shift > 0 ? right - at : shift < 0 ? at - left : 2 * std::min(at - left, right - at);
    // Whole-pixel glyph advances make a grown text a little wider than in proportion.
    constexpr float AdvanceSlack = 0.96f;
    most = std::min(most, room * AdvanceSlack / wide);
    return std::clamp(most, 1.0f, wanted);
}

void Renderer::drawLabel(const World& w, const GameObject& o) {
    const Label& label = *o.label;
    if (label.text.empty() || label.color.a <= 0) return;
    const float ppu = w.pixelsPerUnit();
    float width = 0, height = 0, shift = 0;
    const TextBlock* t = labelBox(w, o, width, height, shift);
    if (!t) return;
    if (offScreen(w, o.position(), 2 * width, height)) return;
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

// ---- text

void Renderer::followLanguage(const World& w) {
    if (w.translations() == translations_) return;
    translations_ = w.translations();
    texts_.clear();
    if (scene_ >= 0) startText(w);
}

const Renderer::TextBlock* Renderer::text(const Label& label, int px, bool translate) {
    std::string shown = translate && !label.verbatim && translations_ ? translations_->shown(label.text) : label.text;
    TextKey key{std::move(shown), px, label.bold, label.align};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!fonts_.ok()) {
        fail("font:", fonts_.error());
        return nullptr;
    }
    // Laid out once per text: each later frame draws the same quads.
    px = textSize(key.text, label.bold, px);
    TextBlock& block = texts_[key];
    block.lastUsed = frame_;
    block.px = px;
    TextLayout layout = layoutText(fonts_, key.text, px, label.bold, label.align);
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

int Renderer::textSize(const std::string& shown, bool bold, int px) {
    if (textSizes_.empty()) return px;
    const std::vector<std::uint32_t> chars = decodeUtf8(shown);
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

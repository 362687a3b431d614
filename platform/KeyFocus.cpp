#include "platform/KeyFocus.h"

#include <algorithm>

#include "platform/World.h"

std::optional<KeyFocus::Target> KeyFocus::target(const World& w, GameObject& o, bool pressable) {
    if (!o.trigger || !o.trigger->touchable || o.destroyed() || !o.shown() || !o.isControl()) return std::nullopt;
    auto shape = o.worldTrigger();
    if (!shape || shape->empty()) return std::nullopt;
    const ScreenRect r = w.screenRect(shape->bounds());
    const auto sw = static_cast<float>(w.screenWidth()), sh = static_cast<float>(w.screenHeight());
    if (r.w * r.h > CoverShare * sw * sh) return std::nullopt;
    float x, y;
    w.worldToScreen(shape->center, x, y);
    // A page moved off the screen, or a control only partly on it, is not for the focus.
    if (x < 0 || y < 0 || x >= sw || y >= sh) return std::nullopt;
    if (w.hitTest(x, y) != &o) return std::nullopt;
    if (pressable && !w.takesPressAt(x, y)) return std::nullopt;
    return Target{&o, r, x, y};
}

std::vector<KeyFocus::Target> KeyFocus::targets(const World& w, bool pressable) {
    std::vector<Target> out;
    for (GameObject* o : w.objects())
        if (o->trigger)
            if (auto t = target(w, *o, pressable)) out.push_back(*t);
    return out;
}

void KeyFocus::focus(const Target& t) {
    focusId_ = t.object->id();
    rect_ = t.rect;
    placed_ = true;
}

void KeyFocus::refocus(const World& w) {
    if (GameObject* o = w.byId(focusId_))
        if (auto t = target(w, *o, false)) {
            rect_ = t->rect;  // it may have moved
            return;
        }
    // Covered by a panel or gone with its page: it is the one to come back to.
    if (focusId_ != 0) {
        std::erase(left_, focusId_);
        left_.push_back(focusId_);
        if (left_.size() > MostLeft) left_.erase(left_.begin());
        focusId_ = 0;
    }
    // A control just shown or uncovered takes the focus at once (a switch's
    // other state, a panel that opened): a press there meets the press rule.
    for (auto it = left_.rbegin(); it != left_.rend(); ++it)
        if (GameObject* o = w.byId(*it))
            if (auto t = target(w, *o, false)) {
                left_.erase(std::next(it).base());
                focus(*t);
                return;
            }
    const std::vector<Target> all = targets(w, false);
    std::vector<ScreenRect> rects;
    for (const Target& t : all) rects.push_back(t.rect);
    if (auto i = nearestTo(rect_, rects)) focus(all[*i]);
}

void KeyFocus::show(const World& w) {
    shown_ = true;
    // The first time, the focus starts at the control nearest the screen's centre.
    if (!placed_) rect_ = {static_cast<float>(w.screenWidth()) / 2, static_cast<float>(w.screenHeight()) / 2, 0, 0};
    refocus(w);
}

void KeyFocus::input(World& w, Input in) {
    if (in == Input::Back) {
        if (!shown_) show(w);
        back(w);
        return;
    }
    // The first key shows where the focus is and does nothing else.
    if (!shown_) {
        show(w);
        return;
    }
    refocus(w);
    GameObject* current = w.byId(focusId_);
    if (!current) return;
    if (in == Input::Press) {
        if (auto t = target(w, *current, false)) tap(w, t->x, t->y);
        return;
    }
    const FocusDirection d = in == Input::Up     ? FocusDirection::Up
                             : in == Input::Down ? FocusDirection::Down
                             : in == Input::Left ? FocusDirection::Left
                                                 : FocusDirection::Right;
    std::vector<Target> all = targets(w, true);
    std::erase_if(all, [&](const Target& t) { return t.object == current; });
    std::vector<ScreenRect> rects;
    for (const Target& t : all) rects.push_back(t.rect);
    if (auto i = nearestInDirection(rect_, d, rects)) focus(all[*i]);
}

void KeyFocus::back(World& w) {
    for (const std::string& name : backControls_)
        for (GameObject* o : w.findAll(name))
            if (auto t = target(w, *o, false)) {
                tap(w, t->x, t->y);
                return;
            }
}

void KeyFocus::tap(World& w, float x, float y) {
    // A second press before the first one's release: that release comes first,
    // as a finger's would.
    if (release_) w.pointerUp(release_->x, release_->y);
    w.pointerDown(x, y);
    release_ = Release{x, y, w.frameCount()};
}

void KeyFocus::beforeFrame(World& w) {
    // The press has had its frame: the release follows in this one.
    if (!release_ || w.frameCount() <= release_->afterFrame) return;
    w.pointerUp(release_->x, release_->y);
    release_.reset();
}

void KeyFocus::afterFrame(const World& w) {
    if (shown_) refocus(w);
}

void KeyFocus::sceneCleared() {
    focusId_ = 0;
    left_.clear();
    release_.reset();
}

std::optional<ScreenRect> KeyFocus::ring() const {
    if (!shown_ || focusId_ == 0) return std::nullopt;
    return rect_;
}

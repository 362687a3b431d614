#include "platform/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/Prefs.h"
#include "platform/WrongOperation.h"

World::World()
    : ownPrefs_(std::make_unique<Prefs>()),
      ownClock_(std::make_unique<FixedClock>()),
      ownUrl_(std::make_unique<RecordingUrlOpener>()),
      ownVideo_(std::make_unique<FakeRewardedVideo>()),
      ownClipboard_(std::make_unique<RecordingClipboard>()) {
    prefs_ = ownPrefs_.get();
    clipboard_ = ownClipboard_.get();
    clock_ = ownClock_.get();
    url_ = ownUrl_.get();
    video_ = ownVideo_.get();
    if (!current_) current_ = this;
}

World::~World() {
    // Removal handlers reach their world through World::current(), so this world has to be the
    // current one while its scene is torn down. Afterwards the previous world is put back, or none
    // if this was it.
    World* previous = current_;
    current_ = this;
    clearScene();
    current_ = previous == this ? nullptr : previous;
}

void World::noWorld() {
    std::fprintf(stderr, "no world is running\n");
    std::abort();
}

Prefs& World::prefs() { return *prefs_; }

// ---- camera

Vec3 World::screenToWorld(float px, float py, float depth) const {
    // On a 1080 by 1920 screen half the height is 6.6 units, so a unit is about 145.5 pixels and
    // the pixel (540, 0) becomes (0, 6.6). A depth of 10 lands on the plane z = 0.
    float ppu = pixelsPerUnit();
    return {(px - screenW_ * 0.5f) / ppu, (screenH_ * 0.5f - py) / ppu, CameraZ + depth};
}

void World::worldToScreen(Vec3 p, float& px, float& py) const {
    float ppu = pixelsPerUnit();
    px = screenW_ * 0.5f + p.x * ppu;
    py = screenH_ * 0.5f - p.y * ppu;
}

ScreenRect World::screenRect(const Box& b) const {
    float x0, y0, x1, y1;
    worldToScreen(b.min(), x0, y1);
    worldToScreen(b.max(), x1, y0);
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- data

void World::addTemplate(std::unique_ptr<GameObject> proto) {
    // The name is copied out before the object is moved into the map. A template already held
    // under that name is replaced.
    std::string n = proto->name;
    templates_[n] = std::move(proto);
}

const GameObject* World::findTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* World::templateForEdit(const std::string& name) {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

void World::addScene(SceneData scene) {
    int i = scene.index;
    scenes_[i] = std::move(scene);
}

const SceneData* World::scene(int index) const {
    auto it = scenes_.find(index);
    return it == scenes_.end() ? nullptr : &it->second;
}

const SceneData* World::sceneByName(const std::string& name) const {
    for (auto& [i, s] : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- finding

const std::vector<GameObject*>* World::named(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

// The index lists objects by creation order, as all_ does, so the first match
// is the one a walk over every object finds. An object renamed by plain
// assignment still sits under its old name: the name check skips it there.
GameObject* World::find(const std::string& name) const {
    if (const auto* list = named(name))
        for (GameObject* o : *list)
            if (o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findWithTag(const std::string& tag) const {
    for (GameObject* o : all_)
        if (o->tag == tag && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* World::findAny(const std::string& name) const {
    if (const auto* list = named(name))
        for (GameObject* o : *list)
            if (o->name == name) return o;
    return nullptr;
}

GameObject* World::byId(ObjectId id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<GameObject*> World::findAll(const std::string& name) const {
    std::vector<GameObject*> out;
    if (const auto* list = named(name))
        for (GameObject* o : *list)
            if (o->name == name && o->activeInHierarchy()) out.push_back(o);
    return out;
}

void World::rename(GameObject* obj, const std::string& newName) {
    if (!obj) return;
    obj->name = newName;
    // An object outside the world is in no index; registerTree files it under its name when it
    // enters.
    if (!obj->inWorld_) return;
    // Has to come before indexedName_ changes, because unindex uses it to find the old list.
    unindex(obj);
    // Into its place by creation order (ids grow with creation).
    auto& list = byName_[newName];
    // Keeps the order that find relies on for its first match: with ids 3 and 9 in the list, 5
    // goes between them.
    auto at = std::upper_bound(list.begin(), list.end(), obj,
                               [](const GameObject* a, const GameObject* b) { return a->id_ < b->id_; });
    list.insert(at, obj);
    obj->indexedName_ = newName;
}

void World::unindex(GameObject* obj) {
    auto it = byName_.find(obj->indexedName_);
    if (it == byName_.end()) return;
    std::erase(it->second, obj);
    if (it->second.empty()) byName_.erase(it);
}

// ---- creating and removing

void World::registerTree(GameObject* obj) {
    // A parent takes its id before its children, and ids only grow, so all_ and the name lists are
    // in id order without sorting.
    obj->id_ = nextId_++;
    obj->inWorld_ = true;
    obj->destroyed_ = false;
    obj->destroyAt_.reset();
    byId_[obj->id_] = obj;
    all_.push_back(obj);
    obj->indexedName_ = obj->name;
    byName_[obj->name].push_back(obj);
    for (auto& c : obj->children_) registerTree(c.get());
}

void World::createdTree(GameObject* obj) {
    // Handlers may remove things; walk by index and re-check.
    for (size_t i = 0; i < obj->components_.size(); ++i) obj->components_[i]->onCreated();
    for (size_t i = 0; i < obj->children_.size(); ++i) createdTree(obj->children_[i].get());
}

void World::addToWorld(GameObject* obj) {
    registerTree(obj);
    peakObjects_ = std::max(peakObjects_, all_.size());
}

GameObject* World::instantiate(const std::string& templateName) {
    const GameObject* t = findTemplate(templateName);
    return t ? instantiate(*t) : nullptr;
}

GameObject* World::instantiate(const std::string& templateName, Vec3 position, std::optional<float> rotation) {
    const GameObject* t = findTemplate(templateName);
    return t ? instantiate(*t, position, rotation) : nullptr;
}

GameObject* World::instantiate(const GameObject& original, std::optional<Vec3> position, std::optional<float> rotation,
                               GameObject* parent) {
    auto copy = original.clone();
    // The suffix goes on before addToWorld indexes the name. Copying a live "A(Clone)" gives
    // "A(Clone)(Clone)".
    copy->name = original.name + "(Clone)";
    GameObject* raw = copy.get();
    if (parent) {
        parent->addChild(std::move(copy));
    } else {
        copy->parent_ = nullptr;
        roots_.push_back(std::move(copy));
    }
    if (position) raw->setPosition(*position);
    // The wanted rotation is in world terms, so the parent's share is taken off: 90 under a parent
    // turned by 30 is stored as 60.
    if (rotation) raw->localRotation = *rotation - (raw->parent_ ? raw->parent_->rotation() : 0.0f);
    // The whole tree is registered before the first onCreated runs, so a handler can already find
    // its children by name or id.
    addToWorld(raw);
    createdTree(raw);
    return raw;
}

void World::destroy(GameObject* obj, double delay) {
    if (!obj || !obj->inWorld_) return;
    if (delay <= 0) {
        // Only a mark: the object stays in the lists and in memory until endOfFrameRemovals, so
        // code still running on it keeps a valid pointer.
        obj->destroyed_ = true;
        removalsPending_ = true;
        return;
    }
    gameclock::Ticks at = ticks_ + gameclock::fromSeconds(delay);
    // The earliest request wins. After a delay of 2 seconds, another call with 5 does not prolong
    // the object's life.
    if (!obj->destroyAt_ || at < *obj->destroyAt_) obj->destroyAt_ = at;
    nextTimedRemoval_ = std::min(nextTimedRemoval_, at);
}

// Takes a tree out of the indexes, children first, and runs its removal handlers. It frees
// nothing: the callers do that once every handler has run. Scheduled calls are cancelled so that
// none is left for a component about to go.
void World::unregisterTree(GameObject* obj) {
    for (auto& c : obj->children_) unregisterTree(c.get());
    for (auto& c : obj->components_) {
        scheduler_.cancelAll(c.get());
        c->onRemoved();
    }
    obj->inWorld_ = false;
    byId_.erase(obj->id_);
    unindex(obj);
    if (pressedId_ == obj->id_) pressedId_ = 0;
}

void World::endOfFrameRemovals() {
    // Nothing destroyed since the last pass and no delayed removal due: no pass.
    if (!removalsPending_ && nextTimedRemoval_ > ticks_) return;
    // Both are reset before the handlers run, so a destroy made inside onRemoved stays noted for a
    // later pass. The walk below rebuilds the earliest time from the delays still running.
    removalsPending_ = false;
    nextTimedRemoval_ = std::numeric_limits<gameclock::Ticks>::max();
    std::vector<GameObject*> doomed;
    for (GameObject* o : all_) {
        if (!o->inWorld_) continue;
        // A removal still to come keeps the next pass in view.
        if (o->destroyAt_ && *o->destroyAt_ > ticks_) nextTimedRemoval_ = std::min(nextTimedRemoval_, *o->destroyAt_);
        bool due = o->destroyed_ || (o->destroyAt_ && *o->destroyAt_ <= ticks_);
        if (!due) continue;
        // Skip objects whose ancestor goes too: removing the ancestor takes them.
        bool ancestorDoomed = false;
        for (GameObject* p = o->parent_; p; p = p->parent_)
            if (p->destroyed_ || (p->destroyAt_ && *p->destroyAt_ <= ticks_)) ancestorDoomed = true;
        if (!ancestorDoomed) doomed.push_back(o);
    }
    if (doomed.empty()) return;
    // The order matters: handlers run while all the doomed objects still exist, then the plain
    // pointers and contact pairs are dropped, and only then does erasing the owners free the
    // memory. Freeing sooner would leave the inWorld_ check reading dead objects.
    for (GameObject* o : doomed) unregisterTree(o);
    std::erase_if(all_, [](GameObject* o) { return !o->inWorld_; });
    std::erase_if(touching_, [&](const auto& p) { return !byId(p.first) || !byId(p.second); });
    for (GameObject* o : doomed) {
        auto& list = o->parent_ ? o->parent_->children_ : roots_;
        std::erase_if(list, [&](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
    }
}

void World::clearScene() {
    for (auto& r : roots_) unregisterTree(r.get());
    all_.clear();
    roots_.clear();
    byId_.clear();
    byName_.clear();
    touching_.clear();
    scheduler_.clear();
    pointerEvents_.clear();
    pressedId_ = 0;
    touchCount_ = 0;
    touchPhase_ = TouchPhase::None;
    pressGuard_.clear();
    keyFocus_.sceneCleared();
}

// ---- scenes

void World::loadScene(int index) {
    // Loading at once would free objects whose handlers are still running. Only the last request
    // in a frame counts: asking for 2 and then 3 loads 3.
    if (inFrame_) {
        pendingScene_ = index;
    } else {
        loadSceneNow(index);
    }
}

void World::loadSceneNow(int index) {
    const SceneData* s = scene(index);
    if (!s) return;
    if (prefs_) prefs_->flush();
    pendingScene_.reset();
    clearScene();
    if (sceneLoadHook_) sceneLoadHook_(index);
    currentScene_ = index;
    std::vector<GameObject*> made;
    for (auto& proto : s->objects) {
        auto copy = proto->clone();
        GameObject* raw = copy.get();
        roots_.push_back(std::move(copy));
        addToWorld(raw);
        made.push_back(raw);
    }
    for (GameObject* o : made) createdTree(o);
    // Scene start in creation order.
    std::vector<GameObject*> order = all_;
    for (GameObject* o : order)
        if (o->inWorld_)
            for (size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->onSceneStart();
}

// ---- frame

void World::frame(double realSeconds) {
    keyFocus_.beforeFrame(*this);
    realTicks_ += gameclock::fromSeconds(std::max(realSeconds, 0.0));
    double dt = std::min(std::max(realSeconds, 0.0), MaxFrameTime);
    realDeltaTicks_ = gameclock::fromSeconds(dt);
    deltaTicks_ = std::llround(static_cast<double>(realDeltaTicks_) * timeScale_ * pace_);
    ticks_ += deltaTicks_;
    ++frameCount_;
    scheduler_.setNow(time());
    inFrame_ = true;

    deliverContacts();
    deliverPointer();
    // The rewarded video runs on the real clock and reports its end here.
    if (video_) video_->update(realTime());

    size_t n = all_.size();
    for (size_t i = 0; i < n && i < all_.size(); ++i) {
        GameObject* o = all_[i];
        if (o->components_.empty() || !o->inWorld_ || !o->activeInHierarchy()) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->update();
    }

    // Game-time scale 0 holds every scheduled call, even one made with delay 0.
    if (timeScale_ > 0) scheduler_.runDue(time());
    endOfFrameRemovals();
    inFrame_ = false;
    if (pendingScene_) loadSceneNow(*pendingScene_);
    // What this frame leaves on the screen, as it is drawn.
    noteTouchAreas();
    keyFocus_.afterFrame(*this);
    if (prefs_) prefs_->tick();
}

void World::deliverContacts() {
    std::vector<ContactEntry>& live = contactScratch_;
    live.clear();
    for (GameObject* o : all_) {
        if (!o->trigger || !o->trigger->enabled || !o->trigger->contacts || o->destroyed_ || !o->shown()) continue;
        auto s = o->worldTrigger();
        if (!s || s->empty()) continue;
        // The placed shape and its bounds are worked out once per object here, not again for each
        // pair.
        live.push_back({o, *s, s->bounds()});
    }
    std::vector<std::pair<ObjectId, ObjectId>>& now = touchingScratch_;
    std::vector<std::pair<ObjectId, ObjectId>>& begun = begunScratch_;
    now.clear();
    begun.clear();
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            // The cheap upright-box check spares most distant pairs the exact test.
            if (!live[i].bounds.overlaps(live[j].bounds)) continue;
            if (!shapesOverlap(live[i].shape, live[j].shape)) continue;
            ObjectId a = live[i].obj->id(), b = live[j].obj->id();
            std::pair<ObjectId, ObjectId> key{std::min(a, b), std::max(a, b)};
            now.push_back(key);
            // touching_ still holds the last frame's pairs, sorted as the search requires. A
            // lasting contact is therefore reported once, and again only after the two have been
            // apart for a frame.
            if (!std::binary_search(touching_.begin(), touching_.end(), key)) begun.push_back(key);
        }
    // Each pair is met once (i < j over distinct objects), so sorting is all it takes.
    std::sort(now.begin(), now.end());
    // Done before delivery, so the new pairs are on record whatever the handlers do. The old
    // list's storage goes back to the scratch vector.
    touching_.swap(now);
    for (auto [a, b] : begun) {
        auto deliver = [&](ObjectId self, ObjectId other) {
            GameObject* s = byId(self);
            GameObject* o = byId(other);
            // Looked up afresh for each side, since an earlier handler may have removed either
            // object. If the first one's handler destroys the second, the second is not told.
            if (!s || !o || s->destroyed_ || o->destroyed_) return;
            for (size_t k = 0; k < s->components_.size(); ++k) s->components_[k]->onContact(*o);
        };
        deliver(a, b);
        deliver(b, a);
    }
}

void World::pointerDown(float px, float py) {
    // The watcher takes the point by reference before it is queued, so a point it moves is the one
    // the next frame delivers.
    if (pointerWatcher_) pointerWatcher_(PointerAction::Down, px, py);
    pointerEvents_.push_back({PointerEvent::Down, px, py});
}
void World::pointerMove(float px, float py) {
    if (pointerWatcher_) pointerWatcher_(PointerAction::Move, px, py);
    pointerEvents_.push_back({PointerEvent::Move, px, py});
}
void World::pointerUp(float px, float py) {
    if (pointerWatcher_) pointerWatcher_(PointerAction::Up, px, py);
    pointerEvents_.push_back({PointerEvent::Up, px, py});
}

GameObject* World::hitTest(float px, float py) const {
    GameObject* best = nullptr;
    float bestZ = 0;
    for (GameObject* o : all_) {
        // The trigger's enabled flag is not asked: one switched off for contacts still takes
        // touches. An untouchable one is passed over and does not shield what lies behind it.
        if (!o->trigger || !o->trigger->touchable || o->destroyed_ || !o->shown()) continue;
        auto s = o->worldTrigger();
        Vec3 p = screenToWorld(px, py, 0);
        if (!s || !s->contains(p)) continue;
        float z = o->position().z;
        // Nearest first; among equals the one created later is drawn on top.
        if (!best || z <= bestZ) {
            best = o;
            bestZ = z;
        }
    }
    return best;
}

void World::noteTouchAreas() {
    float hw = halfWidth(), hh = halfHeight();
    pressGuard_.note(all_, realTicks_, Box{{0, 0, 0}, {2 * hw, 2 * hh, 0}});
}

bool World::takesPressAt(float px, float py) const {
    GameObject* hit = hitTest(px, py);
    return !hit || !pressGuard_.refuses(*hit, screenToWorld(px, py, 0), realTicks_);
}

void World::deliverPointer() {
    if (touchPhase_ == TouchPhase::Ended) {
        touchPhase_ = TouchPhase::None;
        touchCount_ = 0;
    } else if (touchPhase_ == TouchPhase::Began || touchPhase_ == TouchPhase::Moved) {
        touchPhase_ = TouchPhase::Stationary;
    }
    while (!pointerEvents_.empty()) {
        PointerEvent e = pointerEvents_.front();
        pointerEvents_.pop_front();
        pointerX_ = e.x;
        pointerY_ = e.y;
        if (e.kind == PointerEvent::Down) {
            touchCount_ = 1;
            touchPhase_ = TouchPhase::Began;
            GameObject* hit = hitTest(e.x, e.y);
            // A control only just in view takes no press, nor does what lies under it;
            // the release that follows finds nothing pressed. An earlier event of this
            // frame may have changed what shows, so the guard looks again first.
            if (hit && hit->isControl()) {
                noteTouchAreas();
                if (pressGuard_.refuses(*hit, screenToWorld(e.x, e.y, 0), realTicks_)) hit = nullptr;
            }
            pressedId_ = hit ? hit->id() : 0;
            if (hit && pressHook_) pressHook_(*hit);
            if (hit) {
                for (size_t k = 0; k < hit->components_.size(); ++k) hit->components_[k]->onPress();
                if (byId(hit->id())) runBindings(*hit, hit->onPress);
            }
            // A press and release in the same frame still count as a drag-free tap.
        } else if (e.kind == PointerEvent::Move) {
            if (touchPhase_ != TouchPhase::Began) touchPhase_ = TouchPhase::Moved;
            // A drag is a move of the held pointer: a finger held still drags nothing.
            if (GameObject* p = byId(pressedId_))
                for (size_t k = 0; k < p->components_.size(); ++k) p->components_[k]->onDrag();
        } else {
            touchPhase_ = TouchPhase::Ended;
            if (GameObject* p = byId(pressedId_)) {
                ObjectId pid = pressedId_;
                for (size_t k = 0; k < p->components_.size(); ++k) p->components_[k]->onRelease();
                GameObject* still = byId(pid);
                if (still && hitTest(e.x, e.y) == still) runBindings(*still, still->onClick);
            }
            pressedId_ = 0;
        }
    }
}

bool World::invoke(GameObject* obj, const std::string& op, const std::string& componentType) {
    if (!obj) return false;  // a missing object makes the step do nothing
    // With no type given, the first component that knows the operation takes it.
    Component* c = componentType.empty() ? obj->componentWithOp(op) : obj->componentOfType(componentType);
    if (!c) {
        wrong_operation::report("invoke", obj, componentType, op);
        return false;
    }
    return c->invoke(op);
}

void World::runBindings(GameObject& source, const std::vector<Binding>& bindings) {
    ObjectId sid = source.id();
    for (const Binding& b : bindings) {
        // An empty target means the source, looked up by id each time because an earlier binding
        // may have removed it. A named target has to be active: if the first binding hides it, a
        // second one naming it finds nothing and does nothing.
        GameObject* target = b.target.empty() ? byId(sid) : find(b.target);
        invoke(target, b.op, b.component);
    }
}

// ---- app life

void World::appPause() {
    // A copy, so that objects created by the handlers do not disturb the walk.
    std::vector<GameObject*> order = all_;
    for (GameObject* o : order)
        if (o->inWorld_)
            for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->onAppPause();
    // After the handlers, so preferences they write are included.
    if (prefs_) prefs_->flush();
}

void World::appResume() {
    std::vector<GameObject*> order = all_;
    for (GameObject* o : order)
        if (o->inWorld_)
            for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->onAppResume();
}

// Quitting only tells the components; their onRemoved runs later, when the scene is cleared.
void World::appQuit() {
    std::vector<GameObject*> order = all_;
    for (GameObject* o : order)
        if (o->inWorld_)
            for (size_t k = 0; k < o->components_.size(); ++k) o->components_[k]->onAppQuit();
    if (prefs_) prefs_->flush();
}

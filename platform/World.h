#pragma once
// The engine: owns the objects of the running scene and the templates, and
// drives them frame by frame (time, contacts, pointer, updates, scheduled
// calls, removals). Drawing is done elsewhere from the same objects.
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/KeyFocus.h"
#include "platform/PictureMarks.h"
#include "platform/PressGuard.h"
#include "platform/Random.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/StaticFields.h"
#include "platform/Translations.h"

class Prefs;
class Mixer;
class SoundBank;

enum class TouchPhase { None, Began, Moved, Stationary, Ended };

struct SceneData {
    std::string name;
    int index = 0;
    std::vector<std::unique_ptr<GameObject>> objects;  // prototypes of the scene's objects
};

class World {
public:
    World();
    ~World();

    // The world the components talk to: the one running a frame, a scene load
    // or an app event on this thread (each host makes its own current first), so
    // worlds on two threads run at once.
    static World& current() {
        if (!current_) noWorld();
        return *current_;
    }
    static World* currentOrNull() { return current_; }
    void makeCurrent() { current_ = this; }

    // The components' shared state in this world: a typed state object, made at
    // its program-start value with the world (platform/StaticFields.h), and the
    // class-wide fields (platform/ClassWide.h).
    template <class T>
    T& state() {
        return staticFields_.template at<T>(worldStateIndex<T>);
    }
    StaticFields& staticFields() { return staticFields_; }

    // ---- services the app wires in (all optional; defaults are harmless doubles)
    void setPrefs(Prefs* p) { prefs_ = p; }
    Prefs& prefs();
    const Prefs& prefs() const { return *prefs_; }
    void setAudio(Mixer* m, const SoundBank* bank) {
        mixer_ = m;
        bank_ = bank;
    }
    Mixer* mixer() { return mixer_; }
    const SoundBank* soundBank() const { return bank_; }
    void setClock(Clock* c) { clock_ = c; }
    Clock& clock() { return *clock_; }
    void setUrlOpener(UrlOpener* u) { url_ = u; }
    UrlOpener& urlOpener() { return *url_; }
    void setRewardedVideo(RewardedVideoService* v) { video_ = v; }
    RewardedVideoService& rewardedVideo() { return *video_; }
    void setClipboard(Clipboard* c) { clipboard_ = c; }
    Clipboard& clipboard() { return *clipboard_; }
    // The language the labels are drawn in (none: as the data and code write them).
    void setTranslations(const Translations* t) { translations_ = t; }
    const Translations* translations() const { return translations_; }
    std::string shownText(const std::string& text) const { return translations_ ? translations_->shown(text) : text; }
    std::string shownText(const Label& l) const { return l.verbatim ? l.text : shownText(l.text); }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }

    // ---- screen and camera: portrait world, origin at the centre, y up
    // The camera shows 6.6 units from the centre to the top edge. On screens
    // taller than 2:1 it keeps at least 3.3 units to each side instead (and shows
    // more above and below), so the floating power button, which settles at
    // x = ±2.8, keeps clear of the edge.
    static constexpr float HalfHeight = 6.6f;
    static constexpr float MinHalfWidth = 3.3f;
    static constexpr float CameraZ = -10.0f;
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    float halfHeight() const {
        float byWidth = MinHalfWidth * static_cast<float>(screenH_) / static_cast<float>(screenW_);
        return byWidth > HalfHeight ? byWidth : HalfHeight;
    }
    float halfWidth() const { return halfHeight() * static_cast<float>(screenW_) / static_cast<float>(screenH_); }
    float pixelsPerUnit() const { return static_cast<float>(screenH_) / (2 * halfHeight()); }
    Vec3 screenToWorld(float px, float py, float depth) const;  // py downwards from the top
    void worldToScreen(Vec3 p, float& px, float& py) const;
    ScreenRect screenRect(const Box& b) const;  // where a world box lies on the screen

    // ---- data
    void addTemplate(std::unique_ptr<GameObject> proto);
    const GameObject* findTemplate(const std::string& name) const;
    GameObject* templateForEdit(const std::string& name);
    const std::map<std::string, std::unique_ptr<GameObject>>& templates() const { return templates_; }
    void addScene(SceneData scene);
    const SceneData* scene(int index) const;
    const SceneData* sceneByName(const std::string& name) const;
    const std::map<int, SceneData>& scenes() const { return scenes_; }
    // The templates a scene's code spawns by name (the data's fields name the rest):
    // set by the game for the scenes it knows; null for a scene without a list,
    // which may spawn any template.
    void setSpawnedByCode(const std::string& scene, std::vector<std::string> templates) {
        spawnedByCode_[scene] = std::move(templates);
    }
    const std::vector<std::string>* spawnedByCode(const std::string& scene) const {
        auto it = spawnedByCode_.find(scene);
        return it == spawnedByCode_.end() ? nullptr : &it->second;
    }
    // Hidden objects of a scene that its code shows at a scale it knows (by
    // object name): their pictures are readied at that size as the scene starts.
    void setShownByCode(const std::string& scene, std::map<std::string, Vec3> scales) {
        shownByCode_[scene] = std::move(scales);
    }
    const std::map<std::string, Vec3>* shownByCode(const std::string& scene) const {
        auto it = shownByCode_.find(scene);
        return it == shownByCode_.end() ? nullptr : &it->second;
    }
    // Marks the renderer draws over pictures of some kinds, when the game shows them.
    void setPictureMarks(PictureMarks marks) { pictureMarks_ = std::move(marks); }
    const PictureMarks& pictureMarks() const { return pictureMarks_; }
    int currentScene() const { return currentScene_; }

    // ---- objects
    // By name, through an index kept as objects come and go (renames go through rename()).
    GameObject* find(const std::string& name) const;        // first active object by exact name
    GameObject* findWithTag(const std::string& tag) const;  // first active object by tag
    GameObject* findAny(const std::string& name) const;     // first by name, active or not
    GameObject* byId(ObjectId id) const;
    std::vector<GameObject*> findAll(const std::string& name) const;  // every active one
    const std::vector<GameObject*>& objects() const { return all_; }  // creation order
    void rename(GameObject* obj, const std::string& newName);

    // Creates a copy of a template or of a live object, named after it with "(Clone)".
    GameObject* instantiate(const std::string& templateName);
    GameObject* instantiate(const std::string& templateName, Vec3 position, std::optional<float> rotation = {});
    GameObject* instantiate(const GameObject& original, std::optional<Vec3> position = {},
                            std::optional<float> rotation = {}, GameObject* parent = nullptr);
    // Removes at the end of this frame, or at the end of the frame in which
    // `delay` seconds of game time have passed. Null does nothing.
    void destroy(GameObject* obj, double delay = 0);
    void destroy(const std::string& name, double delay = 0) { destroy(find(name), delay); }

    // ---- scenes: loading happens at the end of the current frame (at once between frames)
    void loadScene(int index);
    void loadSceneNow(int index);
    // Told of each scene load before the scene's objects are made (the store
    // they read may change here).
    void setSceneLoadHook(std::function<void(int index)> hook) { sceneLoadHook_ = std::move(hook); }

    // ---- time
    // The game clock counts whole ticks (platform/GameClock.h); seconds derive from them.
    double time() const { return gameclock::toSeconds(ticks_); }  // game clock
    gameclock::Ticks timeTicks() const { return ticks_; }
    double deltaTime() const { return gameclock::toSeconds(deltaTicks_); }  // this frame, scaled
    // Game time since the clock read `then`, exact at frame boundaries (nine frames
    // after a press is exactly 0.15).
    double secondsSince(double then) const { return gameclock::toSeconds(ticks_ - gameclock::fromSeconds(then)); }
    gameclock::Ticks deltaTicks() const { return deltaTicks_; }
    // The real clock: every frame's own length, whatever the game-time scale
    // (a paused game's menus, the rewarded video). Ticks too, so it is exact.
    double realTime() const { return gameclock::toSeconds(realTicks_); }
    gameclock::Ticks realDeltaTicks() const { return realDeltaTicks_; }  // this frame, capped as game time is
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // A steady share of the game clock for a whole scene (a slower game for a
    // player who asks for one): every frame's game time is the real time by
    // the time scale by this. 1 leaves the clock as it is.
    float pace() const { return pace_; }
    void setPace(float p) { pace_ = p > 0 ? p : 1; }
    // How much larger than their size labels are drawn (1: as the data says).
    float textScale() const { return textScale_; }
    void setTextScale(float s) { textScale_ = s > 0 ? s : 1; }
    void setTargetFrameRate(int fps) { targetFps_ = fps; }
    int targetFrameRate() const { return targetFps_; }
    long frameCount() const { return frameCount_; }
    static constexpr double MaxFrameTime = 1.0 / 3.0;

    // ---- pointer (mouse and touch are one pointer), in screen pixels
    void pointerDown(float px, float py);
    void pointerMove(float px, float py);
    void pointerUp(float px, float py);
    int touchCount() const { return touchCount_; }
    TouchPhase firstTouchPhase() const { return touchPhase_; }
    Vec3 pointerWorld(float depth = 10) const { return screenToWorld(pointerX_, pointerY_, depth); }
    void pointerScreen(float& px, float& py) const {
        px = pointerX_;
        py = pointerY_;
    }
    // Sees each pointer event as it comes in, in screen pixels, and may move it
    // (a recording puts it on the point it writes down).
    enum class PointerAction { Down, Move, Up };
    void setPointerWatcher(std::function<void(PointerAction, float&, float&)> watcher) {
        pointerWatcher_ = std::move(watcher);
    }
    GameObject* hitTest(float px, float py) const;  // nearest shown touch area under the point
    // Whether a press at the point would reach what lies there, by the state of
    // the last frame: false while the control there has only just come into view
    // or been uncovered (platform/PressGuard.h). True where no control is hit.
    bool takesPressAt(float px, float py) const;
    GameObject* pressedObject() const { return byId(pressedId_); }
    // Told first of every press that lands on an object (the game plays its control click there).
    void setPressHook(std::function<void(GameObject&)> hook) { pressHook_ = std::move(hook); }
    // The controls' focus for keys and gamepads; its presses come in through the pointer.
    KeyFocus& keyFocus() { return keyFocus_; }
    const KeyFocus& keyFocus() const { return keyFocus_; }

    // ---- one frame of `realSeconds`
    void frame(double realSeconds);

    // App life: going to the background, coming back and quitting run the
    // components' handlers.
    void appPause();
    void appResume();
    void appQuit();

    // Runs an operation on an object: on the named component type, or on the first
    // component that has the operation. A null object does nothing; an object with
    // no such component or operation is a wrong name (platform/WrongOperation.h).
    // Returns whether the operation ran.
    bool invoke(GameObject* obj, const std::string& op, const std::string& componentType = "");
    // The same by registration, on the operation's own component type: invoke<&Appear::TouchAppear>(obj).
    template <auto Op>
    bool invoke(GameObject* obj) {
        const OperationName& n = operation<Op>();
        return invoke(obj, n.name, n.type);
    }
    void runBindings(GameObject& source, const std::vector<Binding>& bindings);

    // Most objects alive at once since the last reset (reports, soak checks).
    size_t peakObjects() const { return peakObjects_; }
    void resetPeakObjects() { peakObjects_ = all_.size(); }

private:
    [[noreturn]] static void noWorld();
    static inline thread_local World* current_ = nullptr;

    void addToWorld(GameObject* obj);
    void registerTree(GameObject* obj);
    void createdTree(GameObject* obj);
    void unregisterTree(GameObject* obj);
    void endOfFrameRemovals();
    void deliverContacts();
    void deliverPointer();
    void noteTouchAreas();
    void clearScene();

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> all_;
    std::unordered_map<ObjectId, GameObject*> byId_;
    // Objects in the world by the name they were indexed under, in creation order.
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    const std::vector<GameObject*>* named(const std::string& name) const;
    void unindex(GameObject* obj);
    ObjectId nextId_ = 1;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    std::map<int, SceneData> scenes_;
    std::map<std::string, std::vector<std::string>> spawnedByCode_;
    std::map<std::string, std::map<std::string, Vec3>> shownByCode_;
    PictureMarks pictureMarks_;
    int currentScene_ = -1;
    std::function<void(int)> sceneLoadHook_;
    std::optional<int> pendingScene_;
    bool inFrame_ = false;

    StaticFields staticFields_;
    Scheduler scheduler_;
    Random random_;
    Prefs* prefs_ = nullptr;
    std::unique_ptr<Prefs> ownPrefs_;
    Mixer* mixer_ = nullptr;
    const SoundBank* bank_ = nullptr;
    Clock* clock_;
    UrlOpener* url_;
    RewardedVideoService* video_;
    Clipboard* clipboard_;
    const Translations* translations_ = nullptr;
    std::unique_ptr<FixedClock> ownClock_;
    std::unique_ptr<RecordingUrlOpener> ownUrl_;
    std::unique_ptr<FakeRewardedVideo> ownVideo_;
    std::unique_ptr<RecordingClipboard> ownClipboard_;

    std::function<void(GameObject&)> pressHook_;
    std::function<void(PointerAction, float&, float&)> pointerWatcher_;

    int screenW_ = 1080, screenH_ = 1920;
    gameclock::Ticks ticks_ = 0, deltaTicks_ = 0;
    gameclock::Ticks realTicks_ = 0, realDeltaTicks_ = 0;
    float timeScale_ = 1;
    float pace_ = 1;
    float textScale_ = 1;
    int targetFps_ = 60;
    long frameCount_ = 0;

    struct PointerEvent {
        enum Kind { Down, Move, Up } kind;
        float x, y;
    };
    std::deque<PointerEvent> pointerEvents_;
    float pointerX_ = 0, pointerY_ = 0;
    int touchCount_ = 0;
    TouchPhase touchPhase_ = TouchPhase::None;
    ObjectId pressedId_ = 0;
    PressGuard pressGuard_;
    KeyFocus keyFocus_;

    // Pairs of objects whose triggers touch (lower id first), sorted.
    std::vector<std::pair<ObjectId, ObjectId>> touching_;
    // Reused by deliverContacts frame after frame, so a frame allocates nothing there.
    struct ContactEntry {
        GameObject* obj;
        WorldShape shape;
        Box bounds;
    };
    std::vector<ContactEntry> contactScratch_;
    std::vector<std::pair<ObjectId, ObjectId>> touchingScratch_, begunScratch_;
    size_t peakObjects_ = 0;
    // Whether the end of this frame has removals to look for: something was
    // destroyed at once, or a delayed removal falls due (the earliest one).
    bool removalsPending_ = false;
    gameclock::Ticks nextTimedRemoval_ = std::numeric_limits<gameclock::Ticks>::max();
};

// Shorthand for components.
inline World& world() { return World::current(); }

#include "app/PageHooks.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/SystemSettings.h"
#include "app/WindowLoop.h"
#include "platform/Buzz.h"

namespace {

// The page runs one game and calls these hooks with no handle to it: the loop
// they reach is the process's one. They hold no game state of their own; the
// round's state is in the loop's world.
WindowLoop* attached = nullptr;
std::string reply;  // the last answer, kept until the next call (the page copies it at once)

const char* answer(const nlohmann::json& j) {
    reply = j.dump();
    return reply.c_str();
}

}  // namespace

void attachPageHooks(WindowLoop* loop) {
    attached = loop;
    // Reduced motion starts as the browser's system asks for it.
    startReducedMotion(loop->host().prefs(), EM_ASM_INT({
                                                 return window.matchMedia &&
                                                        window.matchMedia('(prefers-reduced-motion: reduce)').matches;
                                             }) != 0);
    // A buzz is the page's to give (Module.tumboBuzz: navigator.vibrate where
    // the browser has it): 0 a control's press, 1 a lost life.
    setBuzzHandler([](Buzz kind) {
        EM_ASM(
            {
                if (Module['tumboBuzz']) Module['tumboBuzz']($0);
            },
            kind == Buzz::LifeLost ? 1 : 0);
    });
}

void notePageFirstPresent() {
    EM_ASM({
        if (Module['tumboFirstPresent']) Module['tumboFirstPresent']();
    });
}

void notePageStopped(const std::string& why) {
    EM_ASM(
        {
            if (Module['tumboStopped']) Module['tumboStopped'](UTF8ToString($0));
        },
        why.c_str());
}

extern "C" {

// What the game is doing: {"ready", "scene", "timeScale", "away", "frames",
// "width", "height", "held", "notice"}; width and height are the game's own
// pixel size, which the page letterboxes into the canvas; held: a ?hold page
// has reached its frame; notice is what the game shows the player over any
// scene ("" for none).
EMSCRIPTEN_KEEPALIVE const char* tumbo_page_state() {
    if (!attached) return answer({{"ready", false}});
    GameHost& host = attached->host();
    World& w = host.world();
    const SceneData* scene = w.scene(w.currentScene());
    return answer({{"ready", true},
                   {"scene", scene ? scene->name : ""},
                   {"timeScale", w.timeScale()},
                   {"away", host.away()},
                   {"frames", w.frameCount()},
                   {"width", w.screenWidth()},
                   {"height", w.screenHeight()},
                   {"held", attached->held()},
                   {"notice", host.prefs().saveNotice()}});
}

// Where a touch on the named object lands, in the game's pixels from the top
// left (its trigger's centre when the trigger sits off the object, else its
// position), and whether it is shown: {"found", "shown", "x", "y"}, with
// "text" for a label (what the player reads on it).
EMSCRIPTEN_KEEPALIVE const char* tumbo_page_object(const char* name) {
    if (!attached || !name) return answer({{"found", false}});
    World& w = attached->host().world();
    GameObject* o = w.find(name);
    if (!o) return answer({{"found", false}});
    Vec3 p = o->position();
    if (o->trigger && !(o->trigger->offset == Vec3{}))
        if (auto shape = o->worldTrigger()) p = shape->center;
    float x = 0, y = 0;
    w.worldToScreen(p, x, y);
    nlohmann::json j = {{"found", true}, {"shown", o->shown()}, {"x", x}, {"y", y}};
    if (o->label) {
        j["text"] = o->label->text;
        j["drawn"] = w.shownText(*o->label);  // in the language shown
    }
    return answer(j);
}

// A saved value, as a real (integers read exactly); null when the key is absent.
EMSCRIPTEN_KEEPALIVE const char* tumbo_page_pref(const char* key) {
    if (!attached || !key) return answer(nullptr);
    Prefs& prefs = attached->host().prefs();
    if (!prefs.hasKey(key)) return answer(nullptr);
    // A key holds an integer or a real; the other getter gives its default.
    constexpr float NotReal = -1.5e30f;
    const float real = prefs.getFloat(key, NotReal);
    if (real != NotReal) return answer(real);
    return answer(prefs.getInt(key));
}

// Hides every top-level object but the named one, as a page that drew only
// that one would look: the frame comparison's test shows with it that it
// catches such a page.
EMSCRIPTEN_KEEPALIVE void tumbo_page_hide_all_but(const char* name) {
    if (!attached || !name) return;
    for (GameObject* o : attached->host().world().objects())
        if (!o->parent() && o->name != name) o->hide();
}

// One pass now, with one step of the game, from inside a gesture's handler: a
// release the handler's event brought is taken at once, and a link its
// binding opens is opened while the gesture lasts.
EMSCRIPTEN_KEEPALIVE void tumbo_page_gesture_step() {
    if (attached) attached->stepNow();
}

// Takes the events waiting now: the page calls it when it is hidden, after
// SDL has noted that, since the browser runs no passes while hidden.
EMSCRIPTEN_KEEPALIVE void tumbo_page_take_events() {
    if (attached) attached->takeEvents();
}

// The page covers the game (1: a phone held sideways shows its card over it)
// or uncovers it (0): covered, the game is away, as when hidden.
EMSCRIPTEN_KEEPALIVE void tumbo_page_cover(int covered) {
    if (attached) attached->setCovered(covered != 0);
}

// The page is being left (reloaded, closed, navigated away): progress not yet
// written (saves wait a fraction of a second after a change) is written now,
// and the after-write hook copies it to IndexedDB.
EMSCRIPTEN_KEEPALIVE void tumbo_page_leaving() {
    if (!attached) return;
    attached->takeEvents();
    Prefs& prefs = attached->host().prefs();
    if (prefs.dirty()) prefs.flush();
}

// Copying the saved files to IndexedDB fails ("storage full") or works again
// (""): the player is told as when the file itself cannot be saved.
EMSCRIPTEN_KEEPALIVE void tumbo_page_copy_problem(const char* problem) {
    if (attached) attached->host().prefs().setCopyProblem(problem ? problem : "");
}

// Another tab takes the game over: the game goes away and quits as an app
// does (its pause and quit handlers save, the sound goes quiet), what is left
// unsaved is written, and no pass runs again. The page's questions then get
// the answers of a page without a game.
EMSCRIPTEN_KEEPALIVE void tumbo_page_stop() {
    if (!attached) return;
    WindowLoop* loop = attached;
    attached = nullptr;
    emscripten_cancel_main_loop();
    loop->takeEvents();
    loop->host().setAway(true);
    loop->close();
    Prefs& prefs = loop->host().prefs();
    if (prefs.dirty()) prefs.flush();
}
}

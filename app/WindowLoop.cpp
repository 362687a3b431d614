#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/DailyRun.h"
#include "app/StartPhases.h"
#include "app/Startup.h"
#include "platform/CacheFolder.h"
#include "platform/FontFinder.h"
#include "platform/PictureCache.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundBank.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/PageHooks.h"
#endif

namespace {

std::string defaultPrefsPath() {
    char* dir = SDL_GetPrefPath("Tumbo", "Tumbo");
    if (!dir) return {};
    std::string p = std::string(dir) + "prefs.json";
    SDL_free(dir);
    return p;
}

// What a window event says about the window being in front of the player.
std::optional<PresenceChange> presenceChange(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SHOWN:
            return PresenceChange::Shown;
        case SDL_WINDOWEVENT_HIDDEN:
            return PresenceChange::Hidden;
        case SDL_WINDOWEVENT_MINIMIZED:
            return PresenceChange::Minimised;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return PresenceChange::Restored;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return PresenceChange::FocusGained;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return PresenceChange::FocusLost;
        default:
            return std::nullopt;
    }
}

// The largest window of the game's shape that fits the desktop.
void fitWindow(int w, int h, int& outW, int& outH) {
    SDL_Rect usable{0, 0, w, h};
    SDL_GetDisplayUsableBounds(0, &usable);
    double k = std::min({1.0, 0.92 * usable.w / w, 0.92 * usable.h / h});
    outW = static_cast<int>(w * k);
    outH = static_cast<int>(h * k);
}

}  // namespace

WindowLoop::WindowLoop(const CommandLine& cl, std::string argv0, bool autoplay)
    : cl_(cl), argv0_(std::move(argv0)), autoplay_(autoplay) {}

WindowLoop::~WindowLoop() {
    renderer_.reset();
    gamepads_.clear();
    // Before SDL_Quit below.
    sdl_.reset();
    window_.reset();
    if (host_) host_->setPointerWatcher(nullptr);
    host_.reset();
    if (sdlStarted_) SDL_Quit();
}

int WindowLoop::open() {
    if (int status = openGame(); status != 0) return status;
    return openWindow();
}

int WindowLoop::openGame() {
    if (int status = beginGame(); status != 0) return status;
    while (host_->loadNext()) {
    }
    return finishGame();
}

int WindowLoop::beginGame() {
    const bool recording = !cl_.record.empty();
    if (recording)
        if (std::string e = recorder_.open(cl_.record); !e.empty()) return stopWith(2, e);
    // Sound starts after the first frame is on screen: starting SDL's audio
    // (probing the sound servers) takes tens of milliseconds that the first
    // frame need not wait for.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return stopWith(1, std::string("SDL could not start: ") + SDL_GetError());
    sdlStarted_ = true;
    openedAt_ = std::chrono::system_clock::now();
    StartPhases& start = StartPhases::process();
    start.mark("sdl_init");
    HostOptions o;
    o.prefsPath = cl_.prefsGiven ? cl_.prefsPath : defaultPrefsPath();
    // The daily runs waiting to be sent live beside the player's progress
    // (in the page, in the same folder that IndexedDB keeps).
    if (!o.prefsPath.empty())
        o.sendQueuePath = (std::filesystem::path(o.prefsPath).parent_path() / "daily-runs.json").string();
    o.scoreServer = cl_.server;
    // The daily round plays on a store of its own; the player's gives only the skin and sound switches.
    if (cl_.daily) {
        playerPrefs_ = std::make_unique<Prefs>(o.prefsPath);
        if (std::string m = playerPrefs_->load(); !m.empty()) std::fprintf(stderr, "tumbo: %s\n", m.c_str());
        o.prefsPath.clear();
    }
    o.width = cl_.width;
    o.height = cl_.height;
    o.seed = cl_.seedGiven ? cl_.seed : static_cast<unsigned>(SDL_GetTicks64() ^ 0x5eed);
    if (cl_.daily) o.seed = daily::seedFor(cl_.dailyDay);
    // A recorded run reads the local time between steps only, and writes each change down.
    o.fixedClock = recording;
    o.argv0 = argv0_;
    o.systemLocales = cl_.language.empty() ? preferredLocales() : std::vector<std::string>{cl_.language};
#ifdef __EMSCRIPTEN__
    // A third of the page's start on a phone would be the check of every
    // picture file: its passes do it a little at a time after the first frame.
    o.picturesCheckedLater = true;
#endif
    picturesCheckedLater_ = o.picturesCheckedLater;
    host_ = std::make_unique<GameHost>(o);
    if (!host_->prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host_->prefsMessage().c_str());
    if (!host_->sendQueueMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host_->sendQueueMessage().c_str());
    start.mark("prefs_read");
    // A player starts at the title; the autoplay goes straight to a round.
    firstScene_ = autoplay_ || cl_.daily ? "game" : "title";
    seed_ = o.seed;
    // Pictures drawn by earlier runs come from the user's cache folder.
    PictureCache::use(userCacheFolder());
    host_->startLoading();
    return 0;
}

bool WindowLoop::loadSome(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (host_->loadNext())
        if (std::chrono::steady_clock::now() >= until) return true;
    return false;
}

int WindowLoop::finishGame() {
    gameOpen_ = true;
    if (auto e = host_->finishLoading(); !e.empty()) {
        problem_ = loadProblem(e);
        return reportLoadErrors(e);
    }
    if (std::string missing = missingScene(*host_, firstScene_); !missing.empty()) return stopWith(2, missing);
    if (picturesCheckedLater_) pictureCheck_ = std::make_unique<PictureCheck>(host_->roots().pictures);
    StartPhases::process().mark("data_loaded");
    World& w = host_->world();
    const bool recording = !cl_.record.empty();
    if (cl_.daily) {
        daily::begin(*host_, host_->prefs(), cl_.dailyDay, playerPrefs_.get());
        // The best of the day and the sharing choices are the player's.
        if (playerPrefs_) host_->setPlayerStore(playerPrefs_.get());
        if (recording) recorder_.setDaily(cl_.dailyDay, dataHash(host_->roots()));
    }
    if (recording) {
        recordedOpener_ = std::make_unique<RecordedUrlOpener>(opener_, recorder_);
        recordedClipboard_ = std::make_unique<RecordedClipboard>(clipboard_, recorder_);
        w.setUrlOpener(recordedOpener_.get());
        w.setClipboard(recordedClipboard_.get());
        host_->fixedClock()->set(localTime_.hour(), localTime_.minute());
        host_->fixedClock()->setDay(localTime_.day());
        host_->setPointerWatcher(
            [this](World::PointerAction a, float& x, float& y) { recorder_.pointer(host_->world(), a, x, y); });
    } else {
        w.setUrlOpener(&opener_);
        w.setClipboard(&clipboard_);
    }
    return 0;
}

int WindowLoop::openWindow() {
    StartPhases& start = StartPhases::process();
    int winW, winH;
    fitWindow(cl_.width, cl_.height, winW, winH);
    window_.reset(SDL_CreateWindow("Tumbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) return stopWith(1, std::string("no window: ") + SDL_GetError());
    start.mark("window");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Unpaced, a present waits for no display either.
    sdl_.reset(SDL_CreateRenderer(window_.get(), -1,
                                  SDL_RENDERER_ACCELERATED | (cl_.unpaced ? 0 : SDL_RENDERER_PRESENTVSYNC)));
    if (!sdl_) sdl_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!sdl_) return stopWith(1, std::string("no renderer: ") + SDL_GetError());
    // The game draws in its own pixel space; SDL letterboxes it into the window.
    SDL_RenderSetLogicalSize(sdl_.get(), cl_.width, cl_.height);
    start.mark("renderer");
    renderer_ = std::make_unique<Renderer>(sdl_.get(), host_->roots().pictures, findFont(false), findFont(true));
#ifdef __EMSCRIPTEN__
    renderer_->setCatchUpBudget(CatchUpSlice);
#endif
    start.mark("fonts");

    if (!cl_.record.empty()) recorder_.begin(*host_, seed_, firstScene_);
    host_->loadScene(firstScene_);
    start.mark("first_scene");
    steps_ = std::make_unique<FixedSteps>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    if (cl_.holdGiven) holdStepsLeft_ = stepsFor(cl_.hold);
    return 0;
}

int WindowLoop::stopWith(int status, const std::string& why) {
    std::fprintf(stderr, "tumbo: %s\n", why.c_str());
    problem_ = why;
    return status;
}

int WindowLoop::targetFrameRate() const { return host_ ? std::max(1, host_->world().targetFrameRate()) : 60; }

void WindowLoop::notePresence(PresenceChange c) {
    if (!presence_.note(c)) return;
    const bool away = presence_.away();
    if (recorder_.active()) recorder_.away(away);
    host_->setAway(away);
    // Going away may open the pause menu: the picture shows it once.
    redraw_ = true;
}

void WindowLoop::handleEvent(const SDL_Event& e) {
    World& w = host_->world();
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        // Touches arrive as synthetic mouse events too; the mouse path handles both.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                w.keyFocus().pointerUsed();
                w.pointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                w.pointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                w.pointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        // A desktop's keyboard types the shared name into its page.
        case SDL_TEXTINPUT:
            for (const char* c = e.text.text; *c; ++c) host_->typeOnKeyboard(std::string(1, *c));
            redraw_ = true;
            break;
        case SDL_KEYDOWN: {
            // On the name's page Backspace and Enter mend and end the name and Space is typed (as
            // text, below); elsewhere they move and press the focus.
            const SDL_Keycode k = e.key.keysym.sym;
            const bool mends = k == SDLK_BACKSPACE, ends = k == SDLK_RETURN || k == SDLK_KP_ENTER;
            if (!host_->nameKeyboardOpen())
                handleKeyOrPad(e);
            else if (mends || ends)
                host_->typeOnKeyboard(mends ? "Delete" : "Done");
            redraw_ = true;
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            notePresence(PresenceChange::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            notePresence(PresenceChange::Foreground);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                redraw_ = true;
            if (auto change = presenceChange(e.window.event)) notePresence(*change);
            break;
        default:
            handleKeyOrPad(e);
            break;
    }
}

void WindowLoop::handleKeyOrPad(const SDL_Event& e) {
    World& w = host_->world();
    std::optional<KeyFocus::Input> in;
    switch (e.type) {
        case SDL_KEYDOWN:
            in = keyInput(e.key.keysym.sym);
            // A held arrow keeps moving; a held Enter or Escape presses once.
            if (in && e.key.repeat && (*in == KeyFocus::Input::Press || *in == KeyFocus::Input::Back)) in.reset();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            in = padInput(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            break;
        case SDL_CONTROLLERAXISMOTION:
            in = stick_.moved(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) gamepads_.emplace_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(gamepads_, [&](const GamepadHandle& pad) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get())) == e.cdevice.which;
            });
            break;
        default:
            break;
    }
    if (in) w.keyFocus().input(w, *in);
}

void WindowLoop::openGamepads() {
#ifndef __EMSCRIPTEN__
    // The pads present now arrive as "device added" events.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "tumbo: no gamepads: %s\n", SDL_GetError());
#endif
}

void WindowLoop::runStep() {
    if (recorder_.active()) {
        // The local time changes for the game only here, between steps.
        const int day = localTime_.day(), hour = localTime_.hour(), minute = localTime_.minute();
        host_->fixedClock()->set(hour, minute);
        host_->fixedClock()->setDay(day);
        recorder_.clock(day, hour, minute);
    }
    if (autoplay_) player_.beforeFrame(*host_);
    auto logic0 = std::chrono::steady_clock::now();
    host_->frame(1.0 / FixedSteps::StepsPerSecond);
    if (autoplay_)
        player_.afterFrame(*host_, std::chrono::duration<double>(std::chrono::steady_clock::now() - logic0).count());
    if (recorder_.active()) recorder_.stepped();
    if (autoplay_ && cl_.secondsGiven && player_.gameSeconds() >= cl_.seconds) running_ = false;
    // The daily run ends at its game-over screen: the recording closes there,
    // and the autoplay stops.
    if (cl_.daily && daily::roundOver()) {
        finishRecording();
        if (autoplay_) running_ = false;
    }
}

void WindowLoop::present() {
    renderer_->draw(host_->world());
    if (presented_) {
        renderer_->present();
        return;
    }
    StartPhases& start = StartPhases::process();
    start.mark("first_frame_drawn");
    renderer_->present();
    start.mark("first_present");
    presented_ = true;
#ifdef __EMSCRIPTEN__
    notePageFirstPresent();
#endif
    // The sound output opens once the first frame is on screen (see open()).
#ifdef __EMSCRIPTEN__
    // The page's audio worklet plays off the main thread; SDL's output is for
    // a page that has none.
    std::unique_ptr<AudioOutput> out = openWorkletAudioOutput();
    if (!out) out = openSdlAudioOutput();
#else
    std::unique_ptr<AudioOutput> out = openSdlAudioOutput();
#endif
    if (out) host_->setAudioOutput(std::move(out));
    start.mark("audio_open");
    openGamepads();
    // The caches are pruned a few seconds later, a little each pass (see pruneCaches).
    pruneAt_ = SDL_GetTicks64() + PruneDelayMs;
    if (const auto pictures = userCacheFolder(); !pictures.empty())
        pruners_.emplace_back(pictures / "pictures", PictureCache::prunePolicy());
    if (const auto sounds = SoundBank::defaultCacheFolder(); !sounds.empty())
        pruners_.emplace_back(sounds, SoundBank::cachePrunePolicy());
    // What this run has read stays, even past the cap (the file system's
    // clock is coarser than this one: a second's margin).
    for (CachePruner& p : pruners_) p.keepUsedSince(openedAt_ - std::chrono::seconds(1));
    if (cl_.startReport) std::fprintf(stderr, "%s\n", startReportJson(start).c_str());
}

void WindowLoop::checkSomePictures() {
    // After the scene's own readying, one file a pass: a phone takes tens of
    // milliseconds for some of them.
    if (!pictureCheck_ || !presented_ || renderer_->pendingPictures() > 0) return;
    if (std::string e = pictureCheck_->checkNext(); !e.empty()) {
        problem_ = loadProblem({e});
        reportLoadErrors({e});
        running_ = false;
    }
    if (pictureCheck_->done() || !running_) pictureCheck_.reset();
}

void WindowLoop::pruneCaches() {
    if (pruners_.empty() || SDL_GetTicks64() < pruneAt_) return;
    CachePruner& p = pruners_.front();
    if (p.step()) return;
    // One line at most, however many folders could not be pruned.
    if (!p.problem().empty() && !pruneProblemSaid_) {
        std::fprintf(stderr, "tumbo: cache: %s\n", p.problem().c_str());
        pruneProblemSaid_ = true;
    }
    pruners_.erase(pruners_.begin());
}

bool WindowLoop::step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    const Uint64 now = SDL_GetPerformanceCounter();
    // Unpaced, every pass runs as many steps as a pass may, as on a machine that cannot keep up.
    const Uint64 elapsed = cl_.unpaced ? unpacedCounts() : now - last_;
    last_ = now;
    if (host_->away()) {
        // Nothing runs while away, and the time away is not owed to the game.
        // The sound output still gets its turn (the mixer is paused).
        steps_->reset();
        host_->pumpAudio();
        redrawShown();
        return running_;
    }
    redraw_ = false;
#ifdef __EMSCRIPTEN__
    // The first frame's pictures and texts are made a slice a pass, so that
    // no task holds the page for all of them; the game's time waits for them.
    if (!presented_ && holdStepsLeft_ < 0 && !renderer_->readyFrame(host_->world(), FirstFrameSlice)) {
        steps_->reset();
        return running_;
    }
#endif
    if (holdStepsLeft_ >= 0) {
        // Held: every step at once, whatever the real time, then the same frame from then on.
        for (; holdStepsLeft_ > 0 && running_; --holdStepsLeft_) runStep();
        host_->pumpAudio();
        present();
        checkSomePictures();
        return running_;
    }
    const int n = steps_->advance(elapsed);
    for (int i = 0; i < n && running_; ++i) runStep();
    if (n == 0) host_->pumpAudio();
    present();
    checkSomePictures();
    pruneCaches();
    return running_;
}

void WindowLoop::takeEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    redrawShown();
}

void WindowLoop::setCovered(bool covered) {
    takeEvents();
    notePresence(covered ? PresenceChange::Covered : PresenceChange::Uncovered);
    redrawShown();
}

void WindowLoop::redrawShown() {
    // Until the first frame, drawing is the passes' (step()) to start.
    if (redraw_ && presented_) present();
    redraw_ = false;
}

bool WindowLoop::stepNow() {
    takeEvents();
    if (host_->away() || !running_ || holdStepsLeft_ >= 0 || !presented_) return running_;
    steps_->takeEarly();
    runStep();
    present();
    return running_;
}

bool WindowLoop::finishRecording() {
    if (!recorder_.active()) return recordingWritten_;
    if (std::string e = recorder_.finish(*host_); !e.empty()) {
        std::fprintf(stderr, "tumbo: --record: %s\n", e.c_str());
        recordingWritten_ = false;
    } else {
        std::fprintf(stderr, "tumbo: wrote the play to %s (replay: tumbo --headless --script %s)\n", cl_.record.c_str(),
                     cl_.record.c_str());
    }
    return recordingWritten_;
}

int WindowLoop::close() {
    if (closed_ || !host_) return 0;
    closed_ = true;
    int status = 0;
    // The end state is the one the last step left, before the quit handlers.
    if (!finishRecording()) status = 1;
    host_->world().appQuit();
    if (autoplay_ && cl_.report) std::printf("%s\n", player_.report(*host_).json().c_str());
    return status;
}

#ifdef __EMSCRIPTEN__
namespace {
constexpr double LoadSlice = 0.04;  // s of the game data's loading per pass
}  // namespace

// The browser's driver: the page calls one pass per animation frame, which
// paces it, and nothing here waits. The loop lives on the heap, as the stack
// is unwound when the browser's loop takes over; main does not return.
int runWindowLoop(const CommandLine& cl, const char* argv0, bool autoplay) {
    // Saved progress lives in IndexedDB: each write is copied there (web/prefs-sync.js).
    Prefs::setAfterWrite([] {
        EM_ASM({
            if (Module['tumboSyncPrefs']) Module['tumboSyncPrefs']();
        });
    });
    auto* loop = new WindowLoop(cl, argv0 ? argv0 : "", autoplay);
    if (int status = loop->beginGame(); status != 0) {
        notePageStopped(loop->problem());
        delete loop;
        return status;
    }
    // The page asks the game where its controls are and runs passes in gestures.
    attachPageHooks(loop);
    auto pass = [](void* p) {
        auto* l = static_cast<WindowLoop*>(p);
        // The game's data loads a slice a pass, then the window, its renderer
        // and the first scene open in a pass of their own: on a phone no task
        // holds the page for the whole start.
        if (!l->gameOpen()) {
            if (l->loadSome(LoadSlice)) return;
            if (l->finishGame() == 0) return;
            notePageStopped(l->problem());
            emscripten_cancel_main_loop();
            return;
        }
        if (!l->windowOpen()) {
            if (l->openWindow() == 0) return;
            notePageStopped(l->problem());
            emscripten_cancel_main_loop();
            return;
        }
        if (l->step()) return;
        emscripten_cancel_main_loop();
        if (!l->problem().empty()) notePageStopped(l->problem());
        l->close();
    };
    emscripten_set_main_loop_arg(pass, loop, 0, 1);
    return 0;
}
#else
int runWindowLoop(const CommandLine& cl, const char* argv0, bool autoplay) {
    WindowLoop loop(cl, argv0 ? argv0 : "", autoplay);
    if (int status = loop.open(); status != 0) return status;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    FramePacer pacer(freq);
    while (loop.step()) {
        if (loop.waitingForEvents()) {
            // Away: sleep until something happens (the timeout only bounds the sleep).
            pacer.reset();
            SDL_WaitEventTimeout(nullptr, 500);
            continue;
        }
        if (loop.unpaced()) continue;
        const Uint64 wait = pacer.afterPresent(SDL_GetPerformanceCounter(), loop.targetFrameRate());
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(
                static_cast<long long>(static_cast<double>(wait) * 1e9 / static_cast<double>(freq))));
    }
    return loop.close();
}
#endif

#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/Startup.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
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
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    host_.reset();
    if (sdlStarted_) SDL_Quit();
}

int WindowLoop::open() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tumbo: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    sdlStarted_ = true;
    HostOptions o;
    o.prefsPath = cl_.prefsGiven ? cl_.prefsPath : defaultPrefsPath();
    o.width = cl_.width;
    o.height = cl_.height;
    o.seed = cl_.seedGiven ? cl_.seed : static_cast<unsigned>(SDL_GetTicks64() ^ 0x5eed);
    o.fixedClock = false;
    o.argv0 = argv0_;
    host_ = std::make_unique<GameHost>(o);
    if (!host_->prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host_->prefsMessage().c_str());
    // A player starts at the title; the autoplay goes straight to a round.
    const std::string firstScene = autoplay_ ? "game" : "title";
    if (auto e = host_->load(); !e.empty()) return reportLoadErrors(e);
    if (!sceneExists(*host_, firstScene)) return 2;
    if (auto out = openSdlAudioOutput()) host_->setAudioOutput(std::move(out));
    host_->world().setUrlOpener(&opener_);
    host_->world().setClipboard(&clipboard_);

    int winW, winH;
    fitWindow(cl_.width, cl_.height, winW, winH);
    window_ = SDL_CreateWindow("Tumbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "tumbo: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdl_) {
        std::fprintf(stderr, "tumbo: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    // The game draws in its own pixel space; SDL letterboxes it into the window.
    SDL_RenderSetLogicalSize(sdl_, cl_.width, cl_.height);
    renderer_ =
        std::make_unique<Renderer>(sdl_, host_->roots().pictures, Renderer::findFont(false), Renderer::findFont(true));

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    host_->loadScene(firstScene);
    last_ = SDL_GetPerformanceCounter();
    freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    return 0;
}

int WindowLoop::targetFrameRate() const { return host_ ? std::max(1, host_->world().targetFrameRate()) : 60; }

void WindowLoop::notePresence(PresenceChange c) {
    if (presence_.note(c)) host_->setAway(presence_.away());
}

void WindowLoop::handleEvent(const SDL_Event& e) {
    World& w = host_->world();
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        // Touches arrive as synthetic mouse events too; the mouse path handles both.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) w.pointerDown(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) w.pointerMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) w.pointerUp(e.button.x, e.button.y);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            notePresence(PresenceChange::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            notePresence(PresenceChange::Foreground);
            break;
        case SDL_WINDOWEVENT:
            if (auto change = presenceChange(e.window.event)) notePresence(*change);
            break;
        default:
            break;
    }
}

bool WindowLoop::step() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    Uint64 now = SDL_GetPerformanceCounter();
    passStart_ = now;
    double dt = (now - last_) / freq_;
    last_ = now;
    if (host_->away()) {
        // Nothing runs while away: keep the picture (for a window uncovered
        // meanwhile); the driver waits for events instead of spinning.
        host_->frame(dt);
        renderer_->draw(host_->world());
        SDL_RenderPresent(sdl_);
        return running_;
    }
    if (autoplay_) player_.beforeFrame(*host_);
    auto logic0 = std::chrono::steady_clock::now();
    host_->frame(dt);
    if (autoplay_)
        player_.afterFrame(*host_, std::chrono::duration<double>(std::chrono::steady_clock::now() - logic0).count());
    if (autoplay_ && cl_.secondsGiven && player_.gameSeconds() >= cl_.seconds) running_ = false;
    renderer_->draw(host_->world());
    SDL_RenderPresent(sdl_);
    return running_;
}

int WindowLoop::close() {
    if (closed_ || !host_) return 0;
    closed_ = true;
    host_->world().appQuit();
    if (autoplay_ && cl_.report) std::printf("%s\n", player_.report(*host_).json().c_str());
    return 0;
}

#ifdef __EMSCRIPTEN__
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
    if (int status = loop->open(); status != 0) {
        delete loop;
        return status;
    }
    auto pass = [](void* p) {
        auto* l = static_cast<WindowLoop*>(p);
        if (l->step()) return;
        emscripten_cancel_main_loop();
        l->close();
    };
    emscripten_set_main_loop_arg(pass, loop, 0, 1);
    return 0;
}
#else
int runWindowLoop(const CommandLine& cl, const char* argv0, bool autoplay) {
    WindowLoop loop(cl, argv0 ? argv0 : "", autoplay);
    if (int status = loop.open(); status != 0) return status;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (loop.step()) {
        if (loop.waitingForEvents()) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        // Without vsync, hold to the frame rate the game asked for.
        double target = 1.0 / loop.targetFrameRate();
        double spent = (SDL_GetPerformanceCounter() - loop.passStart()) / freq;
        if (!loop.vsync() && spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    }
    return loop.close();
}
#endif

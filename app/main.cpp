// tumbo: plays in a window, or headless for scripts and screenshots.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/AppPresence.h"
#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/ScriptRunner.h"
#include "platform/Renderer.h"

namespace {

int reportLoadErrors(const std::vector<std::string>& errors) {
    std::fprintf(stderr, "tumbo: the game data could not be loaded:\n");
    for (auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    return 2;
}

// A missing scene stops the start in every mode, before any window opens.
bool sceneExists(GameHost& host, const std::string& name) {
    if (host.world().sceneByName(name)) return true;
    std::fprintf(stderr, "tumbo: there is no scene \"%s\" (no file in %s names it)\n", name.c_str(),
                 (host.roots().data / "scenes").c_str());
    return false;
}

std::string defaultPrefsPath() {
    char* dir = SDL_GetPrefPath("Tumbo", "Tumbo");
    if (!dir) return {};
    std::string p = std::string(dir) + "prefs.json";
    SDL_free(dir);
    return p;
}

// A headless run of the app: the store in memory unless --prefs names a file.
HostOptions headlessOptions(const CommandLine& cl, const char* argv0) {
    HostOptions o;
    o.prefsPath = cl.prefsPath;
    o.width = cl.width;
    o.height = cl.height;
    o.seed = cl.seed;
    o.argv0 = argv0;
    return o;
}

int runScreenshot(const CommandLine& cl, const char* argv0) {
    GameHost host(headlessOptions(cl, argv0));
    if (!host.prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host.prefsMessage().c_str());
    if (auto e = host.load(); !e.empty()) return reportLoadErrors(e);
    if (!sceneExists(host, cl.scene) || !host.loadScene(cl.scene)) return 2;
    long frames = std::lround((cl.secondsGiven ? cl.seconds : 3.0) * 60);
    for (long i = 0; i < frames; ++i) host.frame();
    std::string err = saveScreenshot(host.world(), host.roots().pictures, cl.screenshot, cl.rects);
    if (!err.empty()) {
        std::fprintf(stderr, "tumbo: %s\n", err.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d, %.1f s into the %s scene)\n", cl.screenshot.c_str(), cl.width, cl.height,
                frames / 60.0, cl.scene.c_str());
    return 0;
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

int runAutoplayHeadless(const CommandLine& cl, const char* argv0) {
    GameHost host(headlessOptions(cl, argv0));
    if (!host.prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host.prefsMessage().c_str());
    if (auto e = host.load(); !e.empty()) return reportLoadErrors(e);
    if (!sceneExists(host, "game") || !host.loadScene("game")) return 2;
    Autoplay player;
    double seconds = cl.secondsGiven ? cl.seconds : 600;
    // Game time, not frames: a pause (time scale 0) would otherwise never end the run.
    long maxFrames = std::lround(seconds * 60 * 4);
    for (long f = 0; f < maxFrames; ++f) {
        player.beforeFrame(host);
        auto t0 = std::chrono::steady_clock::now();
        host.frame();
        auto t1 = std::chrono::steady_clock::now();
        player.afterFrame(host, std::chrono::duration<double>(t1 - t0).count());
        if (player.gameSeconds() >= seconds) break;
    }
    if (cl.report || cl.soak) std::printf("%s\n", player.report(host).json().c_str());
    if (cl.soak)
        if (std::string problem = player.soakProblem(host); !problem.empty()) {
            std::fprintf(stderr, "tumbo: soak failed: %s\n", problem.c_str());
            return 1;
        }
    return 0;
}

int runWindow(const CommandLine& cl, const char* argv0, bool autoplay) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tumbo: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    HostOptions o;
    o.prefsPath = cl.prefsGiven ? cl.prefsPath : defaultPrefsPath();
    o.width = cl.width;
    o.height = cl.height;
    o.seed = cl.seedGiven ? cl.seed : static_cast<unsigned>(SDL_GetTicks64() ^ 0x5eed);
    o.fixedClock = false;
    o.argv0 = argv0;
    GameHost host(o);
    if (!host.prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host.prefsMessage().c_str());
    // A player starts at the title; the autoplay goes straight to a round.
    const std::string firstScene = autoplay ? "game" : "title";
    if (auto e = host.load(); !e.empty()) {
        SDL_Quit();
        return reportLoadErrors(e);
    }
    if (!sceneExists(host, firstScene)) {
        SDL_Quit();
        return 2;
    }
    if (auto out = openSdlAudioOutput()) host.setAudioOutput(std::move(out));
    SdlUrlOpener opener;
    host.world().setUrlOpener(&opener);
    SdlClipboard clipboard;
    host.world().setClipboard(&clipboard);

    int winW, winH;
    fitWindow(cl.width, cl.height, winW, winH);
    SDL_Window* window = SDL_CreateWindow("Tumbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "tumbo: no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, 0);
    if (!sdl) {
        std::fprintf(stderr, "tumbo: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    // The game draws in its own pixel space; SDL letterboxes it into the window.
    SDL_RenderSetLogicalSize(sdl, cl.width, cl.height);
    Renderer renderer(sdl, host.roots().pictures, Renderer::findFont(false), Renderer::findFont(true));

    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    host.loadScene(firstScene);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    AppPresence presence;
    auto notePresence = [&](PresenceChange c) {
        if (presence.note(c)) host.setAway(presence.away());
    };
    Autoplay player;
    while (running) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                // Touches arrive as synthetic mouse events too; the mouse path handles both.
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) host.world().pointerDown(e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.state & SDL_BUTTON_LMASK) host.world().pointerMove(e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) host.world().pointerUp(e.button.x, e.button.y);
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
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = (now - last) / freq;
        last = now;
        if (host.away()) {
            // Nothing runs while away: keep the picture (for a window uncovered
            // meanwhile) and wait for events instead of spinning.
            host.frame(dt);
            renderer.draw(host.world());
            SDL_RenderPresent(sdl);
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (autoplay) player.beforeFrame(host);
        auto logic0 = std::chrono::steady_clock::now();
        host.frame(dt);
        if (autoplay)
            player.afterFrame(host, std::chrono::duration<double>(std::chrono::steady_clock::now() - logic0).count());
        if (autoplay && cl.secondsGiven && player.gameSeconds() >= cl.seconds) running = false;
        renderer.draw(host.world());
        SDL_RenderPresent(sdl);
        // Without vsync, hold to the frame rate the game asked for.
        double target = 1.0 / std::max(1, host.world().targetFrameRate());
        double spent = (SDL_GetPerformanceCounter() - now) / freq;
        if (!vsync && spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    }
    host.world().appQuit();
    if (autoplay && cl.report) std::printf("%s\n", player.report(host).json().c_str());
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto cl = parseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "tumbo: %s\n\n%s", error.c_str(), usageText());
        return 2;
    }
    switch (cl->mode) {
        case CommandLine::Mode::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case CommandLine::Mode::Script: {
            ScriptOptions o;
            o.prefsPath = cl->prefsPath;
            o.width = cl->width;
            o.height = cl->height;
            o.seed = cl->seed;
            o.argv0 = argv[0];
            return runScript(cl->script, o, std::cout);
        }
        case CommandLine::Mode::Screenshot:
            return runScreenshot(*cl, argv[0]);
        case CommandLine::Mode::Window:
            return runWindow(*cl, argv[0], false);
        case CommandLine::Mode::Autoplay:
            return cl->headless ? runAutoplayHeadless(*cl, argv[0]) : runWindow(*cl, argv[0], true);
        case CommandLine::Mode::Bench:
            return runBenchReport(argv[0], cl->json);
    }
    return 0;
}

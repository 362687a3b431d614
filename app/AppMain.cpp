#include "app/AppMain.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/StartPhases.h"
#include "app/Startup.h"
#include "app/WindowLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Large blocks (decoded pictures, the GL driver's textures, sound buffers) are
// mapped on their own and handed back whole when freed. glibc otherwise raises
// its threshold after the first large free, and later large blocks then come
// from the heap, where the holes they leave keep the peak resident size up.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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

int runTool(int (*tool)(const CommandLine&, const char*), const char* flag, const CommandLine& cl, const char* argv0) {
    if (tool) return tool(cl, argv0);
    std::fprintf(stderr, "tumbo: %s is not in this build; the desktop and Node builds have it\n", flag);
    return 2;
}

}  // namespace

HostOptions headlessOptions(const CommandLine& cl, const char* argv0) {
    HostOptions o;
    o.prefsPath = cl.prefsPath;
    o.width = cl.width;
    o.height = cl.height;
    o.seed = cl.seed;
    o.argv0 = argv0;
    return o;
}

int runApp(int argc, char** argv, const DeveloperTools* tools) {
    StartPhases::beginProcess();
    keepLargeBlocksMapped();
    std::string error;
    auto cl = parseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "tumbo: %s\n\n%s", error.c_str(), usageText());
        return 2;
    }
    const DeveloperTools none{};
    const DeveloperTools& t = tools ? *tools : none;
    switch (cl->mode) {
        case CommandLine::Mode::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case CommandLine::Mode::Script:
            return runTool(t.script, "--script", *cl, argv[0]);
        case CommandLine::Mode::Screenshot:
            return runTool(t.screenshot, "--screenshot", *cl, argv[0]);
        case CommandLine::Mode::Bench:
            return runTool(t.bench, "--bench", *cl, argv[0]);
        case CommandLine::Mode::Window:
            return runWindowLoop(*cl, argv[0], false);
        case CommandLine::Mode::Autoplay:
            return cl->headless ? runAutoplayHeadless(*cl, argv[0]) : runWindowLoop(*cl, argv[0], true);
    }
    return 0;
}

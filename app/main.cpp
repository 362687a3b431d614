// tumbo: plays in a window, or headless for scripts and screenshots.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/GameHost.h"
#include "app/HeadlessAutoplay.h"
#include "app/ScriptRunner.h"
#include "app/StartPhases.h"
#include "app/Startup.h"
#include "app/WindowLoop.h"
#include "platform/Screenshot.h"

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

int runScreenshot(const CommandLine& cl, const char* argv0) {
    GameHost host(headlessOptions(cl, argv0));
    if (!host.prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host.prefsMessage().c_str());
    if (auto e = host.load(); !e.empty()) return reportLoadErrors(e);
    if (!sceneExists(host, cl.scene) || !host.loadScene(cl.scene)) return 2;
    long frames = stepsFor(cl.secondsGiven ? cl.seconds : 3.0);
    for (long i = 0; i < frames; ++i) host.frame(1.0 / FixedSteps::StepsPerSecond);
    std::string err = saveScreenshot(host.world(), host.roots().pictures, cl.screenshot, cl.rects);
    if (!err.empty()) {
        std::fprintf(stderr, "tumbo: %s\n", err.c_str());
        return 1;
    }
    std::printf("wrote %s (%dx%d, %.1f s into the %s scene)\n", cl.screenshot.c_str(), cl.width, cl.height,
                frames / 60.0, cl.scene.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    StartPhases::beginProcess();
    keepLargeBlocksMapped();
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
            return runWindowLoop(*cl, argv[0], false);
        case CommandLine::Mode::Autoplay:
            return cl->headless ? runHeadlessAutoplay(*cl, argv[0]) : runWindowLoop(*cl, argv[0], true);
        case CommandLine::Mode::Bench:
            return runBenchReport(argv[0], cl->json, cl->secondsGiven ? cl->seconds : 20);
    }
    return 0;
}

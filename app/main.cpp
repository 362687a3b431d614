// tumbo: plays in a window, or headless for scripts and screenshots (the
// desktop and Node programs; the page has its own, web/PageMain.cpp).
#include <cstdio>
#include <iostream>

#include "app/AppMain.h"
#include "app/Bench.h"
#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/GameHost.h"
#include "app/HeadlessAutoplay.h"
#include "app/ScriptRunner.h"
#include "app/Startup.h"
#include "platform/Screenshot.h"

namespace {

int runScriptFile(const CommandLine& cl, const char* argv0) {
    ScriptOptions o;
    o.prefsPath = cl.prefsPath;
    o.width = cl.width;
    o.height = cl.height;
    o.seed = cl.seed;
    o.argv0 = argv0;
    if (!cl.language.empty()) o.systemLocales = {cl.language};
    o.rects = cl.rects;
    return runScript(cl.script, o, std::cout);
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

int runBench(const CommandLine& cl, const char* argv0) {
    return runBenchReport(argv0, cl.json, cl.secondsGiven ? cl.seconds : 20);
}

}  // namespace

int main(int argc, char** argv) {
    static const DeveloperTools tools{runScriptFile, runScreenshot, runBench};
    return runApp(argc, argv, &tools);
}

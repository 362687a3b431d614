#include "app/HeadlessAutoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Autoplay.h"
#include "app/DailyRun.h"
#include "app/GameHost.h"
#include "app/Recorder.h"
#include "app/Startup.h"

HostOptions headlessOptions(const CommandLine& cl, const char* argv0) {
    HostOptions o;
    // The daily round plays on a store of its own, in memory: never on the player's file.
    o.prefsPath = cl.daily ? std::string() : cl.prefsPath;
    o.width = cl.width;
    o.height = cl.height;
    o.seed = cl.daily ? daily::seedFor(cl.dailyDay) : cl.seed;
    o.argv0 = argv0;
    if (!cl.language.empty()) o.systemLocales = {cl.language};
    o.scoreServer = "";  // the game playing itself shares nothing
    return o;
}

int runHeadlessAutoplay(const CommandLine& cl, const char* argv0) {
    Recorder recorder;
    if (!cl.record.empty())
        if (std::string e = recorder.open(cl.record); !e.empty()) {
            std::fprintf(stderr, "tumbo: %s\n", e.c_str());
            return 2;
        }
    HostOptions options = headlessOptions(cl, argv0);
    GameHost host(options);
    if (!host.prefsMessage().empty()) std::fprintf(stderr, "tumbo: %s\n", host.prefsMessage().c_str());
    if (auto e = host.load(); !e.empty()) return reportLoadErrors(e);
    if (!sceneExists(host, "game")) return 2;
    if (cl.daily) daily::begin(host, host.prefs(), cl.dailyDay, nullptr);
    if (recorder.active()) {
        if (cl.daily) recorder.setDaily(cl.dailyDay, dataHash(host.roots()));
        host.setPointerWatcher(
            [&](World::PointerAction a, float& x, float& y) { recorder.pointer(host.world(), a, x, y); });
        recorder.begin(host, options.seed, "game");
    }
    if (!host.loadScene("game")) return 2;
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
        recorder.stepped();
        if (player.gameSeconds() >= seconds) break;
        if (cl.daily && daily::roundOver()) break;  // the daily run is one round
    }
    int status = 0;
    if (recorder.active())
        if (std::string e = recorder.finish(host); !e.empty()) {
            std::fprintf(stderr, "tumbo: --record: %s\n", e.c_str());
            status = 1;
        }
    if (cl.report || cl.soak) std::printf("%s\n", player.report(host).json().c_str());
    if (cl.soak)
        if (std::string problem = player.soakProblem(host); !problem.empty()) {
            std::fprintf(stderr, "tumbo: soak failed: %s\n", problem.c_str());
            return 1;
        }
    return status;
}

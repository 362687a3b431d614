#include "app/Bench.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/GameHost.h"
#include "platform/Renderer.h"
#include "round/Appear.h"
#include "round/DataNames.h"
#include "round/Store.h"

namespace {

const TemplateName* const boardKinds[] = {&tmpl::PurplePlanet, &tmpl::RedPlanet2, &tmpl::RedPlanet3, &tmpl::RedPlanet4,
                                          &tmpl::RedPlanet5,   &tmpl::GoldPlanet, &tmpl::ComboPlanet};

int planetsOnBoard(World& w) {
    int n = 0;
    for (GameObject* o : w.objects())
        if (o->tag == "Planet" && !o->destroyed()) ++n;
    return n;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median, p99, mean;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    return {v[v.size() / 2], v[static_cast<size_t>((v.size() - 1) * 0.99)], sum / v.size()};
}

}  // namespace

void fillBusyBoard(GameHost& host) {
    World& w = host.world();
    host.prefs().setInt("TutorialCheck", 1);
    host.loadScene("game");
    for (int i = 0; i < 150; ++i) host.frame();  // past the opening
    // The spawner stays quiet at the cap; the board is kept full by hand.
    store::setReal(keys::PlanetCount, 20);
    if (GameObject* run = w.instantiate(tmpl::Trail)) {
        run->localPosition = {0.16f, -1.0f, 0};
        store::setInt(keys::TrailFlag, 1);
    }
    keepBoardBusy(host, 0);
}

void keepBoardBusy(GameHost& host, long frame) {
    World& w = host.world();
    Random& r = w.random();
    while (planetsOnBoard(w) < 20) {
        GameObject* p = w.instantiate(*boardKinds[r.range(0, 7)]);
        if (p) p->localPosition = {r.range(-1.7f, 1.7f), r.range(-3.75f, 2.8f), -1};
    }
    // A tap every few frames keeps labels, bursts and sounds alive.
    if (frame % 4 == 0)
        for (GameObject* o : w.objects())
            if (o->tag == "Planet" && !o->destroyed()) {
                w.invoke(o, "TapPurple");
                break;
            }
    store::setReal(keys::PlanetCount, 20);
    Appear::StopLerp = 0;
}

int runBenchReport(const char* argv0) {
    HostOptions o;
    o.argv0 = argv0;
    o.seed = 12;
    GameHost host(o);
    if (auto e = host.load(); !e.empty()) {
        for (auto& m : e) std::fprintf(stderr, "%s\n", m.c_str());
        return 2;
    }
    if (!host.world().sceneByName("game")) {
        std::fprintf(stderr, "tumbo: there is no scene \"game\" to measure\n");
        return 2;
    }
    fillBusyBoard(host);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        std::fprintf(stderr, "tumbo: no offscreen renderer: %s\n", SDL_GetError());
        return 1;
    }
    Renderer renderer(sdl, host.roots().pictures, Renderer::findFont(false), Renderer::findFont(true));

    const long frames = 1200;
    std::vector<double> logic, drawing;
    size_t most = 0;
    // Picture and text work per frame: the scene's first second readies it, later frames do none.
    Renderer::Counts firstSecond, steady;
    long steadyFramesWithWork = 0;
    for (long f = 0; f < frames; ++f) {
        keepBoardBusy(host, f);
        auto t0 = std::chrono::steady_clock::now();
        host.frame();
        auto t1 = std::chrono::steady_clock::now();
        renderer.draw(host.world());
        auto t2 = std::chrono::steady_clock::now();
        if (f >= 60) {  // the first second warms the picture and text caches
            logic.push_back(ms(t1 - t0));
            drawing.push_back(ms(t2 - t1));
        }
        most = std::max(most, host.world().objects().size());
        const Renderer::Counts& c = renderer.lastFrame();
        if (renderer.sceneFrames() <= Renderer::SceneSettleFrames) {
            firstSecond += c;
        } else {
            steady += c;
            if (c.rasterisations + c.cacheReads + c.textureCreations > 0) ++steadyFramesWithWork;
        }
    }
    Stats l = stats(logic), d = stats(drawing);
    const double budget = 1000.0 / 60.0;
    std::printf("frame cost on a busy round (20 planets, a rescue run, labels and effects; %zu frames)\n",
                logic.size());
    std::printf("  objects alive: up to %zu\n", most);
    std::printf("  logic:   median %.3f ms, p99 %.3f ms, mean %.3f ms  (%.1f%% of a 16.7 ms frame at the median)\n",
                l.median, l.p99, l.mean, 100 * l.median / budget);
    std::printf(
        "  drawing: median %.3f ms, p99 %.3f ms, mean %.3f ms  (software renderer at 1080x1920; the window uses the "
        "GPU)\n",
        d.median, d.p99, d.mean);
    std::printf(
        "  pictures and text: in the scene's first second %ld rasterisations, %ld cache reads, %ld texture "
        "creations;\n  after it, per frame: %.3f rasterisations, %.3f texture creations (%ld of %ld frames "
        "did any)\n",
        firstSecond.rasterisations, firstSecond.cacheReads, firstSecond.textureCreations,
        static_cast<double>(steady.rasterisations) / (frames - Renderer::SceneSettleFrames),
        static_cast<double>(steady.textureCreations) / (frames - Renderer::SceneSettleFrames), steadyFramesWithWork,
        frames - Renderer::SceneSettleFrames);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    return 0;
}

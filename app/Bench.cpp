#include "app/Bench.h"

#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/GameHost.h"
#include "app/StartPhases.h"
#include "common/DataNames.h"
#include "common/Store.h"
#include "platform/FontFinder.h"
#include "platform/Renderer.h"
#include "platform/SdlHandles.h"
#include "round/Appear.h"

namespace {

// keepBoardBusy picks from these by index with a literal 7, the length of this array, so the two
// change together. Each kind must produce an object tagged "Planet", since the filling loop there
// counts by tag and would otherwise never reach its target.
const TemplateName* const boardKinds[] = {&tmpl::PurplePlanet, &tmpl::RedPlanet2, &tmpl::RedPlanet3, &tmpl::RedPlanet4,
                                          &tmpl::RedPlanet5,   &tmpl::GoldPlanet, &tmpl::ComboPlanet};

int planetsOnBoard(World& w) {
    int n = 0;
    for (GameObject* o : w.objects())
        if (o->tag == "Planet" && !o->destroyed()) ++n;
    return n;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The highest resident set of this process so far, in MB.
std::optional<double> peakResidentMb() {
    // The figure covers the whole process, loading and start included, not just the measured
    // frames. On failure the empty result becomes null in the JSON and drops the memory line from
    // the text.
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return std::nullopt;
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in kB on Linux
}

std::string number(double x) {
    // JSON has no way to write NaN or infinity, so such a value becomes null and the document
    // still parses.
    if (!std::isfinite(x)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
}
std::string number(const std::optional<double>& x) { return x ? number(*x) : "null"; }

std::string statsJson(const FrameStats& s) {
    return "{\"median\":" + number(s.median) + ",\"p99\":" + number(s.p99) + ",\"mean\":" + number(s.mean) + "}";
}

}  // namespace

// Takes its own copy because it sorts; callers that are done with their samples move them in. An
// empty list gives a default FrameStats instead of indexing into nothing.
FrameStats frameStats(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    // Both percentiles are real samples, not interpolated. With 1140 values the median is index
    // 570, and the p99 is 1139 * 0.99 = 1127.61, cut to index 1127.
    return {v[v.size() / 2], v[static_cast<size_t>(static_cast<double>(v.size() - 1) * 0.99)],
            sum / static_cast<double>(v.size())};
}

std::string benchJson(const BenchFigures& f) {
    const std::string phases = startPhasesJson(f.startPhasesMs);
    return "{\"frames\":" + std::to_string(f.frames) + ",\"objects\":" + std::to_string(f.objects) +
           ",\"logic_ms\":" + statsJson(f.logic) + ",\"drawing_ms\":" + statsJson(f.drawing) +
           ",\"rasterisations_per_frame\":" + number(f.rasterisationsPerFrame) +
           ",\"texture_creations_per_frame\":" + number(f.textureCreationsPerFrame) +
           ",\"text_textures_per_frame\":" + number(f.textTexturesPerFrame) +
           ",\"glyph_rasterisations_per_frame\":" + number(f.glyphsPerFrame) + ",\"start_phases_ms\":" + phases +
           (f.startOrigin.empty() ? "" : ",\"start_origin\":\"" + f.startOrigin + "\"") +
           ",\"peak_memory_mb\":" + number(f.peakMemoryMb) + "}\n";
}

std::string benchText(const BenchFigures& f) {
    // One frame at 60 per second, about 16.67 ms; a median logic time of 2 ms therefore prints as
    // 12.0%.
    const double budget = 1000.0 / 60.0;
    char buf[512];
    std::string out;
    std::snprintf(buf, sizeof buf,
                  "frame cost on a busy round (20 planets, a rescue run, labels and effects; %ld frames)\n"
                  "  objects alive: up to %zu\n",
                  f.frames, f.objects);
    out += buf;
    std::snprintf(buf, sizeof buf,
                  "  logic:   median %.3f ms, p99 %.3f ms, mean %.3f ms  (%.1f%% of a 16.7 ms frame at the median)\n",
                  f.logic.median, f.logic.p99, f.logic.mean, 100 * f.logic.median / budget);
    out += buf;
    std::snprintf(buf, sizeof buf,
                  "  drawing: median %.3f ms, p99 %.3f ms, mean %.3f ms  (software renderer at 1080x1920; the window "
                  "uses the GPU)\n",
                  f.drawing.median, f.drawing.p99, f.drawing.mean);
    out += buf;
    if (f.rasterisationsPerFrame || f.textureCreationsPerFrame) {
        std::snprintf(buf, sizeof buf, "  per frame: %s rasterisations, %s texture creations\n",
                      number(f.rasterisationsPerFrame).c_str(), number(f.textureCreationsPerFrame).c_str());
        out += buf;
    }
    if (f.textTexturesPerFrame || f.glyphsPerFrame) {
        std::snprintf(buf, sizeof buf, "  text per frame: %s textures made, %s glyphs rasterised\n",
                      number(f.textTexturesPerFrame).c_str(), number(f.glyphsPerFrame).c_str());
        out += buf;
    }
    for (const auto& [name, t] : f.startPhasesMs) {
        std::snprintf(buf, sizeof buf, "  start, %s: %.1f ms\n", name.c_str(), t);
        out += buf;
    }
    if (f.peakMemoryMb) {
        std::snprintf(buf, sizeof buf, "  peak memory: %.1f MB resident\n", *f.peakMemoryMb);
        out += buf;
    }
    return out;
}

// The preference is written before the scene loads, so it is already in place when the round
// starts.
void startBusyRound(GameHost& host) {
    host.prefs().setInt("TutorialCheck", 1);
    host.loadScene("game");
}

// Does both halves in one go; the bench report calls them separately so that it can time the first
// scene and first frame in between.
void fillBusyBoard(GameHost& host) {
    startBusyRound(host);
    fillStartedRound(host);
}

void fillStartedRound(GameHost& host) {
    World& w = host.world();
    for (int i = 0; i < 150; ++i) host.frame();  // past the opening
    // The spawner stays quiet at the cap; the board is kept full by hand.
    store::setReal(keys::PlanetCount, 20);
    // The flag is raised only when the run was really created, so the store never announces one
    // that is not there.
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
    roundState().StopLerp = 0;
    // The score counts up every frame, so its label shows a new text each frame.
    roundState().Score = roundState().Score + 3;
}

namespace {

// The frames the report measures, on a board kept busy.
void measureBusyRound(GameHost& host, Renderer& renderer, BenchFigures& fig, bool json, long frames) {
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
            if (c.rasterisations + c.cacheReads + c.textureCreations + c.textTextures + c.glyphs > 0)
                ++steadyFramesWithWork;
        }
    }
    fig.frames = static_cast<long>(logic.size());
    fig.objects = most;
    fig.logic = frameStats(std::move(logic));
    fig.drawing = frameStats(std::move(drawing));
    // Per steady frame: after the scene's first second, which readies its pictures.
    const auto steadyFrames = static_cast<double>(frames - Renderer::SceneSettleFrames);
    fig.rasterisationsPerFrame = static_cast<double>(steady.rasterisations) / steadyFrames;
    fig.textureCreationsPerFrame = static_cast<double>(steady.textureCreations) / steadyFrames;
    fig.textTexturesPerFrame = static_cast<double>(steady.textTextures) / steadyFrames;
    fig.glyphsPerFrame = static_cast<double>(steady.glyphs) / steadyFrames;
    fig.peakMemoryMb = peakResidentMb();
    std::string out = json ? benchJson(fig) : benchText(fig);
    if (!json) {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "  pictures and text in the scene's first second: %ld rasterisations, %ld cache reads, %ld "
                      "texture creations; later frames with any: %ld of %.0f\n",
                      firstSecond.rasterisations, firstSecond.cacheReads, firstSecond.textureCreations,
                      steadyFramesWithWork, steadyFrames);
        out += buf;
    }
    std::fputs(out.c_str(), stdout);
}

}  // namespace

int runBenchReport(const char* argv0, bool json, double seconds) {
    // At least one frame after the scene's first second, where the steady figures are counted.
    const long frames = std::max(Renderer::SceneSettleFrames + 1, std::lround(seconds * 60));
    // The report's start phases are this run's own: headless, drawing into memory.
    StartPhases& start = StartPhases::process();
    HostOptions o;
    o.argv0 = argv0;
    o.seed = 12;
    GameHost host(o);
    if (auto e = host.load(); !e.empty()) {
        for (auto& m : e) std::fprintf(stderr, "%s\n", m.c_str());
        return 2;
    }
    start.mark("data_loaded");
    if (!host.world().sceneByName("game")) {
        std::fprintf(stderr, "tumbo: there is no scene \"game\" to measure\n");
        return 2;
    }
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererHandle sdl(surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
    if (!sdl) {
        std::fprintf(stderr, "tumbo: no offscreen renderer: %s\n", SDL_GetError());
        return 1;
    }
    start.mark("renderer");
    BenchFigures fig;
    {
        Renderer renderer(sdl.get(), host.roots().pictures, findFont(false), findFont(true));
        start.mark("fonts");
        startBusyRound(host);
        start.mark("first_scene");
        host.frame();
        renderer.draw(host.world());
        start.mark("first_frame_drawn");
        renderer.present();
        start.mark("first_present");
        fig.startPhasesMs = start.phases();
        fig.startOrigin = startOrigin(start);
        fillStartedRound(host);
        measureBusyRound(host, renderer, fig, json, frames);
    }
    return 0;
}

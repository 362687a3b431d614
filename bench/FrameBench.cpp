#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "app/Bench.h"
#include "app/GameHost.h"
#include "platform/Scheduler.h"

namespace {

// One frame of game logic with 20 planets, a rescue run, labels and effects alive.
void BM_FrameLogicBusyBoard(benchmark::State& state) {
    GameHost host{HostOptions{}};
    if (!host.load().empty()) {
        state.SkipWithError("the game data did not load");
        return;
    }
    fillBusyBoard(host);
    long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        keepBoardBusy(host, frame++);
        state.ResumeTiming();
        host.frame();
    }
    state.counters["objects"] = static_cast<double>(host.world().objects().size());
}
BENCHMARK(BM_FrameLogicBusyBoard)->Unit(benchmark::kMicrosecond);

// One frame of the autoplay as the headless run plays it: the player's choice,
// the frame's logic and the player's bookkeeping, after a minute of play.
void BM_AutoplayFrame(benchmark::State& state) {
    GameHost host{HostOptions{}};
    if (!host.load().empty() || !host.loadScene("game")) {
        state.SkipWithError("the game data did not load");
        return;
    }
    Autoplay player;
    auto step = [&] {
        player.beforeFrame(host);
        host.frame();
        player.afterFrame(host, 0);
    };
    for (int i = 0; i < 3600; ++i) step();
    for (auto _ : state) step();
    state.counters["objects"] = static_cast<double>(host.world().objects().size());
}
BENCHMARK(BM_AutoplayFrame)->Unit(benchmark::kMicrosecond);

class Counter : public ComponentOf<Counter> {
public:
    int n = 0;
    void tick() { ++n; }
};

// A scheduler pass with many calls due, each rescheduling itself.
void BM_SchedulerPass(benchmark::State& state) {
    static bool registered = false;
    if (!registered) {
        ComponentRegistry::instance().add<Counter>("BenchCounter").op<&Counter::tick>("tick");
        registered = true;
    }
    const int calls = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Component>> owners;
    Scheduler s;
    for (int i = 0; i < calls; ++i) {
        owners.push_back(ComponentRegistry::instance().create("BenchCounter"));
        s.schedule(owners.back().get(), "tick", (i % 10) / 60.0, 1.0 / 60.0, true);
    }
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        s.setNow(now);
        s.runDue(now);
    }
    state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_SchedulerPass)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// Start-up: sounds synthesised, every template and scene loaded and checked.
void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        GameHost host{HostOptions{}};
        benchmark::DoNotOptimize(host.load());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

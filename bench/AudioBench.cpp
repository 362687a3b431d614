// The sound output's cost per frame: the frame's mixing as a queue fed from
// the frame loop did it, and the ring mixed ahead on a frame that changed
// nothing and on one that changed a sound (a mix again from the rewrite point).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/MixAhead.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"

namespace {

constexpr int FrameFrames = Mixer::SampleRate / 60;

struct Sounds {
    std::vector<SoundClip> clips;
    Sounds() {
        for (int k = 0; k < 7; ++k) {
            std::vector<float> s(k == 0 ? std::size_t{4} * Mixer::SampleRate : std::size_t{8000});
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(0.01f * float(k + 1) * float(i));
            clips.emplace_back("c", std::move(s), 0.3f);
        }
    }
    // A music loop and six short sounds: a busy moment of the game.
    void start(Mixer& m) const {
        m.play(&clips[0], 1, 1, true);
        for (std::size_t k = 1; k < clips.size(); ++k) m.play(&clips[k], 1, 1, true);
    }
};

void BM_MixOneFrame(benchmark::State& state) {
    const Sounds sounds;
    Mixer m;
    sounds.start(m);
    std::vector<float> out(2 * FrameFrames);
    for (auto _ : state) {
        m.mix(out.data(), FrameFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneFrame)->Unit(benchmark::kMicrosecond);

// state.range(0): 1 when each frame changes a voice's volume; state.range(1):
// how far the ring reaches, in ms (150 on the desktop, 400 in the browser).
void BM_MixAheadPump(benchmark::State& state) {
    const Sounds sounds;
    Mixer game;
    sounds.start(game);
    MixAhead ring(256, Mixer::SampleRate * static_cast<int>(state.range(1)) / 1000);
    std::vector<float> device(2 * FrameFrames);
    ring.pump(game);
    bool louder = false;
    for (auto _ : state) {
        state.PauseTiming();
        ring.read(device.data(), FrameFrames);  // a frame's worth read by the device
        if (state.range(0) != 0) game.setVolume(2, (louder = !louder) ? 1.0f : 0.8f);
        state.ResumeTiming();
        ring.pump(game);
    }
}
BENCHMARK(BM_MixAheadPump)
    ->Args({0, 150})
    ->Args({1, 150})
    ->Args({0, 400})
    ->Args({1, 400})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

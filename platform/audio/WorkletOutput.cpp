// The browser's sound output: the frame loop mixes ahead into a MixAhead ring
// as on the desktop, and sends what each pump stored to an AudioWorklet that
// plays it from a ring of its own on the browser's audio thread
// (web/audio-output.js, web/audio-worklet.js). SDL's browser output runs on
// the main thread, between frames, so any long task there was a gap; here the
// sound plays on while the mixed ring lasts, and the ring reaches 400 ms past
// the worklet, not 150 ms, so a 300 ms stall plays through.
//
// The worklet shares no memory with this thread: it reports by message how
// far it has played, the page adds the audio clock's time since, and the
// rewrite point is 1024 frames (23 ms) past that, room for a span to reach
// the worklet before the worklet plays there.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MixAhead.h"
#include "platform/audio/Mixer.h"

namespace {

constexpr int ReachFrames = 1024;
constexpr int AheadFrames = Mixer::SampleRate * 400 / 1000;
constexpr int MostAheadFrames = Mixer::SampleRate * 600 / 1000;

class WorkletAudioOutput : public AudioOutput {
public:
    WorkletAudioOutput(int aheadFrames, int mostAheadFrames) : ring_(ReachFrames, aheadFrames, mostAheadFrames) {}

    bool playsSound() const override { return true; }

    void pump(Mixer& mixer) override {
        // What the worklet has played since the last pump leaves this ring too.
        const auto played = static_cast<std::uint64_t>(EM_ASM_DOUBLE({ return Module['tumboAudio'].position(); }));
        if (played > ring_.framesRead()) {
            const auto n = static_cast<int>(played - ring_.framesRead());
            discard_.resize(2 * static_cast<std::size_t>(n));
            ring_.read(discard_.data(), n);
        }
        ring_.pump(mixer);
        const MixAhead::Stored s = ring_.lastStored();
        if (s.count == 0) return;
        EM_ASM({ Module['tumboAudio'].send($0, HEAPF32.slice($1 >> 2, ($1 >> 2) + 2 * $2)); },
               static_cast<double>(s.from), s.frames, static_cast<int>(s.count));
    }

private:
    MixAhead ring_;
    std::vector<float> discard_;
};

}  // namespace

std::unique_ptr<AudioOutput> openWorkletAudioOutput() {
    const int askedMs = EM_ASM_INT({ return Module['tumboAudio'] ? Module['tumboAudio'].open() : -1; });
    if (askedMs < 0) return nullptr;
    // A mix-ahead the page asked for (?audioahead=MS) is kept as it is.
    if (askedMs > 0) {
        const int frames = Mixer::SampleRate / 1000 * askedMs;
        return std::make_unique<WorkletAudioOutput>(frames, frames);
    }
    return std::make_unique<WorkletAudioOutput>(AheadFrames, MostAheadFrames);
}
#endif

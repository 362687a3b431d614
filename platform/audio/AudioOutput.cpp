// Where the mixer's sound goes: nowhere (headless runs) or an SDL device that
// is kept topped up from the frame loop with SDL_QueueAudio.
//
// The time from a press to its sound is mostly the audio queued ahead of it:
// a sound that starts in a frame is mixed after everything already queued. So
// the queue is kept as short as the frame loop allows: each pump tops it up to
// the most the device has taken between two pumps lately (about one frame, in
// whole device buffers), plus one device buffer and 1 ms. The device takes
// whole buffers: with less than one left when it asks, it would play the rest
// as silence, so that one buffer is the least that keeps a gap away when a
// frame runs a little late. The device buffer itself is small (256 frames,
// 5.8 ms).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

#include "platform/audio/Audio.h"

namespace {

constexpr int FramesPerGameFrame = Mixer::SampleRate / 60;  // 735
constexpr int DeviceFrames = 256;
constexpr int MarginFrames = Mixer::SampleRate / 1000;          // 1 ms
constexpr int MinTargetFrames = Mixer::SampleRate * 12 / 1000;  // 12 ms
// After the queue runs dry, up to this many device buffers more, each given
// back over SpareDecayPumps pumps (5 s at 60 a second) without another gap.
constexpr int MaxSpareBuffers = 2;
constexpr int SpareDecayPumps = 300;
constexpr int MaxTargetFrames = Mixer::SampleRate * 40 / 1000;       // 40 ms
constexpr int LongestCoveredFrames = Mixer::SampleRate * 45 / 1000;  // 45 ms

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, int deviceFrames, bool ownsSubsystem)
        : device_(device), deviceFrames_(deviceFrames), ownsSubsystem_(ownsSubsystem) {
        taken_.fill(FramesPerGameFrame);  // a first guess, until pumps are measured
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device_);
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool playsSound() const override { return true; }

    void pump(Mixer& mixer) override {
        constexpr int bytesPerFrame = 2 * sizeof(float);
        const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / bytesPerFrame);
        // How much the device took since the last pump: the wall time between
        // pumps, or more if the device runs fast. A stall longer than any
        // queue should cover (a scene load) is left out, so it does not hold
        // the queue long for the next two seconds. A queue this short meets a
        // press with its sound within about 40 ms, and cannot ride out a frame
        // that comes 25 ms or more late: on a heavily loaded machine that
        // costs a short gap now and then (see tools/measure/audio.sh).
        const Uint64 now = SDL_GetPerformanceCounter();
        if (last_ != 0) {
            const double seconds =
                static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
            const int elapsed = static_cast<int>(seconds * Mixer::SampleRate);
            if (elapsed <= LongestCoveredFrames) {
                taken_[next_] = std::max(elapsed, lastTopUp_ - queued);
                next_ = (next_ + 1) % taken_.size();
                // An empty queue means the device ran dry and played a gap:
                // frames come less evenly than the last two seconds showed (a
                // busy machine), so keep a buffer more for a while.
                if (queued == 0 && lastTopUp_ > 0)
                    spare_ = std::min(spare_ + deviceFrames_, MaxSpareBuffers * deviceFrames_);
                else
                    spare_ = std::max(0, spare_ - std::max(1, deviceFrames_ / SpareDecayPumps));
            }
        }
        last_ = now;
        // The third longest of the last two seconds: one or two hiccups of a
        // busy machine may cost a gap, but they do not hold every sound late.
        std::array<int, 120> sorted = taken_;
        std::nth_element(sorted.begin(), sorted.begin() + 2, sorted.end(), std::greater<>());
        const int most = sorted[2];
        const int target = std::clamp(most + deviceFrames_ + MarginFrames + spare_, MinTargetFrames, MaxTargetFrames);
        const int frames = target - queued;
        lastTopUp_ = std::max(queued, target);
        if (frames <= 0) return;
        buffer_.resize(2 * static_cast<size_t>(frames));
        mixer.mix(buffer_.data(), frames);
        if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * bytesPerFrame)) != 0 && !warned_) {
            std::fprintf(stderr, "audio: cannot queue sound: %s\n", SDL_GetError());
            warned_ = true;
        }
    }

private:
    SDL_AudioDeviceID device_;
    int deviceFrames_;
    bool ownsSubsystem_;
    bool warned_ = false;
    int lastTopUp_ = 0;
    Uint64 last_ = 0;
    int spare_ = 0;                 // frames kept beyond the measured need after the queue ran dry
    std::array<int, 120> taken_{};  // two seconds of pumps at 60 a second
    size_t next_ = 0;
    std::vector<float> buffer_;
};

}  // namespace

void NullAudioOutput::pump(Mixer& mixer) { mixer.advance(FramesPerGameFrame); }

std::unique_ptr<AudioOutput> openSdlAudioOutput() {
    bool ownsSubsystem = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "audio: no sound (SDL audio does not start: %s)\n", SDL_GetError());
            return nullptr;
        }
        ownsSubsystem = true;
    }

    SDL_AudioSpec want{};
    want.freq = Mixer::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DeviceFrames;
    want.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioSpec have{};
    // Only the buffer size may change: SDL converts the rest to whatever the
    // hardware wants. A device that insists on a larger buffer gets a longer
    // queue to match.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, "audio: no sound (no audio device: %s)\n", SDL_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(device, std::max<int>(have.samples, 1), ownsSubsystem);
}

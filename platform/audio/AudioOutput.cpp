// Where the mixer's sound goes: nowhere (headless runs) or an SDL device whose
// callback copies from a ring the frame loop mixes ahead into (MixAhead).
//
// The ring reaches 150 ms past what the device has read, so the frame loop can
// stall that long before the device runs dry; once it has stalled for most of
// that, up to 350 ms for a while. A sound started in a frame does not wait
// behind all of that: the frame's changes take effect one device buffer and a
// millisecond past the device's read position, where the ring is mixed again.
// The device buffer is small (256 frames, 5.8 ms).
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/audio/MixAhead.h"
#include "platform/audio/Mixer.h"

namespace {

constexpr int FramesPerGameFrame = Mixer::SampleRate / 60;  // 735
constexpr int DeviceFrames = 256;
constexpr int AheadFrames = Mixer::SampleRate * 150 / 1000;      // 150 ms
constexpr int MostAheadFrames = Mixer::SampleRate * 350 / 1000;  // 350 ms

// The callback's link to the ring, made before the device opens (it takes the
// pointer) and given its ring once the device's buffer size is known, before
// the device starts.
struct Feed {
    std::unique_ptr<MixAhead> ring;
    static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
        static_cast<Feed*>(self)->ring->read(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
    }
};

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, std::unique_ptr<Feed> feed, bool ownsSubsystem)
        : device_(device), feed_(std::move(feed)), ownsSubsystem_(ownsSubsystem) {
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device_);  // the callback has stopped when this returns
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool playsSound() const override { return true; }
    void pump(Mixer& mixer) override { feed_->ring->pump(mixer); }

private:
    SDL_AudioDeviceID device_;
    std::unique_ptr<Feed> feed_;
    bool ownsSubsystem_;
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

    auto feed = std::make_unique<Feed>();
    SDL_AudioSpec want{};
    want.freq = Mixer::SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = DeviceFrames;
    want.callback = Feed::fill;
    want.userdata = feed.get();
    SDL_AudioSpec have{};
    // Only the buffer size may change: SDL converts the rest to whatever the
    // hardware wants. A device that insists on a larger buffer gets its
    // rewrites that much further ahead.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        std::fprintf(stderr, "audio: no sound (no audio device: %s)\n", SDL_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    feed->ring = std::make_unique<MixAhead>(std::max<int>(have.samples, 1), AheadFrames, MostAheadFrames);
    return std::make_unique<SdlAudioOutput>(device, std::move(feed), ownsSubsystem);
}

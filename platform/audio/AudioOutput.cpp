// Where the mixer's sound goes: nowhere (headless runs) or an SDL device that
// is kept topped up from the frame loop with SDL_QueueAudio.
#include <SDL.h>

#include <cstdio>

#include "platform/audio/Audio.h"

namespace {

constexpr int FramesPerGameFrame = Mixer::SampleRate / 60;  // 735

// Audio kept queued ahead of the device: enough to ride out a slow frame,
// little enough that a sound starts soon after the game asks for it.
constexpr int QueuedFramesTarget = Mixer::SampleRate * 60 / 1000;  // 60 ms

class SdlAudioOutput : public AudioOutput {
public:
    SdlAudioOutput(SDL_AudioDeviceID device, bool ownsSubsystem) : device_(device), ownsSubsystem_(ownsSubsystem) {
        SDL_PauseAudioDevice(device_, 0);
    }

    ~SdlAudioOutput() override {
        SDL_CloseAudioDevice(device_);
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void pump(Mixer& mixer) override {
        constexpr int bytesPerFrame = 2 * sizeof(float);
        const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / bytesPerFrame);
        const int frames = QueuedFramesTarget - queued;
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
    bool ownsSubsystem_;
    bool warned_ = false;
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
    want.samples = 512;
    want.callback = nullptr;  // fed with SDL_QueueAudio
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        std::fprintf(stderr, "audio: no sound (no audio device: %s)\n", SDL_GetError());
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudioOutput>(device, ownsSubsystem);
}

#pragma once
#include <memory>

class Mixer;

// Where mixed sound goes. pump() is called once per frame on the game thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void pump(Mixer& mixer) = 0;
    // True when the output plays the samples (so clips are worth preparing).
    virtual bool playsSound() const { return false; }
};

// Discards the sound but keeps the mixer's voices advancing in real time, so
// headless runs behave like windowed ones. pump() advances 1/60 s per call
// without rendering a sample.
class NullAudioOutput : public AudioOutput {
public:
    void pump(Mixer& mixer) override;
};

// SDL audio device whose callback copies from a MixAhead ring.
// Returns null (with a message on stderr) when no device can be opened.
std::unique_ptr<AudioOutput> openSdlAudioOutput();
#ifdef __EMSCRIPTEN__
// In the browser: a MixAhead ring sent on to the page's audio worklet, which
// plays it off the main thread. Null when the page has no worklet.
std::unique_ptr<AudioOutput> openWorkletAudioOutput();
#endif

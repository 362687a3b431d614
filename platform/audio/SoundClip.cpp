#include "platform/audio/SoundClip.h"

#include "platform/audio/Mixer.h"

SoundClip::SoundClip(std::string name, std::vector<float> samples, float gain, int maxCopies)
    : name_(std::move(name)),
      frames_(samples.size()),
      samples_(std::move(samples)),
      gain_(gain),
      maxCopies_(maxCopies) {}

SoundClip::SoundClip(std::string name, size_t frames, std::function<std::vector<float>()> render, float gain,
                     int maxCopies)
    : name_(std::move(name)), frames_(frames), render_(std::move(render)), gain_(gain), maxCopies_(maxCopies) {}

double SoundClip::seconds() const { return static_cast<double>(frames_) / Mixer::SampleRate; }

const std::vector<float>& SoundClip::samples() const {
    if (render_) setSamples(render_());
    return samples_;
}

void SoundClip::setSamples(std::vector<float> samples) const {
    samples_ = std::move(samples);
    samples_.resize(frames_, 0.0f);  // the length is the one promised at load
    render_ = nullptr;
}

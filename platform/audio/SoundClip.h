#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A clip's synthesis a step at a time (a music loop: a note a step), so that
// it can be spread over frames.
class SynthesisSteps {
public:
    virtual ~SynthesisSteps() = default;
    virtual bool step() = 0;                // true once every sample is in
    virtual std::vector<float> take() = 0;  // the samples, once complete
};

// A mono clip of 32-bit float samples at Mixer::SampleRate, with the level the
// mixer plays it at and how many copies of it may sound at once. A clip loaded
// from the sound data knows its length at once and renders its samples the
// first time they are asked for (or reads them from the sound cache).
class SoundClip {
public:
    using Synthesis = std::function<std::unique_ptr<SynthesisSteps>()>;
    SoundClip() = default;
    // A clip of ready samples (tests and tools). maxCopies 0: no cap of its own.
    SoundClip(std::string name, std::vector<float> samples, float gain = 1, int maxCopies = 0);
    // A clip of `frames` samples that `render` makes when they are first needed.
    SoundClip(std::string name, std::size_t frames, std::function<std::vector<float>()> render, float gain,
              int maxCopies);

    const std::string& name() const { return name_; }
    std::size_t frames() const { return frames_; }
    double seconds() const;
    float gain() const { return gain_; }          // linear; from the definition's "loudness" in dB
    int maxCopies() const { return maxCopies_; }  // 0: only the mixer's overall cap
    bool rendered() const { return render_ == nullptr; }
    const std::vector<float>& samples() const;  // renders on first use
    // Completes the clip with samples made elsewhere (SoundBank::prepareNext, in steps).
    void setSamples(std::vector<float> samples) const;
    // A long clip (a music loop) takes tens of milliseconds to synthesise, too
    // long for the middle of a frame: the mixer holds its voices silent at
    // their start and marks it wanted, and SoundBank::prepareNext() renders it
    // between frames, a slice at a time.
    bool isLong() const { return frames_ > LongFrames; }
    bool wanted() const { return wanted_; }
    void markWanted() const { wanted_ = true; }
    static constexpr std::size_t LongFrames = std::size_t{2} * 44100;  // 2 s at Mixer::SampleRate

private:
    std::string name_;
    std::size_t frames_ = 0;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> render_;
    mutable bool wanted_ = false;
    float gain_ = 1;
    int maxCopies_ = 0;
};

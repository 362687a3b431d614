#include "platform/audio/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "platform/audio/Mixer.h"

namespace sound {

namespace {

constexpr double Rate = Mixer::SampleRate;
constexpr double TwoPi = 2 * std::numbers::pi;

// Small deterministic generator so a sound is the same on every run.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (!state) state = 1;
    }
    float next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

// Smooths the steps of saw and square waves, which would otherwise alias into
// a harsh hiss at high pitches.
double polyBlep(double phase, double dt) {
    if (phase < dt) {
        double t = phase / dt;
        return t + t - t * t - 1;
    }
    if (phase > 1 - dt) {
        double t = (phase - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

template <Wave W>
double oscillator(double phase, double dt, double duty) {
    if constexpr (W == Wave::Sine) return std::sin(TwoPi * phase);
    if constexpr (W == Wave::Triangle) return 1 - 4 * std::abs(phase - 0.5);
    if constexpr (W == Wave::Saw) return 2 * phase - 1 - polyBlep(phase, dt);
    if constexpr (W == Wave::Square) {
        double shifted = phase + (1 - duty);
        if (shifted >= 1) shifted -= 1;
        return (phase < duty ? 1 : -1) + polyBlep(phase, dt) - polyBlep(shifted, dt);
    }
    return 0;
}

// The level of a note's envelope at each sample, with the stage boundaries
// worked out once per note (this runs for millions of samples at start-up).
class Envelope {
public:
    Envelope(const Instrument& in, size_t gateSamples)
        : attackEnd_(in.attack * Rate),
          decayEnd_(attackEnd_ + in.decay * Rate),
          invAttack_(in.attack > 0 ? 1 / (in.attack * Rate) : 0),
          invDecay_(in.decay > 0 ? 1 / (in.decay * Rate) : 0),
          invRelease_(in.release > 0 ? 1 / (in.release * Rate) : 0),
          sustain_(in.sustain),
          gateEnd_(static_cast<double>(gateSamples)),
          atGateEnd_(held(gateEnd_)) {}

    double at(size_t sample) const {
        const double i = static_cast<double>(sample);
        if (i < gateEnd_) return held(i);
        if (invRelease_ == 0) return 0;
        return atGateEnd_ * std::max(0.0, 1 - (i - gateEnd_) * invRelease_);
    }

private:
    double held(double i) const {  // while the gate is open
        if (i < attackEnd_) return i * invAttack_;
        if (i < decayEnd_) {
            const double x = 1 - (i - attackEnd_) * invDecay_;
            return sustain_ + (1 - sustain_) * x * x;
        }
        return sustain_;
    }

    double attackEnd_, decayEnd_, invAttack_, invDecay_, invRelease_, sustain_, gateEnd_, atGateEnd_;
};

// Two one-pole stages: a gentle 12 dB/octave slope that never rings.
struct Smoother {
    double a = 1, z1 = 0, z2 = 0;
    void setCutoff(double hz) { a = 1 - std::exp(-TwoPi * hz / Rate); }
    double run(double x) {
        // Written so each stage's feedback is a single multiply-add.
        z1 = (1 - a) * z1 + a * x;
        z2 = (1 - a) * z2 + a * z1;
        return z2;
    }
};

// Number of samples a note of `gate` seconds lasts including its release. A
// note that decays to silence ends there, however long its gate.
size_t noteSamples(const Instrument& in, double gate) {
    const double silentFrom = in.attack + in.decay;
    const double seconds = in.sustain == 0 && gate >= silentFrom ? silentFrom : gate + in.release;
    return static_cast<size_t>(std::ceil(seconds * Rate));
}

// What a note plays: several pitches at once for a chord (they share one
// envelope and filter), one for an effect layer, none for white noise.
struct Pitch {
    std::vector<double> hz;
    double sweep = 1;  // end / start frequency, reached at the end of the gate
};

// One note being added into a clip, some samples at a time (a music loop's
// synthesis is spread over frames); run in any pieces, it adds the same samples.
class NoteSynth {
public:
    virtual ~NoteSynth() = default;
    // Adds up to `samples` more of the note; true once it is all in.
    virtual bool run(size_t samples) = 0;
};

// Adds one note of `in` into out[start...], wrapping at out.size() when `wrap`
// (music loops), cut off at the end otherwise. One copy per wave keeps the
// inner loop free of the choice of wave.
template <Wave W>
class WaveNote final : public NoteSynth {
public:
    WaveNote(const Instrument& in, const Pitch& pitch, double gate, double gain, std::uint32_t seed,
             std::vector<float>& out, size_t start, bool wrap)
        : in_(in),
          out_(out),
          wrap_(wrap),
          total_(noteSamples(in, gate)),
          gateSamples_(std::max<size_t>(1, static_cast<size_t>(gate * Rate))),
          envelope_(in, gateSamples_),
          sweep_(pitch.sweep),
          rng_(seed) {
        done_ = out.empty() || (!wrap && start >= out.size());
        if (done_) return;
        // Oscillators: one per pitch, or two spread apart when detuned. `dt` is the
        // pitch in cycles per sample; it sweeps exponentially during the gate, then holds.
        const double spread = in.detuneCents > 0 ? std::pow(2.0, in.detuneCents / 1200) : 1;
        for (double hz : pitch.hz) {
            oscs_.push_back({0, hz / Rate * spread});
            if (in.detuneCents > 0) oscs_.push_back({0.37, hz / Rate / spread});  // apart so they don't cancel
        }
        mixGain_ = in.detuneCents > 0 ? gain / 2 : gain;
        dtStep_ = std::pow(pitch.sweep, 1.0 / gateSamples_);
        cutoff_ = in.lowpass ? in.lowpass->start : 0;
        cutoffStep_ =
            in.lowpass ? std::pow(in.lowpass->end / in.lowpass->start, double(FilterBlock) / gateSamples_) : 1;
        if (in.highpass > 0) highpass_.setCutoff(in.highpass);
        held_ = rng_.next();
        at_ = start % out.size();
    }

    bool run(size_t samples) override {
        if (done_) return true;
        // The state in locals while the samples are made, as one loop would keep it.
        const Instrument& in = in_;
        std::vector<float>& out = out_;
        std::vector<Osc>& oscs = oscs_;
        Smoother lowpass = lowpass_, highpass = highpass_;
        Noise rng = rng_;
        float held = held_;
        double cutoff = cutoff_;
        size_t at = at_, i = i_;
        const Envelope envelope = envelope_;
        const double mixGain = mixGain_, dtStep = dtStep_, sweep = sweep_, cutoffStep = cutoffStep_;
        const size_t gateSamples = gateSamples_;
        const bool wrap = wrap_;
        const size_t end = std::min(total_, i + std::min(samples, total_));
        bool cut = false;
        for (; i < end; ++i, ++at) {
            if (at == out.size()) {
                if (!wrap) {
                    cut = true;
                    break;
                }
                at = 0;
            }
            double v = 0;
            if constexpr (W == Wave::Noise) {
                if (oscs.empty()) {
                    v = rng.next();
                } else {
                    Osc& o = oscs[0];
                    o.phase += std::min(1.0, o.dt);
                    if (o.phase >= 1) {
                        o.phase -= 1;
                        held = rng.next();
                    }
                    v = held;
                }
            } else {
                for (Osc& o : oscs) {
                    const double dt = std::min(0.5, o.dt);
                    v += oscillator<W>(o.phase, dt, in.duty);
                    o.phase += dt;
                    if (o.phase >= 1) o.phase -= 1;
                }
            }
            if (sweep != 1 && i < gateSamples)
                for (Osc& o : oscs) o.dt *= dtStep;

            if (in.lowpass) {
                if (i % FilterBlock == 0) {
                    lowpass.setCutoff(cutoff);
                    if (i < gateSamples) cutoff *= cutoffStep;
                }
                v = lowpass.run(v);
            }
            if (in.highpass > 0) v -= highpass.run(v);

            out[at] += static_cast<float>(v * envelope.at(i) * mixGain);
        }
        lowpass_ = lowpass;
        highpass_ = highpass;
        rng_ = rng;
        held_ = held;
        cutoff_ = cutoff;
        at_ = at;
        i_ = i;
        done_ = cut || i == total_;
        return done_;
    }

private:
    struct Osc {
        double phase, dt;
    };
    // The cutoff moves once per block: exp() every sample would cost more than the rest.
    static constexpr size_t FilterBlock = 32;
    const Instrument& in_;
    std::vector<float>& out_;
    bool wrap_;
    size_t total_, gateSamples_;
    Envelope envelope_;
    double sweep_;
    Noise rng_;
    std::vector<Osc> oscs_;
    double mixGain_ = 0, dtStep_ = 1, cutoff_ = 0, cutoffStep_ = 1;
    Smoother lowpass_, highpass_;
    float held_ = 0;  // the current value of sample-and-hold noise
    size_t at_ = 0, i_ = 0;
    bool done_ = false;
};

std::unique_ptr<NoteSynth> startNote(const Instrument& in, const Pitch& pitch, double gate, double gain,
                                     std::uint32_t seed, std::vector<float>& out, size_t start, bool wrap) {
    switch (in.wave) {
        case Wave::Sine:
            return std::make_unique<WaveNote<Wave::Sine>>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Square:
            return std::make_unique<WaveNote<Wave::Square>>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Triangle:
            return std::make_unique<WaveNote<Wave::Triangle>>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Saw:
            return std::make_unique<WaveNote<Wave::Saw>>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Noise:
            return std::make_unique<WaveNote<Wave::Noise>>(in, pitch, gate, gain, seed, out, start, wrap);
    }
    return nullptr;
}

void renderNote(const Instrument& in, const Pitch& pitch, double gate, double gain, std::uint32_t seed,
                std::vector<float>& out, size_t start, bool wrap) {
    startNote(in, pitch, gate, gain, seed, out, start, wrap)->run(std::numeric_limits<size_t>::max());
}

// Scales a clip so its loudest sample is at full scale; the clip's loudness
// is applied when it plays.
void normalise(std::vector<float>& samples) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) return;
    const float k = 1 / loudest;
    for (float& s : samples) s *= k;
}

std::vector<float> renderEffect(const std::vector<Layer>& layers) {
    std::vector<float> out(effectLength(layers), 0.0f);
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        Pitch pitch;
        if (l.freq) pitch = {{l.freq->start}, l.freq->end / l.freq->start};
        const auto seed = static_cast<std::uint32_t>(i + 1);
        renderNote(l.instrument, pitch, l.seconds, l.instrument.volume, seed, out, size_t(l.delay * Rate), false);
    }
    return out;
}

// A feedback echo on a looping buffer: it runs around the loop twice so the
// echoes of the end carry on into the start, as they will when the clip loops.
// It runs some samples at a time, in the order a single pass takes them.
class LoopingEcho {
public:
    LoopingEcho(std::vector<float>& track, const Echo& echo)
        : track_(track),
          dry_(track),
          delay_(std::min(track.size() - 1, std::max<size_t>(1, static_cast<size_t>(echo.seconds * Rate)))),
          fb_(static_cast<float>(echo.feedback)) {}

    // Echoes up to `samples` more; true once both laps are done.
    bool run(size_t samples) {
        const size_t n = track_.size(), end = std::min(2 * n, at_ + samples);
        for (; at_ < end; ++at_) {
            const size_t i = at_ % n;
            track_[i] = dry_[i] + fb_ * (i < delay_ ? track_[i + n - delay_] : track_[i - delay_]);
        }
        return at_ == 2 * n;
    }

private:
    std::vector<float>& track_;
    const std::vector<float> dry_;
    size_t delay_;
    float fb_;
    size_t at_ = 0;  // laps times the length, then the sample
};

// A music loop synthesised a few thousand samples of a note at a time, so
// that its synthesis can be spread over frames; done at once or in steps, the
// samples are the same.
class MusicSynthesis final : public SynthesisSteps {
public:
    MusicSynthesis(std::shared_ptr<const std::vector<Track>> tracks, size_t stepSamples, int loopSteps)
        : tracksKept_(std::move(tracks)),
          tracks_(*tracksKept_),
          stepSamples_(stepSamples),
          loopSteps_(loopSteps),
          out_(stepSamples * loopSteps, 0.0f) {}

    bool step() override {
        if (track_ == tracks_.size()) return true;
        const Track& t = tracks_[track_];
        if (!trackStarted_ && t.echo) echoed_.assign(out_.size(), 0.0f);
        trackStarted_ = true;
        if (!t.notes.empty() && repeat_ < loopSteps_ / t.steps) {
            if (!playing_) {
                std::vector<float>& dst = t.echo ? echoed_ : out_;
                const Note& n = t.notes[note_];
                const size_t start = (repeat_ * t.steps + n.startStep) * stepSamples_;
                const double gain = t.instrument.volume * n.accent;
                const double stepSeconds = stepSamples_ / Rate;
                playing_ =
                    startNote(t.instrument, Pitch{n.freqs}, n.steps * stepSeconds, gain, seed_++, dst, start, true);
            }
            if (!playing_->run(StepSamples)) return false;
            playing_.reset();
            if (++note_ == t.notes.size()) {
                note_ = 0;
                ++repeat_;
            }
            return false;
        }
        // The track's notes are all in: its echo, then the next track.
        if (t.echo) {
            if (!echo_) echo_ = std::make_unique<LoopingEcho>(echoed_, *t.echo);
            if (!echo_->run(EchoSamples)) return false;
            echo_.reset();
            for (size_t i = 0; i < out_.size(); ++i) out_[i] += echoed_[i];
        }
        ++track_;
        note_ = 0;
        repeat_ = 0;
        trackStarted_ = false;
        return track_ == tracks_.size();
    }
    std::vector<float> take() override {
        normalise(out_);
        return std::move(out_);
    }

private:
    std::shared_ptr<const std::vector<Track>> tracksKept_;
    const std::vector<Track>& tracks_;
    size_t stepSamples_;
    int loopSteps_;
    std::vector<float> out_;
    std::vector<float> echoed_;  // a track with an echo is rendered apart, then echoed into out
    size_t track_ = 0, note_ = 0;
    int repeat_ = 0;
    bool trackStarted_ = false;
    std::unique_ptr<NoteSynth> playing_;  // the note being added, some samples a step
    std::unique_ptr<LoopingEcho> echo_;   // the track's echo, some samples a step
    static constexpr size_t StepSamples = 4096, EchoSamples = 32768;
    std::uint32_t seed_ = 1;
};

// An effect is short: synthesised in one step.
class EffectSynthesis final : public SynthesisSteps {
public:
    explicit EffectSynthesis(std::shared_ptr<const std::vector<Layer>> layers) : layers_(std::move(layers)) {}
    bool step() override {
        out_ = renderEffect(*layers_);
        normalise(out_);
        return true;
    }
    std::vector<float> take() override { return std::move(out_); }

private:
    std::shared_ptr<const std::vector<Layer>> layers_;
    std::vector<float> out_;
};

}  // namespace

size_t effectLength(const std::vector<Layer>& layers) {
    size_t length = 0;
    for (const Layer& l : layers)
        length = std::max(length, static_cast<size_t>(l.delay * Rate) + noteSamples(l.instrument, l.seconds));
    return length;
}

std::unique_ptr<SynthesisSteps> effectSynthesis(std::shared_ptr<const std::vector<Layer>> layers) {
    return std::make_unique<EffectSynthesis>(std::move(layers));
}

std::unique_ptr<SynthesisSteps> musicSynthesis(std::shared_ptr<const std::vector<Track>> tracks, size_t stepSamples,
                                               int loopSteps) {
    return std::make_unique<MusicSynthesis>(std::move(tracks), stepSamples, loopSteps);
}

std::vector<float> synthesiseAll(const SoundClip::Synthesis& synthesis) {
    std::unique_ptr<SynthesisSteps> steps = synthesis();
    while (!steps->step()) {
    }
    return steps->take();
}

}  // namespace sound

// Sound definitions and their synthesis.
//
// data/sounds.json holds {"sounds": {"Name": definition, ...}}. A definition is
// either an effect or a music loop:
//
//   effect: {"loudness": -10, "copies": 3, "layers": [layer, ...]}
//     Layers are summed. A layer is an instrument (below) plus
//       "freq"    Hz, or [start, end] swept over "seconds". Tones need it; on
//                 noise it is optional and makes a crunchy sample-and-hold
//                 noise that changes value this many times a second
//       "seconds" how long the layer sounds before its release
//       "delay"   seconds before the layer starts (default 0)
//
//   music: {"loudness": -16, "tempo": 84, "stepsPerBeat": 4, "tracks": [track, ...]}
//     A track is an instrument plus "notes": a string (or a list of strings, one
//     per bar) of tokens, each one step long or "token:N" for N steps:
//       A3, C#4, Bb2   a note;   A3+C4+E4  a chord;   -  a rest
//       x, X           a soft (0.6) / full hit (noise tracks only)
//     Tracks repeat to fill the longest one; note tails run over the end into the
//     start, so the clip loops without a seam. "echo": {"seconds", "feedback"}
//     adds a looping echo to a track.
//
//   instrument fields, shared by layers and tracks:
//     "wave"      sine | square | triangle | saw | noise
//     "volume"    mix weight 0..1 (default 1)
//     "attack"    seconds to rise to full level (default 0.002)
//     "decay"     seconds to fall from full to "sustain" (default 0)
//     "sustain"   level held after the decay, 0..1 (default 1)
//     "release"   seconds to fade out after the gate (default 0.01)
//     "lowpass"   cutoff Hz or [start, end]; "highpass" cutoff Hz
//     "duty"      square waves only, 0.05..0.95 (default 0.5)
//     "detune"    cents: two copies of the tone, one this much sharp, one flat (chorus)
//
// Every clip is rendered with its loudest sample at full scale; "loudness" (dB,
// -40..0, default -12) is the level the mixer plays that loudest sample at, so
// the balance of the sounds is set here and the mix keeps its headroom.
// "copies" (1..16, default 4) caps how many copies of the sound play at once;
// a new copy past the cap fades out the oldest.
//
// Loading only reads and checks the definitions; a clip's samples are rendered
// the first time they are needed (or read from the sound cache, see
// SoundBank::setCacheFolder), so starting the game costs no synthesis.
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/CacheFolder.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundClip.h"

namespace {

using nlohmann::json;

constexpr double Rate = Mixer::SampleRate;
constexpr double TwoPi = 2 * std::numbers::pi;
constexpr double MinHz = 20, MaxHz = 20000;
constexpr double MaxSeconds = 10;
constexpr double MaxLoopSeconds = 60;
constexpr double DefaultLoudness = -12, MinLoudness = -40;
// Bump when the synthesis changes what any definition sounds like: cached
// clips of older versions are then rebuilt.
constexpr int SynthesisVersion = 1;

// ---------------------------------------------------------------------------
// What a definition describes, once read.

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Sweep {  // a value moving exponentially from start to end over the gate
    double start = 0, end = 0;
};

struct Instrument {
    Wave wave = Wave::Sine;
    double volume = 1;
    double attack = 0.002, decay = 0, sustain = 1, release = 0.01;
    std::optional<Sweep> lowpass;
    double highpass = 0;  // 0: none
    double duty = 0.5;
    double detuneCents = 0;
};

struct Layer {
    Instrument instrument;
    std::optional<Sweep> freq;  // absent only for plain white noise
    double seconds = 0, delay = 0;
};

struct Note {
    int startStep = 0, steps = 1;
    std::vector<double> freqs;  // one per chord note; empty for a noise hit
    double accent = 1;
};

struct Echo {
    double seconds = 0, feedback = 0;
};

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
    int steps = 0;  // length of the pattern
    std::optional<Echo> echo;
};

// ---------------------------------------------------------------------------
// Strict reading of JSON objects: every problem names the field it is about.

struct FieldError {
    std::string field, problem;
};

std::string describe(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string formatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string rangeText(double lo, double hi) { return formatNumber(lo) + ".." + formatNumber(hi); }

// One JSON object with a known set of keys. `path` prefixes field names in
// messages, e.g. "layers[1]." so the error reads field "layers[1].freq".
class Fields {
public:
    Fields(const json& obj, std::string path, const std::vector<std::string_view>& allowed)
        : obj_(obj), path_(std::move(path)) {
        for (const auto& [key, value] : obj_.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string list;
                for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
                fail(key, "unknown field (known fields: " + list + ")");
            }
        }
    }

    bool has(const std::string& key) const { return obj_.contains(key); }
    const json& at(const std::string& key) const { return obj_.at(key); }
    std::string field(const std::string& key) const { return path_ + key; }

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw FieldError{field(key), problem};
    }

    void require(const std::string& key, const std::string& what) const {
        if (!has(key)) fail(key, "missing; expected " + what);
    }

    double number(const std::string& key, double lo, double hi, double fallback) const {
        return has(key) ? numberAt(key, lo, hi) : fallback;
    }

    double number(const std::string& key, double lo, double hi) const {
        require(key, "a number in " + rangeText(lo, hi));
        return numberAt(key, lo, hi);
    }

    // A strictly positive number up to hi (a duration that must not be zero).
    double positive(const std::string& key, double hi) const {
        require(key, "a number above 0, up to " + formatNumber(hi));
        const json& v = at(key);
        if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > hi)
            fail(key, "expected a number above 0, up to " + formatNumber(hi) + ", got " + describe(v));
        return v.get<double>();
    }

    int integer(const std::string& key, int lo, int hi, int fallback) const {
        if (!has(key)) return fallback;
        const json& v = at(key);
        double d = v.is_number() ? v.get<double>() : std::nan("");
        if (!(d >= lo && d <= hi) || d != std::floor(d))
            fail(key, "expected a whole number in " + rangeText(lo, hi) + ", got " + describe(v));
        return static_cast<int>(d);
    }

    // A number, or [start, end] for a value swept over the sound.
    Sweep sweep(const std::string& key, double lo, double hi) const {
        const json& v = at(key);
        auto inRange = [&](const json& x) { return x.is_number() && x.get<double>() >= lo && x.get<double>() <= hi; };
        if (inRange(v)) return {v.get<double>(), v.get<double>()};
        if (v.is_array() && v.size() == 2 && inRange(v[0]) && inRange(v[1]))
            return {v[0].get<double>(), v[1].get<double>()};
        fail(key, "expected a number in " + rangeText(lo, hi) + " or [start, end], got " + describe(v));
    }

private:
    double numberAt(const std::string& key, double lo, double hi) const {
        const json& v = at(key);
        if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi))
            fail(key, "expected a number in " + rangeText(lo, hi) + ", got " + describe(v));
        return v.get<double>();
    }

    const json& obj_;
    std::string path_;
};

const json& objectAt(const json& v, const std::string& field) {
    if (!v.is_object()) throw FieldError{field, "expected an object, got " + describe(v)};
    return v;
}

Wave readWave(const Fields& f) {
    f.require("wave", "one of sine, square, triangle, saw, noise");
    const json& v = f.at("wave");
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s == "sine") return Wave::Sine;
        if (s == "square") return Wave::Square;
        if (s == "triangle") return Wave::Triangle;
        if (s == "saw") return Wave::Saw;
        if (s == "noise") return Wave::Noise;
    }
    f.fail("wave", "expected one of sine, square, triangle, saw, noise, got " + describe(v));
}

// The fields of an instrument plus those of the object that holds it.
std::vector<std::string_view> instrumentFieldsAnd(std::initializer_list<std::string_view> more) {
    std::vector<std::string_view> all = {"wave",    "volume",  "attack",   "decay", "sustain",
                                         "release", "lowpass", "highpass", "duty",  "detune"};
    all.insert(all.end(), more);
    return all;
}

Instrument readInstrument(const Fields& f) {
    Instrument in;
    in.wave = readWave(f);
    in.volume = f.number("volume", 0, 1, in.volume);
    in.attack = f.number("attack", 0, MaxSeconds, in.attack);
    in.decay = f.number("decay", 0, MaxSeconds, in.decay);
    in.sustain = f.number("sustain", 0, 1, in.sustain);
    in.release = f.number("release", 0, MaxSeconds, in.release);
    if (f.has("lowpass")) in.lowpass = f.sweep("lowpass", MinHz, MaxHz);
    if (f.has("highpass")) in.highpass = f.number("highpass", MinHz, MaxHz);
    if (in.lowpass && in.highpass > 0 && std::min(in.lowpass->start, in.lowpass->end) <= in.highpass)
        f.fail("lowpass", "must stay above the highpass cutoff (" + formatNumber(in.highpass) + " Hz)");
    if (f.has("duty")) {
        if (in.wave != Wave::Square) f.fail("duty", "only square waves have a duty cycle");
        in.duty = f.number("duty", 0.05, 0.95);
    }
    if (f.has("detune")) {
        if (in.wave == Wave::Noise) f.fail("detune", "noise has no pitch to detune");
        in.detuneCents = f.number("detune", 0, 100);
    }
    return in;
}

Layer readLayer(const json& v, const std::string& path) {
    const Fields f(objectAt(v, path), path + ".", instrumentFieldsAnd({"freq", "seconds", "delay"}));
    Layer layer;
    layer.instrument = readInstrument(f);
    if (f.has("freq")) {
        layer.freq = f.sweep("freq", MinHz, MaxHz);
    } else if (layer.instrument.wave != Wave::Noise) {
        f.require("freq", "a frequency in Hz (" + rangeText(MinHz, MaxHz) + ") or [start, end]");
    }
    layer.seconds = f.positive("seconds", MaxSeconds);
    layer.delay = f.number("delay", 0, MaxSeconds, 0);
    return layer;
}

// "A3", "C#4", "Bb2" → Hz (A4 = 440), or nullopt when the text is no note.
std::optional<double> noteFrequency(std::string_view s) {
    static constexpr int semitoneOf[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return std::nullopt;
    int semitone = semitoneOf[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semitone;
        ++i;
    } else if (s[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return std::nullopt;
    const int midi = 12 * (s[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Parses the step tokens of one track into notes; returns the pattern length.
int readNotes(const Fields& f, bool noise, std::vector<Note>& notes) {
    f.require("notes", "a string of steps, or a list of such strings");
    const json& v = f.at("notes");
    std::string text;
    if (v.is_string()) {
        text = v.get<std::string>();
    } else if (v.is_array() && !v.empty() &&
               std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_string(); })) {
        for (const json& bar : v) text += bar.get<std::string>() + " ";
    } else {
        f.fail("notes", "expected a string of steps, or a list of such strings, got " + describe(v));
    }

    std::istringstream in(text);
    std::string token;
    int step = 0;
    while (in >> token) {
        auto bad = [&](const std::string& why) { f.fail("notes", "step \"" + token + "\": " + why); };
        Note note;
        note.startStep = step;
        std::string name = token;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            name = token.substr(0, colon);
            const std::string count = token.substr(colon + 1);
            const bool digits =
                std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c); });
            if (count.empty() || count.size() > 3 || !digits || std::stoi(count) < 1)
                bad("expected a length of 1..999 steps after ':'");
            note.steps = std::stoi(count);
        }
        step += note.steps;
        if (name == "-") continue;  // rest
        if (name == "x" || name == "X") {
            if (!noise) bad("hits (x, X) are for noise tracks; tonal tracks take notes like A3");
            note.accent = name == "X" ? 1.0 : 0.6;
        } else {
            if (noise) bad("noise tracks take hits (x, X) or rests (-), not notes");
            std::string_view rest = name;
            while (true) {
                const auto plus = rest.find('+');
                auto hz = noteFrequency(rest.substr(0, plus));
                if (!hz) bad("expected a note like A3, C#4 or Bb2, a chord like A3+C4+E4, or - for a rest");
                note.freqs.push_back(*hz);
                if (plus == std::string_view::npos) break;
                rest.remove_prefix(plus + 1);
            }
        }
        notes.push_back(std::move(note));
    }
    if (step == 0) f.fail("notes", "expected at least one step");
    return step;
}

Track readTrack(const json& v, const std::string& path) {
    const Fields f(objectAt(v, path), path + ".", instrumentFieldsAnd({"notes", "echo"}));
    Track track;
    track.instrument = readInstrument(f);
    track.steps = readNotes(f, track.instrument.wave == Wave::Noise, track.notes);
    if (f.has("echo")) {
        const std::string echoPath = f.field("echo");
        const Fields e(objectAt(f.at("echo"), echoPath), echoPath + ".", {"seconds", "feedback"});
        track.echo = Echo{e.positive("seconds", 2), e.number("feedback", 0, 0.9)};
    }
    return track;
}

// ---------------------------------------------------------------------------
// Synthesis.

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

// Adds one note of `in` into out[start...], wrapping at out.size() when `wrap`
// (music loops), cut off at the end otherwise. One copy per wave keeps the
// inner loop free of the choice of wave.
template <Wave W>
void renderWave(const Instrument& in, const Pitch& pitch, double gate, double gain, std::uint32_t seed,
                std::vector<float>& out, size_t start, bool wrap) {
    if (out.empty() || (!wrap && start >= out.size())) return;
    const size_t total = noteSamples(in, gate);
    const size_t gateSamples = std::max<size_t>(1, static_cast<size_t>(gate * Rate));
    const Envelope envelope(in, gateSamples);

    // Oscillators: one per pitch, or two spread apart when detuned. `dt` is the
    // pitch in cycles per sample; it sweeps exponentially during the gate, then holds.
    struct Osc {
        double phase, dt;
    };
    std::vector<Osc> oscs;
    const double spread = in.detuneCents > 0 ? std::pow(2.0, in.detuneCents / 1200) : 1;
    for (double hz : pitch.hz) {
        oscs.push_back({0, hz / Rate * spread});
        if (in.detuneCents > 0) oscs.push_back({0.37, hz / Rate / spread});  // apart so they don't cancel
    }
    const double mixGain = in.detuneCents > 0 ? gain / 2 : gain;
    const double dtStep = std::pow(pitch.sweep, 1.0 / gateSamples);

    // The cutoff moves once per block: exp() every sample would cost more than the rest.
    constexpr size_t FilterBlock = 32;
    double cutoff = in.lowpass ? in.lowpass->start : 0;
    const double cutoffStep =
        in.lowpass ? std::pow(in.lowpass->end / in.lowpass->start, double(FilterBlock) / gateSamples) : 1;
    Smoother lowpass, highpass;
    if (in.highpass > 0) highpass.setCutoff(in.highpass);

    Noise rng(seed);
    float held = rng.next();  // the current value of sample-and-hold noise

    size_t at = start % out.size();
    for (size_t i = 0; i < total; ++i, ++at) {
        if (at == out.size()) {
            if (!wrap) break;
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
        if (pitch.sweep != 1 && i < gateSamples)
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
}

void renderNote(const Instrument& in, const Pitch& pitch, double gate, double gain, std::uint32_t seed,
                std::vector<float>& out, size_t start, bool wrap) {
    switch (in.wave) {
        case Wave::Sine:
            return renderWave<Wave::Sine>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Square:
            return renderWave<Wave::Square>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Triangle:
            return renderWave<Wave::Triangle>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Saw:
            return renderWave<Wave::Saw>(in, pitch, gate, gain, seed, out, start, wrap);
        case Wave::Noise:
            return renderWave<Wave::Noise>(in, pitch, gate, gain, seed, out, start, wrap);
    }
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

size_t effectLength(const std::vector<Layer>& layers) {
    size_t length = 0;
    for (const Layer& l : layers)
        length = std::max(length, static_cast<size_t>(l.delay * Rate) + noteSamples(l.instrument, l.seconds));
    return length;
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
void applyLoopingEcho(std::vector<float>& track, const Echo& echo) {
    const size_t n = track.size();
    const size_t delay = std::min(n - 1, std::max<size_t>(1, static_cast<size_t>(echo.seconds * Rate)));
    const std::vector<float> dry = track;
    const float fb = static_cast<float>(echo.feedback);
    for (int lap = 0; lap < 2; ++lap) {
        for (size_t i = 0; i < delay; ++i) track[i] = dry[i] + fb * track[i + n - delay];
        for (size_t i = delay; i < n; ++i) track[i] = dry[i] + fb * track[i - delay];
    }
}

std::vector<float> renderMusic(const std::vector<Track>& tracks, size_t stepSamples, int loopSteps) {
    std::vector<float> out(stepSamples * loopSteps, 0.0f);
    std::vector<float> echoed;  // a track with an echo is rendered apart, then echoed into out
    const double stepSeconds = stepSamples / Rate;
    std::uint32_t seed = 1;
    for (const Track& t : tracks) {
        std::vector<float>& dst = t.echo ? echoed : out;
        if (t.echo) echoed.assign(out.size(), 0.0f);
        for (int repeat = 0; repeat < loopSteps / t.steps; ++repeat) {
            for (const Note& n : t.notes) {
                const size_t start = (repeat * t.steps + n.startStep) * stepSamples;
                const double gain = t.instrument.volume * n.accent;
                renderNote(t.instrument, Pitch{n.freqs}, n.steps * stepSeconds, gain, seed++, dst, start, true);
            }
        }
        if (t.echo) {
            applyLoopingEcho(echoed, *t.echo);
            for (size_t i = 0; i < out.size(); ++i) out[i] += echoed[i];
        }
    }
    return out;
}

// The "layers" or "tracks" list of a definition.
const json& nonEmptyList(const Fields& f, const std::string& key) {
    const json& list = f.at(key);
    if (!list.is_array() || list.empty()) f.fail(key, "expected a non-empty list, got " + describe(list));
    return list;
}

std::string indexed(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

// A definition read and checked: its length, its mix settings, and how to
// render it. `render` owns copies of the parsed layers or tracks.
struct Prepared {
    size_t frames = 0;
    double loudness = DefaultLoudness;
    int copies = 0;
    std::function<std::vector<float>()> render;
};

// "loudness" and "copies", shared by effects and music.
void readMixFields(const Fields& f, Prepared& p) {
    if (f.has("loudness")) {
        const json& v = f.at("loudness");
        if (!v.is_number() || !(v.get<double>() >= MinLoudness && v.get<double>() <= 0))
            f.fail("loudness", "expected a level in dB from " + formatNumber(MinLoudness) +
                                   " to 0 (the sound's loudest moment; 0 is full scale), got " + describe(v));
        p.loudness = v.get<double>();
    }
    p.copies = f.integer("copies", 1, 16, 0);
}

Prepared prepareEffect(const json& def) {
    const Fields f(def, "", {"layers", "loudness", "copies"});
    Prepared p;
    readMixFields(f, p);
    const json& list = nonEmptyList(f, "layers");
    std::vector<Layer> layers;
    for (size_t i = 0; i < list.size(); ++i) layers.push_back(readLayer(list[i], indexed("layers", i)));
    p.frames = effectLength(layers);
    p.render = [layers = std::move(layers)] {
        std::vector<float> samples = renderEffect(layers);
        normalise(samples);
        return samples;
    };
    return p;
}

Prepared prepareMusic(const json& def) {
    const Fields f(def, "", {"tracks", "tempo", "stepsPerBeat", "loudness", "copies"});
    Prepared p;
    readMixFields(f, p);
    const double tempo = f.number("tempo", 30, 300);
    const int stepsPerBeat = f.integer("stepsPerBeat", 1, 16, 4);
    const json& list = nonEmptyList(f, "tracks");
    std::vector<Track> tracks;
    int loopSteps = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        tracks.push_back(readTrack(list[i], indexed("tracks", i)));
        loopSteps = std::max(loopSteps, tracks.back().steps);
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (loopSteps % tracks[i].steps != 0)
            throw FieldError{indexed("tracks", i) + ".notes", std::to_string(tracks[i].steps) +
                                                                  " steps do not divide the loop of " +
                                                                  std::to_string(loopSteps) + " steps evenly"};
    }
    // Whole samples per step, so the loop length is exact and every bar lines up.
    const size_t stepSamples = static_cast<size_t>(std::lround(Rate * 60 / (tempo * stepsPerBeat)));
    const double loopSeconds = double(stepSamples * loopSteps) / Rate;
    if (loopSeconds > MaxLoopSeconds)
        f.fail("tracks",
               "the loop lasts " + formatNumber(loopSeconds) + " s; at most " + formatNumber(MaxLoopSeconds) + " s");
    p.frames = stepSamples * loopSteps;
    p.render = [tracks = std::move(tracks), stepSamples, loopSteps] {
        std::vector<float> samples = renderMusic(tracks, stepSamples, loopSteps);
        normalise(samples);
        return samples;
    };
    return p;
}

// Reads and checks one definition; throws FieldError.
Prepared prepare(const json& def) {
    const bool effect = def.contains("layers"), music = def.contains("tracks");
    if (effect && music)
        throw FieldError{"tracks", "a sound has either \"layers\" (an effect) or \"tracks\" (music), not both"};
    if (!effect && !music) throw FieldError{"layers", "missing; expected \"layers\" (an effect) or \"tracks\" (music)"};
    return effect ? prepareEffect(def) : prepareMusic(def);
}

// The part of a definition that decides its samples: everything but the mix
// settings, so rebalancing the sounds keeps their cached clips.
std::string synthesisKey(const json& def) {
    json d = def;
    d.erase("loudness");
    d.erase("copies");
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : "synthesis " + std::to_string(SynthesisVersion) + " rate " +
                               std::to_string(Mixer::SampleRate) + "\n" + d.dump()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

}  // namespace

// ---------------------------------------------------------------------------
// The sound cache: one file per definition, "<key>.pcm", holding a header and
// the clip's float samples. Anything that does not match exactly (size, magic,
// byte order, length, key, checksum) is a damaged file.

namespace {

constexpr char CacheMagic[8] = {'T', 'U', 'M', 'B', 'O', 'P', 'C', 'M'};
constexpr std::uint32_t ByteOrderMark = 0x01020304;

struct CacheHeader {
    char magic[8];
    std::uint32_t byteOrder;
    std::uint32_t version;
    std::uint64_t frames;
    std::uint64_t checksum;
    char key[16];
};

// FNV-1a over the samples' bit patterns, a sample at a time (fast enough to
// check a whole music loop in well under a millisecond).
std::uint64_t checksumOf(const std::vector<float>& samples) {
    std::uint64_t h = 14695981039346656037ull;
    for (float s : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        h ^= bits;
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// Reads a cached clip; returns "" and fills `samples`, or says what is wrong.
std::string readCacheFile(const std::filesystem::path& path, const std::string& key, size_t frames,
                          std::vector<float>& samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot be read";
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return "too short for its header";
    if (std::memcmp(h.magic, CacheMagic, sizeof CacheMagic) != 0) return "not a sound cache file";
    if (h.byteOrder != ByteOrderMark) return "written with another byte order";
    if (h.version != SynthesisVersion) return "of another synthesis version";
    if (std::memcmp(h.key, key.data(), sizeof h.key) != 0) return "holds another sound";
    if (h.frames != frames) return "holds " + std::to_string(h.frames) + " samples, not " + std::to_string(frames);
    samples.resize(frames);
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(frames * sizeof(float))))
        return "shorter than its samples";
    if (in.peek() != std::char_traits<char>::eof()) return "longer than its samples";
    if (checksumOf(samples) != h.checksum) return "its samples do not match their checksum";
    return "";
}

// A whole file or none, so a reader never sees half of one.
bool writeCacheFile(const std::filesystem::path& path, const std::string& key, const std::vector<float>& samples) {
    CacheHeader h{};
    std::memcpy(h.magic, CacheMagic, sizeof CacheMagic);
    h.byteOrder = ByteOrderMark;
    h.version = SynthesisVersion;
    h.frames = samples.size();
    h.checksum = checksumOf(samples);
    std::memcpy(h.key, key.data(), sizeof h.key);
    return !writeFileAtomically(
        path,
        {std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
         std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float))},
        CacheWrite);
}

}  // namespace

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
    if (render_) {
        samples_ = render_();
        samples_.resize(frames_, 0.0f);  // the length is the one promised at load
        render_ = nullptr;
    }
    return samples_;
}

std::vector<float> SoundBank::renderCached(const std::string& name, const std::string& key,
                                           const std::function<std::vector<float>()>& synthesiseClip) {
    const SoundClip* clip = get(name);
    const size_t frames = clip ? clip->frames() : 0;
    if (cacheFolder_.empty()) return synthesiseClip();
    const std::filesystem::path path = cacheFolder_ / (key + ".pcm");
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::vector<float> samples;
        const std::string problem = readCacheFile(path, key, frames, samples);
        if (problem.empty()) {
            cacheUses_.mark(path);
            return samples;
        }
        cacheMessages_.push_back("sound cache: " + path.string() + " (sound \"" + name + "\") is damaged: " + problem +
                                 "; synthesising the sound again");
        std::fprintf(stderr, "tumbo: %s\n", cacheMessages_.back().c_str());
    }
    std::vector<float> samples = synthesiseClip();
    samples.resize(frames, 0.0f);
    if (!writeCacheFile(path, key, samples) && !cacheWriteFailed_) {
        cacheWriteFailed_ = true;  // said once: a read-only cache just means synthesis at every start
        cacheMessages_.push_back("sound cache: cannot write in " + cacheFolder_.string() +
                                 "; sounds are synthesised at every start");
        std::fprintf(stderr, "tumbo: %s\n", cacheMessages_.back().c_str());
    }
    return samples;
}

bool SoundBank::prepareNext() {
    for (const auto& [name, clip] : clips_) {
        if (!clip->rendered() && clip->wanted()) {
            clip->samples();
            return true;
        }
    }
    for (const auto& [name, clip] : clips_) {
        if (clip->rendered() || deferred_.contains(name)) continue;
        std::error_code ec;
        const bool cached =
            !cacheFolder_.empty() && std::filesystem::exists(cacheFolder_ / (cacheKeys_[name] + ".pcm"), ec);
        if (!cached && clip->isLong()) {
            deferred_.insert(name);
            continue;
        }
        clip->samples();
        return true;
    }
    return false;
}

std::filesystem::path SoundBank::defaultCacheFolder() {
    const std::filesystem::path user = userCacheFolder();
    return user.empty() ? user : user / "sounds";
}

namespace {
// "<16 hex digits>.pcm": a clip.
bool isSoundEntry(std::string_view name) {
    return name.size() == 20 && isHex(name.substr(0, 16), 16) && name.ends_with(".pcm");
}
}  // namespace

CachePolicy SoundBank::cachePrunePolicy() {
    CachePolicy p;
    p.kind = [](std::string_view name) {
        if (isSoundEntry(name)) return CachePolicy::Kind::Entry;
        if (isTemporaryOf(name, isSoundEntry)) return CachePolicy::Kind::Temporary;
        return CachePolicy::Kind::Foreign;
    };
    p.current = [](std::string_view header) {
        CacheHeader h{};
        if (header.size() < sizeof h) return false;  // damaged: the bank would not read it either
        std::memcpy(&h, header.data(), sizeof h);
        return std::memcmp(h.magic, CacheMagic, sizeof CacheMagic) == 0 && h.byteOrder == ByteOrderMark &&
               h.version == SynthesisVersion;
    };
    p.headerBytes = sizeof(CacheHeader);
    p.maxBytes = std::uintmax_t{32} << 20;
    p.maxUnused = std::chrono::hours(24 * 30);
    return p;
}

std::string SoundBank::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the file";
    std::stringstream text;
    text << in.rdbuf();
    return loadJsonText(text.str(), path);
}

std::string SoundBank::loadJsonText(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return file + ": not valid JSON: " + e.what();
    }
    if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_object())
        return file + ": expected an object {\"sounds\": {\"Name\": definition, ...}}";
    for (const auto& [key, value] : root.items())
        if (key != "sounds") return file + ": unknown top-level field \"" + key + "\" (only \"sounds\")";

    // Everything is checked first, so a broken file leaves the bank as it was.
    std::map<std::string, std::unique_ptr<SoundClip>> loaded;
    std::map<std::string, std::string> keys;
    for (const auto& [name, def] : root["sounds"].items()) {
        const std::string where = file + ": sound \"" + name + "\": ";
        if (name.empty()) return file + ": a sound has an empty name";
        if (!def.is_object()) return where + "expected an object with \"layers\" or \"tracks\", got " + describe(def);
        try {
            Prepared p = prepare(def);
            const std::string key = synthesisKey(def);
            auto render = [this, clipName = name, key, synth = std::move(p.render)] {
                return renderCached(clipName, key, synth);
            };
            const auto gain = static_cast<float>(std::pow(10.0, p.loudness / 20));
            loaded[name] = std::make_unique<SoundClip>(name, p.frames, std::move(render), gain, p.copies);
            keys[name] = key;
        } catch (const FieldError& e) {
            return where + "field \"" + e.field + "\": " + e.problem;
        }
    }
    for (auto& [name, clip] : loaded) {
        clips_[name] = std::move(clip);
        cacheKeys_[name] = keys[name];
        deferred_.erase(name);
    }
    return "";
}

const SoundClip* SoundBank::get(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

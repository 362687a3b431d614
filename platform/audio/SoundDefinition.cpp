#include "platform/audio/SoundDefinition.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synthesiser.h"

namespace sound {

using nlohmann::json;

namespace {

constexpr double Rate = Mixer::SampleRate;
constexpr double MinHz = 20, MaxHz = 20000;
constexpr double MaxSeconds = 10;
constexpr double MaxLoopSeconds = 60;
constexpr double MinLoudness = -40;

// Strict reading of JSON objects: every problem names the field it is about.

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

// The "layers" or "tracks" list of a definition.
const json& nonEmptyList(const Fields& f, const std::string& key) {
    const json& list = f.at(key);
    if (!list.is_array() || list.empty()) f.fail(key, "expected a non-empty list, got " + describe(list));
    return list;
}

std::string indexed(const std::string& key, size_t i) { return key + "[" + std::to_string(i) + "]"; }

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
    p.synthesis = [layers = std::make_shared<const std::vector<Layer>>(std::move(layers))] {
        return effectSynthesis(layers);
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
    p.synthesis = [tracks = std::make_shared<const std::vector<Track>>(std::move(tracks)), stepSamples, loopSteps] {
        return musicSynthesis(tracks, stepSamples, loopSteps);
    };
    return p;
}

}  // namespace

std::string describe(const json& v) {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Reads and checks one definition; throws FieldError.
Prepared prepare(const json& def) {
    const bool effect = def.contains("layers"), music = def.contains("tracks");
    if (effect && music)
        throw FieldError{"tracks", "a sound has either \"layers\" (an effect) or \"tracks\" (music), not both"};
    if (!effect && !music) throw FieldError{"layers", "missing; expected \"layers\" (an effect) or \"tracks\" (music)"};
    return effect ? prepareEffect(def) : prepareMusic(def);
}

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

}  // namespace sound

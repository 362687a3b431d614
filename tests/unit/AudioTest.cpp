// Sound definitions, their synthesis, the game's own sounds, the mixer and
// the outputs.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

#ifndef TUMBO_SOURCE_ROOT
#define TUMBO_SOURCE_ROOT "/work/main"
#endif

namespace {

constexpr int Rate = Mixer::SampleRate;
const std::string FileName = "data/sounds.json";

double rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

int zeroCrossings(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

// Loads one sound definition (the JSON of its body) and returns its samples.
std::vector<float> synth(const std::string& body) {
    SoundBank bank;
    const std::string error = bank.loadJsonText(R"({"sounds": {"S": )" + body + "}}", FileName);
    EXPECT_EQ(error, "");
    return bank.has("S") ? bank.get("S")->samples : std::vector<float>{};
}

// ---------------------------------------------------------------------------
// Broken definitions

struct BadDefinition {
    const char* name;
    std::string json;
    std::vector<std::string> mustMention;  // besides the file name
};
void PrintTo(const BadDefinition& c, std::ostream* os) { *os << c.json; }

// A file with the broken sound "Bad" after a good one (sounds load in name order).
std::string withBadSound(const std::string& body) {
    return R"({"sounds": {"Alpha": {"layers": [{"wave": "noise", "seconds": 0.1}]}, "Bad": )" + body + "}}";
}
std::string badLayer(const std::string& fields) { return withBadSound(R"({"layers": [{)" + fields + "}]}"); }
std::string badTracks(const std::string& tracks, const std::string& moreFields = "") {
    return withBadSound(R"({"tempo": 100, )" + moreFields + R"("tracks": [)" + tracks + "]}");
}
const std::string Tone = R"("wave": "sine", "freq": 440, "seconds": 0.1)";
const std::string ToneLayers = R"("layers": [{)" + Tone + "}]";

class SoundBankRejects : public testing::TestWithParam<BadDefinition> {};

TEST_P(SoundBankRejects, WithAMessageNamingFileSoundAndField) {
    const BadDefinition& c = GetParam();
    SoundBank bank;
    const std::string error = bank.loadJsonText(c.json, FileName);
    EXPECT_EQ(error.rfind(FileName + ": ", 0), 0u) << error;
    for (const std::string& part : c.mustMention) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_FALSE(bank.has("Alpha")) << "a broken file must not load halfway";
}

const std::string Bad = "sound \"Bad\"";

INSTANTIATE_TEST_SUITE_P(
    Definitions, SoundBankRejects,
    testing::Values(
        BadDefinition{"NotJson", "{\"sounds\": {", {"not valid JSON"}},
        BadDefinition{"NoSounds", R"({"sound": {}})", {"\"sounds\""}},
        BadDefinition{"UnknownTopLevelField", R"({"sounds": {}, "music": 1})", {"\"music\""}},
        BadDefinition{"SoundNotAnObject", withBadSound("[1, 2]"), {Bad, "expected an object"}},
        BadDefinition{"UnknownSoundField",
                      withBadSound("{" + ToneLayers + R"(, "loudness": 1})"),
                      {Bad, "field \"loudness\"", "unknown"}},
        BadDefinition{"PeakAsText", withBadSound("{" + ToneLayers + R"(, "peak": "max"})"), {Bad, "field \"peak\""}},
        BadDefinition{"LayersEmpty", withBadSound(R"({"layers": []})"), {Bad, "field \"layers\""}},
        BadDefinition{"LayersAndTracks", withBadSound("{" + ToneLayers + R"(, "tracks": []})"), {Bad, "not both"}},
        BadDefinition{"NeitherLayersNorTracks", withBadSound(R"({"peak": 0.5})"), {Bad, "field \"layers\"", "missing"}},
        // Layers
        BadDefinition{
            "UnknownLayerField", badLayer(Tone + R"(, "frq": 3)"), {Bad, "field \"layers[0].frq\"", "unknown"}},
        BadDefinition{"FreqAsText",
                      badLayer(R"("wave": "sine", "freq": "high", "seconds": 0.1)"),
                      {Bad, "field \"layers[0].freq\"", "expected", "\"high\""}},
        BadDefinition{"FreqTooLow",
                      badLayer(R"("wave": "sine", "freq": 5, "seconds": 0.1)"),
                      {Bad, "field \"layers[0].freq\"", "20..20000"}},
        BadDefinition{"FreqThreeValues",
                      badLayer(R"("wave": "sine", "freq": [100, 200, 300], "seconds": 0.1)"),
                      {Bad, "field \"layers[0].freq\""}},
        BadDefinition{
            "FreqMissing", badLayer(R"("wave": "saw", "seconds": 0.1)"), {Bad, "field \"layers[0].freq\"", "missing"}},
        BadDefinition{"WaveUnknown",
                      badLayer(R"("wave": "sawtooth", "freq": 440, "seconds": 0.1)"),
                      {Bad, "field \"layers[0].wave\"", "sawtooth"}},
        BadDefinition{"SecondsZero",
                      badLayer(R"("wave": "sine", "freq": 440, "seconds": 0)"),
                      {Bad, "field \"layers[0].seconds\""}},
        BadDefinition{
            "SustainTooHigh", badLayer(Tone + R"(, "sustain": 1.5)"), {Bad, "field \"layers[0].sustain\"", "0..1"}},
        BadDefinition{"DutyOnSine", badLayer(Tone + R"(, "duty": 0.3)"), {Bad, "field \"layers[0].duty\"", "square"}},
        BadDefinition{"DetuneOnNoise",
                      badLayer(R"("wave": "noise", "seconds": 0.1, "detune": 10)"),
                      {Bad, "field \"layers[0].detune\""}},
        BadDefinition{"LowpassUnderHighpass",
                      badLayer(R"("wave": "noise", "seconds": 0.1, "highpass": 2000, "lowpass": [4000, 1000])"),
                      {Bad, "field \"layers[0].lowpass\""}},
        BadDefinition{"SecondLayerBad",
                      withBadSound(R"({"layers": [{)" + Tone + "}, {" + Tone + R"(, "volume": -1}]})"),
                      {Bad, "field \"layers[1].volume\""}},
        // Music
        BadDefinition{"TempoZero",
                      withBadSound(R"({"tempo": 0, "tracks": [{"wave": "sine", "notes": "A3"}]})"),
                      {Bad, "field \"tempo\"", "30..300"}},
        BadDefinition{"StepsPerBeatFraction",
                      badTracks(R"({"wave": "sine", "notes": "A3"})", R"("stepsPerBeat": 2.5, )"),
                      {Bad, "field \"stepsPerBeat\"", "whole"}},
        BadDefinition{"FreqInTrack",
                      badTracks(R"({"wave": "sine", "freq": 440, "notes": "A3"})"),
                      {Bad, "field \"tracks[0].freq\"", "unknown"}},
        BadDefinition{"NoteUnknown",
                      badTracks(R"({"wave": "sine", "notes": "A3 H3"})"),
                      {Bad, "field \"tracks[0].notes\"", "\"H3\""}},
        BadDefinition{"NoteLengthZero",
                      badTracks(R"({"wave": "sine", "notes": "A3:0"})"),
                      {Bad, "field \"tracks[0].notes\"", "\"A3:0\""}},
        BadDefinition{"HitInToneTrack",
                      badTracks(R"({"wave": "sine", "notes": "x -"})"),
                      {Bad, "field \"tracks[0].notes\"", "noise"}},
        BadDefinition{"NoteInNoiseTrack",
                      badTracks(R"({"wave": "noise", "notes": "A3 -"})"),
                      {Bad, "field \"tracks[0].notes\"", "\"A3\""}},
        BadDefinition{
            "NotesNotText", badTracks(R"({"wave": "sine", "notes": 12})"), {Bad, "field \"tracks[0].notes\""}},
        BadDefinition{"NotesEmpty",
                      badTracks(R"({"wave": "sine", "notes": "   "})"),
                      {Bad, "field \"tracks[0].notes\"", "at least one"}},
        BadDefinition{"TrackLengthsClash",
                      badTracks(R"({"wave": "sine", "notes": "A3 - - -"}, {"wave": "sine", "notes": "C4 - -"})"),
                      {Bad, "field \"tracks[1].notes\"", "divide"}},
        BadDefinition{"EchoFeedbackTooHigh",
                      badTracks(R"({"wave": "sine", "notes": "A3", "echo": {"seconds": 0.2, "feedback": 1.5}})"),
                      {Bad, "field \"tracks[0].echo.feedback\""}}),
    [](const testing::TestParamInfo<BadDefinition>& info) { return std::string(info.param.name); });

TEST(SoundBank, MissingFileNamesThePath) {
    SoundBank bank;
    const std::string path = "/nonexistent/sounds.json";
    const std::string error = bank.loadFile(path);
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
}

TEST(SoundBank, AFailedLoadKeepsWhatWasLoadedBefore) {
    SoundBank bank;
    ASSERT_EQ(bank.loadJsonText(R"({"sounds": {"A": {"layers": [{)" + Tone + "}]}}}", FileName), "");
    EXPECT_NE(bank.loadJsonText(withBadSound(R"({"layers": 3})"), FileName), "");
    EXPECT_TRUE(bank.has("A"));
    EXPECT_FALSE(bank.has("Alpha"));
    EXPECT_EQ(bank.names(), std::vector<std::string>{"A"});
    EXPECT_EQ(bank.get("Nope"), nullptr);
}

// ---------------------------------------------------------------------------
// Synthesis

TEST(Synthesis, ToneHasItsPitchAndLengthIncludesDelayAndRelease) {
    const auto s = synth(R"({"layers": [{"wave": "sine", "freq": 441, "seconds": 1, "delay": 0.5, "release": 0.25}]})");
    ASSERT_EQ(s.size(), size_t(1.75 * Rate));
    EXPECT_LT(peak(std::vector<float>(s.begin(), s.begin() + Rate / 2)), 1e-6f) << "nothing before the delay";
    EXPECT_NEAR(zeroCrossings(s, Rate / 2, Rate * 3 / 2), 2 * 441, 4);
}

TEST(Synthesis, EveryWaveSoundsAtTheGivenPeak) {
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        const auto s = synth(std::string(R"({"peak": 0.6, "layers": [{"wave": ")") + wave +
                             R"(", "freq": 300, "seconds": 0.2}]})");
        EXPECT_NEAR(peak(s), 0.6f, 1e-4f);
        EXPECT_GT(rms(s), 0.1);
    }
}

TEST(Synthesis, FrequencySweepsFromStartToEnd) {
    const auto s = synth(R"({"layers": [{"wave": "triangle", "freq": [2000, 200], "seconds": 1}]})");
    const int early = zeroCrossings(s, 0, Rate / 10), late = zeroCrossings(s, Rate * 9 / 10, Rate);
    // An exponential sweep: 2000 * 0.1^t Hz at t seconds.
    EXPECT_NEAR(early, 357, 8);
    EXPECT_NEAR(late, 45, 3);
}

TEST(Synthesis, LowpassDarkensNoiseAndHighpassBrightensIt) {
    const auto plain = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5}]})");
    const auto dark = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5, "lowpass": 300}]})");
    const auto bright = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5, "highpass": 8000}]})");
    EXPECT_LT(zeroCrossings(dark) * 4, zeroCrossings(plain));
    EXPECT_GT(zeroCrossings(bright), zeroCrossings(plain));
}

TEST(Synthesis, DecayToSilenceFadesTheSoundOut) {
    const auto s =
        synth(R"({"layers": [{"wave": "sine", "freq": 300, "seconds": 1, "attack": 0, "decay": 1, "sustain": 0}]})");
    EXPECT_GT(rms(s, 0, Rate / 10), 10 * rms(s, Rate * 8 / 10, Rate * 9 / 10));
}

TEST(Synthesis, MusicLastsItsStepsAndShorterTracksRepeat) {
    // 120 beats a minute, two steps a beat: a step is 0.25 s.
    const auto s = synth(R"({"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"wave": "sine", "release": 0, "notes": "A3 - - - - - - -"},
        {"wave": "noise", "release": 0, "notes": ["-", "x"]}]})");
    ASSERT_EQ(s.size(), size_t(2 * Rate));
    const size_t step = Rate / 4;
    for (size_t k : {1u, 3u, 5u, 7u}) EXPECT_GT(rms(s, k * step, (k + 1) * step), 0.05) << "hit at step " << k;
    for (size_t k : {2u, 4u, 6u}) EXPECT_LT(rms(s, k * step, (k + 1) * step), 1e-6) << "rest at step " << k;
}

TEST(Synthesis, MusicTailsRunOverTheEndIntoTheStart) {
    const auto s = synth(R"({"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"wave": "sine", "release": 0.2, "notes": "- - - A3"}]})");
    ASSERT_EQ(s.size(), size_t(Rate));
    EXPECT_GT(rms(s, 0, Rate / 20), 0.05) << "the release of the last note belongs at the start of the loop";
    EXPECT_LT(rms(s, Rate / 4, Rate / 2), 1e-6);
}

TEST(Synthesis, ChordsAndLongNotes) {
    const auto single = synth(R"({"tempo": 120, "stepsPerBeat": 1, "tracks": [{"wave": "sine", "notes": "A4:2"}]})");
    const auto chord = synth(R"({"tempo": 120, "stepsPerBeat": 1, "tracks": [{"wave": "sine", "notes": "A4+E5:2"}]})");
    ASSERT_EQ(single.size(), size_t(Rate));
    ASSERT_EQ(chord.size(), single.size());
    EXPECT_NEAR(zeroCrossings(single, Rate / 4, Rate * 3 / 4), 440, 4) << "A4 held for both steps";
    EXPECT_NE(zeroCrossings(chord, Rate / 4, Rate * 3 / 4), zeroCrossings(single, Rate / 4, Rate * 3 / 4));
}

TEST(Synthesis, EchoRepeatsANoteAroundTheLoop) {
    // One second: a 0.1 s note, then three quiet steps. Echoes every 0.4 s land
    // at 0.4 and 0.8 s, then past the end at 1.2 s, which is 0.2 s into the loop.
    const std::string base =
        R"({"tempo": 60, "stepsPerBeat": 4, "tracks": [{"wave": "sine", "decay": 0.1, "sustain": 0, "notes": "A4 - - -")";
    const auto dry = synth(base + "}]}");
    const auto wet = synth(base + R"(, "echo": {"seconds": 0.4, "feedback": 0.5}}]})");
    ASSERT_EQ(dry.size(), size_t(Rate));
    const size_t at02 = Rate / 5, at03 = Rate * 3 / 10, at04 = Rate * 2 / 5, at05 = Rate / 2;
    EXPECT_LT(rms(dry, at02, at05), 1e-6);
    const double firstEcho = rms(wet, at04, at05), wrappedEcho = rms(wet, at02, at03);
    EXPECT_GT(firstEcho, 0.05);
    EXPECT_NEAR(wrappedEcho / firstEcho, 0.25, 0.05) << "two more echoes down, across the end of the loop";
}

// ---------------------------------------------------------------------------
// The game's sounds

class GameSounds : public testing::Test {
protected:
    static void SetUpTestSuite() {
        bank_ = new SoundBank;
        error_ = bank_->loadFile(std::string(TUMBO_SOURCE_ROOT) + "/data/sounds.json");
    }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundClip& clip(const std::string& name) {
        static const SoundClip empty;
        const SoundClip* c = bank_->get(name);
        return c ? *c : empty;
    }
    static SoundBank* bank_;
    static std::string error_;
};
SoundBank* GameSounds::bank_ = nullptr;
std::string GameSounds::error_;

const std::vector<std::string> BreakSounds = {"Break1", "Break2", "Break3", "Break4", "Break5", "Break6"};

TEST_F(GameSounds, AllLoadAndAreAudibleWithoutClipping) {
    ASSERT_EQ(error_, "");
    std::vector<std::string> expected = {"Thump",   "Coinpickup", "GoldExtraSound", "MissionComplete",
                                         "Click",   "Explode",    "Whoosh",         "Hit",
                                         "ComboUp", "Music"};
    expected.insert(expected.end(), BreakSounds.begin(), BreakSounds.end());
    for (const std::string& name : expected) EXPECT_TRUE(bank_->has(name)) << name;
    for (const std::string& name : bank_->names()) {
        SCOPED_TRACE(name);
        const SoundClip& c = clip(name);
        EXPECT_EQ(c.name, name);
        EXPECT_GT(rms(c.samples), 0.03);
        EXPECT_LE(peak(c.samples), 1.0f);
        EXPECT_TRUE(std::all_of(c.samples.begin(), c.samples.end(), [](float x) { return std::isfinite(x); }));
    }
}

TEST_F(GameSounds, LengthsSuitTheirUse) {
    EXPECT_LT(clip("Click").seconds(), 0.1);
    EXPECT_LT(clip("Thump").seconds(), 0.4);
    EXPECT_NEAR(clip("Explode").seconds(), 1.0, 0.3);
    EXPECT_GE(clip("Music").seconds(), 16.0);
    EXPECT_LE(clip("Music").seconds(), 32.0);
}

TEST_F(GameSounds, MusicLoopsWithoutAClick) {
    const std::vector<float>& s = clip("Music").samples;
    ASSERT_GT(s.size(), 2u);
    // The step from the last sample back to the first is no bigger than the
    // music's ordinary sample-to-sample movement.
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const double typicalStep = std::sqrt(sum / double(s.size() - 1));
    EXPECT_LE(std::abs(s.front() - s.back()), 3 * typicalStep);
    EXPECT_GT(rms(s, 0, Rate / 10), 0.01) << "the loop starts in the middle of the music, not after a gap";
}

// Energy in half-octave bands from 63 Hz to 16 kHz, in dB relative to the total.
std::vector<double> bandProfile(const std::vector<float>& s) {
    size_t n = 1;
    while (n < s.size()) n *= 2;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < s.size(); ++i) x[i] = s[i];
    for (size_t i = 1, j = 0; i < n; ++i) {  // iterative radix-2 FFT
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len *= 2) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto a = x[i + k], b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    std::vector<double> bands(16, 1e-12);
    for (size_t k = 1; k < n / 2; ++k) {
        const double hz = double(k) * Rate / double(n);
        const int band = int(std::floor(2 * std::log2(hz / 62.5)));
        if (band >= 0 && band < 16) bands[band] += std::norm(x[k]);
    }
    const double total = std::accumulate(bands.begin(), bands.end(), 0.0);
    for (double& b : bands) b = std::max(-60.0, 10 * std::log10(b / total));
    return bands;
}

TEST_F(GameSounds, BreakSoundsEachHaveTheirOwnColour) {
    std::vector<std::vector<double>> profiles;
    for (const std::string& name : BreakSounds) profiles.push_back(bandProfile(clip(name).samples));
    for (size_t a = 0; a < profiles.size(); ++a) {
        for (size_t b = a + 1; b < profiles.size(); ++b) {
            double diff = 0;
            for (size_t k = 0; k < profiles[a].size(); ++k) diff += std::abs(profiles[a][k] - profiles[b][k]);
            diff /= double(profiles[a].size());
            EXPECT_GT(diff, 4.0) << BreakSounds[a] << " and " << BreakSounds[b] << " sound alike (mean " << diff
                                 << " dB apart per band)";
        }
    }
}

// ---------------------------------------------------------------------------
// Mixer

class MixerTest : public testing::Test {
protected:
    // A clip of `n` samples all at `level`.
    static SoundClip constant(size_t n, float level) { return SoundClip{"c", std::vector<float>(n, level)}; }

    // Mixes frame by frame until the voice stops; returns how many frames it sounded.
    int framesUntilStopped(VoiceId v, int limit = 100000) {
        float out[2];
        int frames = 0;
        while (mixer.playing(v) && frames < limit) {
            mixer.mix(out, 1);
            ++frames;
        }
        return frames;
    }

    std::vector<float> mix(int frames) {
        std::vector<float> out(2 * size_t(frames), 99.0f);  // mix() must overwrite all of it
        mixer.mix(out.data(), frames);
        return out;
    }

    Mixer mixer;
};

TEST_F(MixerTest, PitchScalesThePlayingLength) {
    const SoundClip c = constant(1000, 0.1f);
    struct Case {
        float pitch;
        int frames;
    };
    for (Case k : {Case{1, 1000}, Case{0.5f, 2000}, Case{2, 500}, Case{0.25f, 4000}}) {
        SCOPED_TRACE(k.pitch);
        EXPECT_EQ(framesUntilStopped(mixer.play(&c, 1, k.pitch, false)), k.frames);
        EXPECT_EQ(mixer.activeVoices(), 0) << "finished voices are removed";
    }
}

TEST_F(MixerTest, LowerPitchInterpolatesBetweenSamples) {
    const SoundClip c{"ramp", {0.0f, 0.4f, 0.8f}};
    mixer.play(&c, 1, 0.5f, false);
    const auto out = mix(5);
    const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], out[2 * i]) << "left and right carry the same mono sound";
    }
}

TEST_F(MixerTest, TwoVoicesSumAndVolumeScales) {
    const SoundClip a = constant(100, 0.2f), b = constant(100, 0.3f);
    mixer.play(&a, 1, 1, false);
    const VoiceId vb = mixer.play(&b, 1, 1, false);
    EXPECT_NEAR(mix(1)[0], 0.5f, 1e-6f);
    mixer.setVolume(vb, 0.5f);
    EXPECT_NEAR(mix(1)[0], 0.35f, 1e-6f);
    mixer.setMasterVolume(0.5f);
    EXPECT_NEAR(mix(1)[0], 0.175f, 1e-6f);
}

TEST_F(MixerTest, ZeroVolumeOrZeroMasterIsSilent) {
    const SoundClip c = constant(1000, 0.5f);
    const VoiceId v = mixer.play(&c, 0, 1, true);
    for (float x : mix(64)) EXPECT_EQ(x, 0.0f);
    mixer.setVolume(v, 1);
    mixer.setMasterVolume(0);
    for (float x : mix(64)) EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(mixer.playing(v));
}

TEST_F(MixerTest, LoudSumsAreSoftlyHeldWithinOne) {
    const SoundClip c = constant(100, 0.9f);
    for (int i = 0; i < 4; ++i) mixer.play(&c, 1, 1, false);
    const float one = mix(1)[0];
    EXPECT_LE(one, 1.0f);
    EXPECT_GT(one, 0.9f);
}

TEST_F(MixerTest, LoopKeepsPlayingAndWrapsToTheStart) {
    const SoundClip c{"two", {0.1f, 0.3f}};
    const VoiceId v = mixer.play(&c, 1, 0.5f, true);
    const auto out = mix(1000);
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_NEAR(out[2 * 3], 0.2f, 1e-6f) << "halfway from the last sample back to the first";
    EXPECT_NEAR(out[2 * 999], 0.2f, 1e-6f);
}

TEST_F(MixerTest, StopEndsAVoiceAndStopAllEndsEvery) {
    const SoundClip c = constant(1000, 0.5f);
    const VoiceId a = mixer.play(&c, 1, 1, true), b = mixer.play(&c, 1, 1, true);
    EXPECT_NE(a, b);
    mixer.stop(a);
    EXPECT_FALSE(mixer.playing(a));
    EXPECT_TRUE(mixer.playing(b));
    EXPECT_NEAR(mix(1)[0], 0.5f, 1e-6f);
    mixer.stopAll();
    EXPECT_EQ(mixer.activeVoices(), 0);
    for (float x : mix(8)) EXPECT_EQ(x, 0.0f);
    mixer.stop(a);  // stopping twice is harmless
}

TEST_F(MixerTest, PauseSilencesAndKeepsThePlace) {
    const SoundClip c = constant(100, 0.5f);
    const VoiceId v = mixer.play(&c, 1, 1, false);
    mix(40);
    mixer.setPaused(true);
    for (float x : mix(500)) EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(mixer.playing(v));
    mixer.setPaused(false);
    EXPECT_EQ(framesUntilStopped(v), 60);
}

TEST_F(MixerTest, NothingToPlayGivesNoVoice) {
    const SoundClip empty;
    EXPECT_EQ(mixer.play(nullptr, 1, 1, false), 0u);
    EXPECT_EQ(mixer.play(&empty, 1, 1, false), 0u);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, ABurstOfSoundsNeverPushesOutTheMusic) {
    const SoundClip music = constant(1000, 0.1f), blip = constant(1000, 0.1f);
    const VoiceId m = mixer.play(&music, 1, 1, true);
    for (int i = 0; i < 200; ++i) mixer.play(&blip, 1, 1, false);
    EXPECT_TRUE(mixer.playing(m));
    EXPECT_LE(mixer.activeVoices(), 64);
}

// advance() leaves the voices where mix() would: the same ones still playing
// after each block, and the next mixed block sounds the same.
TEST(MixerAdvance, MovesVoicesAsMixingDoes) {
    struct VoiceCase {
        size_t samples;
        float pitch;
        bool loop;
    };
    const VoiceCase cases[] = {{1000, 1, false},   {1470, 1, false}, {3000, 0.5f, false}, {700, 2, false},
                               {2000, 1.5f, true}, {300, 3, true},   {735, 1, false}};
    std::vector<SoundClip> clips;
    for (const VoiceCase& c : cases) {
        SoundClip clip{"c", std::vector<float>(c.samples)};
        for (size_t i = 0; i < c.samples; ++i) clip.samples[i] = 0.3f * std::sin(0.01f * static_cast<float>(i));
        clips.push_back(std::move(clip));
    }
    Mixer mixed, advanced;
    std::vector<VoiceId> mixedIds, advancedIds;
    for (size_t i = 0; i < clips.size(); ++i) {
        mixedIds.push_back(mixed.play(&clips[i], 0.5f, cases[i].pitch, cases[i].loop));
        advancedIds.push_back(advanced.play(&clips[i], 0.5f, cases[i].pitch, cases[i].loop));
    }
    const int block = Rate / 60;
    std::vector<float> out(2 * size_t(block)), check(2 * size_t(block));
    for (int round = 0; round < 6; ++round) {
        if (round == 3) {  // paused: neither moves
            mixed.setPaused(true);
            advanced.setPaused(true);
        }
        if (round == 4) {
            mixed.setPaused(false);
            advanced.setPaused(false);
        }
        mixed.mix(out.data(), block);
        advanced.advance(block);
        for (size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(mixed.playing(mixedIds[i]), advanced.playing(advancedIds[i]))
                << "voice " << i << " round " << round;
        EXPECT_EQ(mixed.activeVoices(), advanced.activeVoices()) << "round " << round;
    }
    mixed.mix(out.data(), block);
    advanced.mix(check.data(), block);
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], check[i], 1e-4f) << "sample " << i;
}

// ---------------------------------------------------------------------------
// Outputs

TEST(NullAudioOutput, AdvancesVoicesBySixtiethOfASecondPerPump) {
    Mixer mixer;
    const SoundClip c{"c", std::vector<float>(size_t(2 * Rate / 60), 0.5f)};
    const VoiceId v = mixer.play(&c, 1, 1, false);
    NullAudioOutput out;
    out.pump(mixer);
    EXPECT_TRUE(mixer.playing(v));
    out.pump(mixer);
    EXPECT_FALSE(mixer.playing(v));
}

// Runs `body` with SDL's audio driver chosen by name, SDL shut down around it.
template <class F>
void withAudioDriver(const char* driver, F body) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    body();
    SDL_Quit();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioOutput, OpensAndFeedsTheDevice) {
    withAudioDriver("dummy", [] {
        auto out = openSdlAudioOutput();
        ASSERT_NE(out, nullptr);
        Mixer mixer;
        const SoundClip c{"c", std::vector<float>(size_t(Rate / 100), 0.5f)};
        const VoiceId v = mixer.play(&c, 1, 1, false);
        out->pump(mixer);
        EXPECT_FALSE(mixer.playing(v)) << "the first pump fills the queue ahead, past a 10 ms clip";
        out->pump(mixer);
    });
}

TEST(SdlAudioOutput, NoDeviceGivesNullInsteadOfCrashing) {
    withAudioDriver("no-such-driver", [] { EXPECT_EQ(openSdlAudioOutput(), nullptr); });
}

}  // namespace

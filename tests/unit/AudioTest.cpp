// Sound definitions, their synthesis, the game's own sounds, the mixer and
// the outputs.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MasterBus.h"
#include "platform/audio/MixAhead.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundClip.h"

#ifndef TUMBO_SOURCE_ROOT
// This fallback applies only when the build does not define the root itself. GameSounds appends
// "/data/sounds.json" to it, so a wrong root shows up as a load error in that suite and nowhere
// else.
#define TUMBO_SOURCE_ROOT "/work/main"
#endif

namespace {

// Frames per second. At pitch 1 a clip uses one mono sample per frame, so clip sizes are written
// as fractions of Rate, while a mixed stereo buffer needs twice as many floats as frames.
constexpr int Rate = Mixer::SampleRate;
// Only a label here: loadJsonText gets its text from the test, and the tests expect its error
// messages to begin with this name.
const std::string FileName = "data/sounds.json";

// Root mean square over the samples from `from` up to but not including `to`, with `to` cut to the
// clip's length. An empty range gives 0 instead of dividing by zero, so a clip that is too short
// reads as silence; tests that expect silence check the size first. Example: 0.3 and -0.4 give
// sqrt((0.09 + 0.16) / 2), about 0.354.
double rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

// Largest absolute sample, 0 for an empty vector. std::max keeps p when x is NaN, so a NaN sample
// does not show up here; the game's sounds are tested for finite samples separately.
float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// Counts sign changes between neighbouring samples, with zero counted as positive. A plain tone
// crosses twice per cycle, so 441 Hz over one second gives about 882, which lets the tests measure
// pitch without a transform. The pair that straddles `from` is not counted.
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
    // An EXPECT, because the ASSERT macros of GoogleTest return without a value and cannot be used
    // in a function that returns one. After a failed load the caller gets an empty vector, so
    // callers that index into the result assert its size.
    EXPECT_EQ(error, "");
    // The samples are returned as a copy, since the bank that owns them ends with this call.
    return bank.has("S") ? bank.get("S")->samples() : std::vector<float>{};
}

// ---------------------------------------------------------------------------
// Broken definitions

struct BadDefinition {
    // Becomes part of the test's name, so it must be unique in the suite and may hold only
    // letters, digits and underscores.
    const char* name;
    // The complete text of the file, not just the body of one sound.
    std::string json;
    std::vector<std::string> mustMention;  // besides the file name
};
// GoogleTest finds this by argument lookup and prints the JSON of a failing case instead of the
// raw bytes of the struct.
void PrintTo(const BadDefinition& c, std::ostream* os) { *os << c.json; }

// A file with the broken sound "Bad" after a good one (sounds load in name order).
std::string withBadSound(const std::string& body) {
    // "Alpha" is read before "Bad", so a loader that stored each sound as it went would already
    // hold "Alpha" when "Bad" fails. SoundBankRejects checks that it does not.
    return R"({"sounds": {"Alpha": {"layers": [{"wave": "noise", "seconds": 0.1}]}, "Bad": )" + body + "}}";
}
// `fields` is the inside of the layer's object without its braces. It is the only layer, so
// messages must speak of layers[0].
std::string badLayer(const std::string& fields) { return withBadSound(R"({"layers": [{)" + fields + "}]}"); }
// `moreFields` is pasted in front of "tracks", so it must end with a comma when it is not empty,
// as in "loudness": -90, followed by a space. The tempo is fixed at a valid 100; the case with a
// bad tempo builds its own text.
std::string badTracks(const std::string& tracks, const std::string& moreFields = "") {
    return withBadSound(R"({"tempo": 100, )" + moreFields + R"("tracks": [)" + tracks + "]}");
}
// The fields of a valid layer without braces, so that a case can append one broken field, as in
// Tone + ", \"sustain\": 1.5".
const std::string Tone = R"("wave": "sine", "freq": 440, "seconds": 0.1)";
// Must stay below Tone: namespace-scope strings in one file are initialised in the order they
// stand, and this one copies Tone at start-up.
const std::string ToneLayers = R"("layers": [{)" + Tone + "}]";

class SoundBankRejects : public testing::TestWithParam<BadDefinition> {};

TEST_P(SoundBankRejects, WithAMessageNamingFileSoundAndField) {
    const BadDefinition& c = GetParam();
    SoundBank bank;
    const std::string error = bank.loadJsonText(c.json, FileName);
    // rfind with start position 0 can match only at the very beginning, so this tests that the
    // message starts with the file name, a colon and a space.
    EXPECT_EQ(error.rfind(FileName + ": ", 0), 0u) << error;
    for (const std::string& part : c.mustMention) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_FALSE(bank.has("Alpha")) << "a broken file must not load halfway";
}

// The way a message must name the sound; cases put it first in mustMention, except those that fail
// before a sound is reached.
const std::string Bad = "sound \"Bad\"";

// Each case breaks one rule, so the message has to point at that field. Some need a second look:
// in LowpassUnderHighpass the lowpass sweeps from 4000 down to 1000 and so ends below the highpass
// of 2000; in TrackLengthsClash tracks of 4 and 3 steps cannot repeat evenly, as 3 does not divide
// 4; LoudnessAsGain gives 0.5, which would be a fair gain but lies outside the -40 to 0 range for
// dB.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SoundBankRejects,
    testing::Values(
        BadDefinition{"NotJson", "{\"sounds\": {", {"not valid JSON"}},
        BadDefinition{"NoSounds", R"({"sound": {}})", {"\"sounds\""}},
        BadDefinition{"UnknownTopLevelField", R"({"sounds": {}, "music": 1})", {"\"music\""}},
        BadDefinition{"SoundNotAnObject", withBadSound("[1, 2]"), {Bad, "expected an object"}},
        BadDefinition{"UnknownSoundField",
                      withBadSound("{" + ToneLayers + R"(, "peak": 1})"),
                      {Bad, "field \"peak\"", "unknown"}},
        BadDefinition{"LoudnessAsText",
                      withBadSound("{" + ToneLayers + R"(, "loudness": "max"})"),
                      {Bad, "field \"loudness\"", "dB", "\"max\""}},
        BadDefinition{"LoudnessAboveFullScale",
                      withBadSound("{" + ToneLayers + R"(, "loudness": 3})"),
                      {Bad, "field \"loudness\"", "-40 to 0", "got 3"}},
        BadDefinition{"LoudnessAsGain",
                      withBadSound("{" + ToneLayers + R"(, "loudness": 0.5})"),
                      {Bad, "field \"loudness\"", "got 0.5"}},
        BadDefinition{"LoudnessTooQuiet",
                      badTracks(R"({"wave": "sine", "notes": "A3"})", R"("loudness": -90, )"),
                      {Bad, "field \"loudness\"", "got -90"}},
        BadDefinition{
            "CopiesZero", withBadSound("{" + ToneLayers + R"(, "copies": 0})"), {Bad, "field \"copies\"", "1..16"}},
        BadDefinition{"CopiesFraction",
                      withBadSound("{" + ToneLayers + R"(, "copies": 2.5})"),
                      {Bad, "field \"copies\"", "whole"}},
        BadDefinition{"LayersEmpty", withBadSound(R"({"layers": []})"), {Bad, "field \"layers\""}},
        BadDefinition{"LayersAndTracks", withBadSound("{" + ToneLayers + R"(, "tracks": []})"), {Bad, "not both"}},
        BadDefinition{
            "NeitherLayersNorTracks", withBadSound(R"({"loudness": -6})"), {Bad, "field \"layers\"", "missing"}},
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

// A file that cannot be read gives an error text like a broken one does, and the text begins with
// the path that was passed in.
TEST(SoundBank, MissingFileNamesThePath) {
    SoundBank bank;
    const std::string path = "/nonexistent/sounds.json";
    const std::string error = bank.loadFile(path);
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
}

TEST(SoundBank, AFailedLoadKeepsWhatWasLoadedBefore) {
    SoundBank bank;
    ASSERT_EQ(bank.loadJsonText(R"({"sounds": {"A": {"layers": [{)" + Tone + "}]}}}", FileName), "");
    // This text holds a valid "Alpha" and a broken "Bad". The load must be all or nothing: neither
    // sound arrives, and "A" from the earlier load stays.
    EXPECT_NE(bank.loadJsonText(withBadSound(R"({"layers": 3})"), FileName), "");
    EXPECT_TRUE(bank.has("A"));
    EXPECT_FALSE(bank.has("Alpha"));
    EXPECT_EQ(bank.names(), std::vector<std::string>{"A"});
    // An unknown name gives null, so callers have to check before they use the clip.
    EXPECT_EQ(bank.get("Nope"), nullptr);
}

// ---------------------------------------------------------------------------
// Synthesis

TEST(Synthesis, ToneHasItsPitchAndLengthIncludesDelayAndRelease) {
    // The length adds up as 0.5 s delay + 1 s tone + 0.25 s release = 1.75 s.
    const auto s = synth(R"({"layers": [{"wave": "sine", "freq": 441, "seconds": 1, "delay": 0.5, "release": 0.25}]})");
    ASSERT_EQ(s.size(), size_t(1.75 * Rate));
    EXPECT_LT(peak(std::vector<float>(s.begin(), s.begin() + Rate / 2)), 1e-6f) << "nothing before the delay";
    // The window from 0.5 s to 1.5 s holds exactly the sounding second: 441 cycles with two
    // crossings each, give or take 4 for the edges.
    EXPECT_NEAR(zeroCrossings(s, Rate / 2, Rate * 3 / 2), 2 * 441, 4);
}

TEST(Synthesis, EveryWaveIsRenderedAtFullScale) {
    for (const char* wave : {"sine", "square", "triangle", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        // With -6 dB worked into the samples the peak would be about 0.5. A peak of 1 shows that
        // the loudness is kept apart as the clip's gain.
        const auto s = synth(std::string(R"({"loudness": -6, "layers": [{"wave": ")") + wave +
                             R"(", "freq": 300, "seconds": 0.2}]})");
        EXPECT_NEAR(peak(s), 1.0f, 1e-4f) << "the loudness is applied as the clip plays";
        // Rules out a clip that reaches full scale in a single spike and is quiet elsewhere.
        EXPECT_GT(rms(s), 0.1);
    }
}

TEST(Synthesis, FrequencySweepsFromStartToEnd) {
    const auto s = synth(R"({"layers": [{"wave": "triangle", "freq": [2000, 200], "seconds": 1}]})");
    const int early = zeroCrossings(s, 0, Rate / 10), late = zeroCrossings(s, Rate * 9 / 10, Rate);
    // An exponential sweep: 2000 * 0.1^t Hz at t seconds.
    EXPECT_NEAR(early, 357, 8);
    // Cycles are the integral of the frequency. The first tenth holds 2000 * (1 - 0.1^0.1) / ln
    // 10, about 178.6 cycles or 357 crossings; the last tenth holds about 22.5 cycles or 45
    // crossings. A straight-line sweep would give about 382 and 58, outside both tolerances.
    EXPECT_NEAR(late, 45, 3);
}

TEST(Synthesis, LowpassDarkensNoiseAndHighpassBrightensIt) {
    const auto plain = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5}]})");
    const auto dark = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5, "lowpass": 300}]})");
    const auto bright = synth(R"({"layers": [{"wave": "noise", "seconds": 0.5, "highpass": 8000}]})");
    // The sign of dark noise changes less often, so crossings stand in for brightness. All three
    // clips have the same length, which makes the counts comparable.
    EXPECT_LT(zeroCrossings(dark) * 4, zeroCrossings(plain));
    EXPECT_GT(zeroCrossings(bright), zeroCrossings(plain));
}

TEST(Synthesis, DecayToSilenceFadesTheSoundOut) {
    const auto s =
        synth(R"({"layers": [{"wave": "sine", "freq": 300, "seconds": 1, "attack": 0, "decay": 1, "sustain": 0}]})");
    // The decay takes the whole second. A straight-line fall would leave levels of about 0.95 and
    // 0.15 in these two windows, a ratio of only about 6, so asking for 10 demands a curve that
    // falls faster.
    EXPECT_GT(rms(s, 0, Rate / 10), 10 * rms(s, Rate * 8 / 10, Rate * 9 / 10));
}

TEST(Synthesis, MusicLastsItsStepsAndShorterTracksRepeat) {
    // 120 beats a minute, two steps a beat: a step is 0.25 s.
    const auto s = synth(R"({"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"wave": "sine", "release": 0, "notes": "A3 - - - - - - -"},
        {"wave": "noise", "release": 0, "notes": ["-", "x"]}]})");
    // The length comes from the longest track: 8 steps of 0.25 s make 2 s. The noise track has 2
    // steps and plays four times, so its hits fall on the odd steps.
    ASSERT_EQ(s.size(), size_t(2 * Rate));
    const size_t step = Rate / 4;
    // Step 0 is left out of both loops because the A3 sounds there. With a release of 0 nothing
    // spills from one step into the next, so the rests can be tested for true silence.
    for (size_t k : {1u, 3u, 5u, 7u}) EXPECT_GT(rms(s, k * step, (k + 1) * step), 0.05) << "hit at step " << k;
    for (size_t k : {2u, 4u, 6u}) EXPECT_LT(rms(s, k * step, (k + 1) * step), 1e-6) << "rest at step " << k;
}

TEST(Synthesis, MusicTailsRunOverTheEndIntoTheStart) {
    const auto s = synth(R"({"tempo": 120, "stepsPerBeat": 2, "tracks": [
        {"wave": "sine", "release": 0.2, "notes": "- - - A3"}]})");
    // Four steps of 0.25 s make 1 s, and the 0.2 s release adds nothing to it. A sound made of
    // layers would grow by its release; music must keep its exact loop length.
    ASSERT_EQ(s.size(), size_t(Rate));
    EXPECT_GT(rms(s, 0, Rate / 20), 0.05) << "the release of the last note belongs at the start of the loop";
    // The wrapped release covers 0 to 0.2 s, so from 0.25 s to 0.5 s the loop is silent again.
    EXPECT_LT(rms(s, Rate / 4, Rate / 2), 1e-6);
}

TEST(Synthesis, ChordsAndLongNotes) {
    const auto single = synth(R"({"tempo": 120, "stepsPerBeat": 1, "tracks": [{"wave": "sine", "notes": "A4:2"}]})");
    const auto chord = synth(R"({"tempo": 120, "stepsPerBeat": 1, "tracks": [{"wave": "sine", "notes": "A4+E5:2"}]})");
    ASSERT_EQ(single.size(), size_t(Rate));
    ASSERT_EQ(chord.size(), single.size());
    // A step lasts 0.5 s here, and the window from 0.25 s to 0.75 s spans the border between the
    // two steps. 440 Hz for half a second gives 440 crossings; a note that ended after its first
    // step would give about half of that.
    EXPECT_NEAR(zeroCrossings(single, Rate / 4, Rate * 3 / 4), 440, 4) << "A4 held for both steps";
    // Only shows that the second note of the chord changes the wave; it does not check the pitch
    // of E5.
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
    // Positions in samples, named after their time: at02 is 0.2 s into the loop. The windows
    // between them are 0.1 s long, as long as the note.
    const size_t at02 = Rate / 5, at03 = Rate * 3 / 10, at04 = Rate * 2 / 5, at05 = Rate / 2;
    EXPECT_LT(rms(dry, at02, at05), 1e-6);
    const double firstEcho = rms(wet, at04, at05), wrappedEcho = rms(wet, at02, at03);
    EXPECT_GT(firstEcho, 0.05);
    // Each echo has half the level of the one before. The echo at 0.4 s is the first, at 0.5; the
    // one at 1.2 s is the third, at 0.125, and lands at 0.2 s. Their ratio is 0.25.
    EXPECT_NEAR(wrappedEcho / firstEcho, 0.25, 0.05) << "two more echoes down, across the end of the loop";
}

// ---------------------------------------------------------------------------
// The game's sounds

class GameSounds : public testing::Test {
protected:
    // Loads the bank once for the suite. The clips are shared by the tests and stay rendered once
    // rendered, so the check that loading synthesises nothing depends on its test running before
    // those that ask for samples.
    static void SetUpTestSuite() {
        bank_ = new SoundBank;
        // The message is kept rather than checked here; the first test of the suite asserts that
        // it is empty.
        error_ = bank_->loadFile(std::string(TUMBO_SOURCE_ROOT) + "/data/sounds.json");
    }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    // A missing sound gives an empty clip instead of a null reference, so a test fails on its
    // values rather than crashing. The empty clip is static because a reference to it leaves the
    // function.
    static const SoundClip& clip(const std::string& name) {
        static const SoundClip empty;
        const SoundClip* c = bank_->get(name);
        return c ? *c : empty;
    }
    // Static, since GoogleTest makes a new fixture object for each test while the suite's set-up
    // runs without one.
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
    // The first loop makes sure that the named sounds exist. The second goes through whatever the
    // bank holds, so a sound added to the file is checked without being listed here.
    for (const std::string& name : expected) EXPECT_TRUE(bank_->has(name)) << name;
    for (const std::string& name : bank_->names()) {
        SCOPED_TRACE(name);
        const SoundClip& c = clip(name);
        EXPECT_EQ(c.name(), name);
        // Must come before samples() below, which renders the clip.
        EXPECT_FALSE(c.rendered()) << "loading synthesises nothing";
        const std::vector<float>& s = c.samples();
        EXPECT_EQ(s.size(), c.frames()) << "the length known at load is the rendered length";
        EXPECT_GT(rms(s), 0.03);
        EXPECT_LE(peak(s), 1.0f);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
        // The gain comes from the loudness, so this requires a loudness under 0 dB for each sound
        // in the file.
        EXPECT_LT(c.gain(), 1.0f) << "every sound leaves headroom for the others";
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
    const std::vector<float>& s = clip("Music").samples();
    // Keeps front() and back() valid and the divisor s.size() - 1 above zero.
    ASSERT_GT(s.size(), 2u);
    // The step from the last sample back to the first is no bigger than the
    // music's ordinary sample-to-sample movement.
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const double typicalStep = std::sqrt(sum / double(s.size() - 1));
    // typicalStep is the root mean square of the differences between neighbours. The jump at the
    // loop's seam may be at most three times that, which is still a normal movement for the wave.
    EXPECT_LE(std::abs(s.front() - s.back()), 3 * typicalStep);
    EXPECT_GT(rms(s, 0, Rate / 10), 0.01) << "the loop starts in the middle of the music, not after a gap";
}

// Energy in half-octave bands from 63 Hz to 16 kHz, in dB relative to the total.
std::vector<double> bandProfile(const std::vector<float>& s) {
    // The transform below needs a power of two, so the length is rounded up, for example from
    // 10000 to 16384, and the vector's zeros fill the rest.
    size_t n = 1;
    while (n < s.size()) n *= 2;
    std::vector<std::complex<double>> x(n);
    for (size_t i = 0; i < s.size(); ++i) x[i] = s[i];
    // Puts the samples in bit-reversed order. j counts along with i but adds its one at the
    // highest bit and carries downwards: for n = 8, i = 1, 2, 3, 4 give j = 4, 2, 6, 1. Swapping
    // only when i < j moves each pair once; swapping on both visits would undo the work.
    for (size_t i = 1, j = 0; i < n; ++i) {  // iterative radix-2 FFT
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Joins transforms of half the length into transforms of length len, doubling until len is n.
    // wk runs through the powers of w, the rotation that belongs to each position.
    for (size_t len = 2; len <= n; len *= 2) {
        const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                // Both values must be read before either is written, since the two results go back
                // into the same places.
                const auto a = x[i + k], b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    // The tiny starting value keeps the logarithm finite for a band without energy. An empty clip
    // leaves all 16 bands equal, about -12 dB each.
    std::vector<double> bands(16, 1e-12);
    // Starts at 1 to leave out the constant offset and stops before n / 2, because for real input
    // the upper half mirrors the lower.
    for (size_t k = 1; k < n / 2; ++k) {
        const double hz = double(k) * Rate / double(n);
        // Two bands per octave above 62.5 Hz: 125 Hz falls in band 2, and 440 Hz gives 2 *
        // log2(7.04) = 5.63, so band 5. Band 16 would begin at 16000 Hz; energy outside bands 0 to
        // 15 is dropped and does not count in the total either.
        const int band = int(std::floor(2 * std::log2(hz / 62.5)));
        if (band >= 0 && band < 16) bands[band] += std::norm(x[k]);
    }
    const double total = std::accumulate(bands.begin(), bands.end(), 0.0);
    // Dividing by the total makes the profile independent of a clip's length and loudness. The
    // floor of -60 dB keeps nearly empty bands from dominating a comparison.
    for (double& b : bands) b = std::max(-60.0, 10 * std::log10(b / total));
    return bands;
}

TEST_F(GameSounds, BreakSoundsEachHaveTheirOwnColour) {
    std::vector<std::vector<double>> profiles;
    // One transform per sound, done before the pairs are compared: six sounds make 15 pairs.
    for (const std::string& name : BreakSounds) profiles.push_back(bandProfile(clip(name).samples()));
    for (size_t a = 0; a < profiles.size(); ++a) {
        for (size_t b = a + 1; b < profiles.size(); ++b) {
            double diff = 0;
            for (size_t k = 0; k < profiles[a].size(); ++k) diff += std::abs(profiles[a][k] - profiles[b][k]);
            diff /= double(profiles[a].size());
            // The mean over 16 bands must exceed 4 dB, so two profiles have to differ by more than
            // 64 dB in sum, whether in a few bands or spread over many.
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
    static SoundClip constant(size_t n, float level, int maxCopies = 0) {
        // The gain is 1, so the mixed value is level times volume. A maxCopies of 0 leaves the
        // number of copies to the mixer's default.
        return SoundClip{"c", std::vector<float>(n, level), 1, maxCopies};
    }

    // Mixes frame by frame until the voice stops; returns how many frames it sounded.
    int framesUntilStopped(VoiceId v, int limit = 100000) {
        // Mixing a single stereo frame at a time makes the count exact. The limit ends the loop
        // for a voice that never stops, such as a looping one.
        float out[2];
        int frames = 0;
        while (mixer.playing(v) && frames < limit) {
            mixer.mix(out, 1);
            ++frames;
        }
        return frames;
    }

    std::vector<float> mix(int frames) {
        // Left and right alternate, so out[2 * i] is the left value of frame i.
        std::vector<float> out(2 * size_t(frames), 99.0f);  // mix() must overwrite all of it
        mixer.mix(out.data(), frames);
        return out;
    }

    // The voices alone, without the master bus, so values can be checked exactly.
    Mixer mixer{false};
};

TEST_F(MixerTest, PitchScalesThePlayingLength) {
    const SoundClip c = constant(1000, 0.1f);
    struct Case {
        float pitch;
        int frames;
    };
    for (Case k : {Case{1, 1000}, Case{0.5f, 2000}, Case{2, 500}, Case{0.25f, 4000}}) {
        SCOPED_TRACE(k.pitch);
        // A clip lasts its sample count divided by the pitch: 1000 samples at 0.5 sound for 2000
        // frames. Each voice runs to its end before the next case starts, so the count of active
        // voices must be back at 0.
        EXPECT_EQ(framesUntilStopped(mixer.play(&c, 1, k.pitch, false)), k.frames);
        EXPECT_EQ(mixer.activeVoices(), 0) << "finished voices are removed";
    }
}

TEST_F(MixerTest, LowerPitchInterpolatesBetweenSamples) {
    std::vector<float> ramp(400);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001f * float(i);
    const SoundClip c{"ramp", ramp};
    mixer.play(&c, 1, 0.5f, false);
    const auto out = mix(Mixer::FadeInFrames + 5);
    for (int i = Mixer::FadeInFrames; i < Mixer::FadeInFrames + 5; ++i) {
        // At pitch 0.5 frame i reads position i / 2, and the ramp rises 0.001 per sample, which
        // gives 0.0005 * i. Odd frames fall between two samples; taking the nearest one instead
        // would be off by 0.0005, far over the tolerance. The check starts after the fade-in,
        // which scales the earlier frames.
        EXPECT_NEAR(out[2 * i], 0.0005f * float(i), 1e-6f) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], out[2 * i]) << "left and right carry the same mono sound";
    }
}

TEST_F(MixerTest, TwoVoicesSumAndVolumesGlideToTheirValues) {
    const SoundClip a = constant(10000, 0.2f), b = constant(10000, 0.3f);
    mixer.play(&a, 1, 1, false);
    const VoiceId vb = mixer.play(&b, 1, 1, false);
    // Lets the fade-in finish, so that the next frame shows the plain sum 0.2 + 0.3.
    mix(Mixer::FadeInFrames);
    EXPECT_NEAR(mix(1)[0], 0.5f, 1e-6f);
    mixer.setVolume(vb, 0.5f);
    const float first = mix(1)[0];
    EXPECT_GT(first, 0.35f + 1e-3f) << "a volume change glides instead of jumping";
    mix(Mixer::VolumeGlideFrames);
    // 0.2 + 0.3 * 0.5 = 0.35 once the glide is over; the master volume of 0.5 then halves the
    // whole to 0.175.
    EXPECT_NEAR(mix(1)[0], 0.35f, 1e-6f);
    mixer.setMasterVolume(0.5f);
    mix(Mixer::VolumeGlideFrames);
    EXPECT_NEAR(mix(1)[0], 0.175f, 1e-6f);
}

TEST_F(MixerTest, ZeroVolumeOrZeroMasterIsSilent) {
    const SoundClip c = constant(1000, 0.5f);
    const VoiceId v = mixer.play(&c, 0, 1, true);
    for (float x : mix(64)) EXPECT_EQ(x, 0.0f);
    mixer.setVolume(v, 1);
    mixer.setMasterVolume(0);
    // Volume and master glide at the same time here, one up and one down, so the output is tested
    // for silence only after the glide's length has passed.
    mix(Mixer::VolumeGlideFrames);
    for (float x : mix(64)) EXPECT_EQ(x, 0.0f);
    // Silence does not end a voice: it keeps its place and its id.
    EXPECT_TRUE(mixer.playing(v));
}

TEST_F(MixerTest, LoopKeepsPlayingAndWrapsToTheStart) {
    const SoundClip c{"two", {0.1f, 0.3f}};
    const VoiceId v = mixer.play(&c, 1, 0.5f, true);
    const auto out = mix(1000);
    EXPECT_TRUE(mixer.playing(v));
    // At half speed the two samples give a cycle of four frames: 0.1, 0.2, 0.3, 0.2. Frame 998 is
    // the third of its cycle and frame 999 the fourth.
    EXPECT_NEAR(out[2 * 998], 0.3f, 1e-6f);
    EXPECT_NEAR(out[2 * 999], 0.2f, 1e-6f) << "halfway from the last sample back to the first";
}

TEST_F(MixerTest, StopEndsAVoiceAndStopAllEndsEvery) {
    const SoundClip c = constant(10000, 0.5f);
    const VoiceId a = mixer.play(&c, 1, 1, true), b = mixer.play(&c, 1, 1, true);
    EXPECT_NE(a, b);
    mix(Mixer::FadeInFrames);
    mixer.stop(a);
    EXPECT_FALSE(mixer.playing(a)) << "a stopped voice is gone at once, though its tail fades";
    EXPECT_TRUE(mixer.playing(b));
    // Runs out the fading tail of `a`, so that only the 0.5 of `b` is left. After stopAll the
    // count of voices is 0 at once, yet the output is silent only after the same fade.
    mix(Mixer::FadeOutFrames);
    EXPECT_NEAR(mix(1)[0], 0.5f, 1e-6f);
    mixer.stopAll();
    EXPECT_EQ(mixer.activeVoices(), 0);
    mix(Mixer::FadeOutFrames);
    for (float x : mix(8)) EXPECT_EQ(x, 0.0f);
    mixer.stop(a);  // stopping twice is harmless
}

TEST_F(MixerTest, PauseFadesToSilenceAndKeepsThePlace) {
    const SoundClip c = constant(1000, 0.5f);
    const VoiceId v = mixer.play(&c, 1, 1, false);
    mix(40);
    mixer.setPaused(true);
    const auto paused = mix(500);
    for (int i = Mixer::FadeOutFrames; i < 500; ++i) EXPECT_EQ(paused[2 * i], 0.0f) << "frame " << i;
    EXPECT_TRUE(mixer.playing(v));
    mixer.setPaused(false);
    // Of the 1000 samples 40 played before the pause and FadeOutFrames more during the fade. The
    // rest of the 500 paused frames took nothing, so that remainder is still to come.
    EXPECT_EQ(framesUntilStopped(v), 1000 - 40 - Mixer::FadeOutFrames) << "the voice ran only while it faded";
}

TEST_F(MixerTest, NothingToPlayGivesNoVoice) {
    const SoundClip empty;
    // Id 0 means "no voice". The callers below rely on it: MixAheadTest keeps an id only when it
    // is not 0.
    EXPECT_EQ(mixer.play(nullptr, 1, 1, false), 0u);
    EXPECT_EQ(mixer.play(&empty, 1, 1, false), 0u);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, ABurstOfSoundsNeverPushesOutTheMusic) {
    const SoundClip music = constant(1000, 0.1f);
    std::vector<SoundClip> blips;
    for (int i = 0; i < 50; ++i) blips.push_back(constant(1000, 0.1f));
    const VoiceId m = mixer.play(&music, 1, 1, true);
    // Nothing is mixed between the plays, so no blip ends by itself. The 50 different clips spread
    // the burst, as copies of one clip alone would be held back by that clip's own cap.
    for (int i = 0; i < 200; ++i) mixer.play(&blips[size_t(i) % blips.size()], 1, 1, false);
    EXPECT_TRUE(mixer.playing(m));
    EXPECT_LE(mixer.activeVoices(), int(Mixer::MaxVoices));
}

TEST_F(MixerTest, EachClipSoundsInAtMostItsCopies) {
    const SoundClip capped = constant(10000, 0.1f, 3), plain = constant(10000, 0.1f);
    struct Case {
        const SoundClip* clip;
        int cap;
    };
    for (Case k : {Case{&capped, 3}, Case{&plain, Mixer::DefaultMaxCopies}}) {
        // Clears the voices of the case before, which would otherwise count towards
        // activeVoices().
        mixer.stopAll();
        std::vector<VoiceId> v;
        for (int i = 0; i < 10; ++i) {
            v.push_back(mixer.play(k.clip, 1, 1, false));
            // Ten plays with 100 frames after each make 1000 frames, a tenth of the clip. No copy
            // can have run out, so those missing were displaced by newer ones.
            mix(100);
        }
        EXPECT_EQ(mixer.activeVoices(), k.cap);
        EXPECT_TRUE(mixer.playing(v.back())) << "the newest copy plays";
        EXPECT_FALSE(mixer.playing(v.front())) << "the oldest copies gave way";
    }
}

// What a press does to a sound, and how a sound can begin or end.
struct Transition {
    // Also steers the test: "start" and "pause" are compared by name and handled differently.
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; they get the mixer, the clip
    // and the voice already playing as arguments.
    void (*act)(Mixer&, const SoundClip&, VoiceId);
};

TEST(MixerBus, NoStartOrStopJumps) {
    // A constant full-scale clip at gain 0.6 shows a jump at its full size wherever the cut falls.
    // It allows one copy, so a second play has to displace the first.
    const SoundClip c{"level", std::vector<float>(size_t(Rate), 1.0f), 0.6f, 1};
    const Transition cases[] = {
        {"start", [](Mixer& m, const SoundClip& clip, VoiceId) { m.play(&clip, 1, 1, true); }},
        {"stop", [](Mixer& m, const SoundClip&, VoiceId v) { m.stop(v); }},
        {"stopAll", [](Mixer& m, const SoundClip&, VoiceId) { m.stopAll(); }},
        {"pause", [](Mixer& m, const SoundClip&, VoiceId) { m.setPaused(true); }},
        {"volume to 0", [](Mixer& m, const SoundClip&, VoiceId v) { m.setVolume(v, 0); }},
        {"master to 0", [](Mixer& m, const SoundClip&, VoiceId) { m.setMasterVolume(0); }},
        {"a copy past the cap", [](Mixer& m, const SoundClip& clip, VoiceId) { m.play(&clip, 1, 1, true); }},
        {"a voice past the overall cap",
         [](Mixer& m, const SoundClip&, VoiceId) {
             // Static, because the mixer still reads the clip after this function has returned.
             // Its samples are zero, so it adds no sound of its own.
             static const SoundClip quiet{"quiet", std::vector<float>(1000, 0.0f)};
             for (size_t i = 0; i < Mixer::MaxVoices; ++i) m.play(&quiet, 1, 1, false);
         }},
    };
    for (const Transition& t : cases) {
        SCOPED_TRACE(t.name);
        Mixer mixer;
        // "start" begins from silence with voice 0; the other cases act on a loop that has played
        // for a quarter of a second.
        const VoiceId v = std::string(t.name) == "start" ? 0 : mixer.play(&c, 1, 1, true);
        std::vector<float> out(2 * size_t(Rate / 2));
        mixer.mix(out.data(), Rate / 4);
        t.act(mixer, c, v);
        if (std::string(t.name) == "pause") {
            // The offsets count floats: Rate / 4 frames fill Rate / 2 floats. The second
            // quarter-second is split in two eighths, so that both the fade into the pause and the
            // return from it are recorded.
            mixer.mix(out.data() + Rate / 2, Rate / 8);
            mixer.setPaused(false);  // and back
            mixer.mix(out.data() + Rate / 2 + Rate / 4, Rate / 8);
        } else {
            mixer.mix(out.data() + Rate / 2, Rate / 4);
        }
        float biggest = 0;
        // Compares the left channel of neighbouring frames over the whole buffer, which includes
        // the point between the blocks where the change was made.
        for (size_t i = 2; i < out.size(); i += 2) biggest = std::max(biggest, std::abs(out[i] - out[i - 2]));
        // In steps under 0.015 a move of 0.6 takes more than 40 frames.
        EXPECT_LT(biggest, 0.015f) << "a 0.6 level reached in one step clicks";
    }
}

TEST(MixerBus, ManyCopiesOfALoudSoundStayUnderTheCeiling) {
    // A full-scale square wave at 0 dB, like a lost ship's board clear: dozens
    // of breaks started in one frame, some of them copies of one another.
    std::vector<float> square(size_t(Rate / 4));
    // Each half-wave is 50 samples, so a full cycle takes 100. Samples 0 to 49 are -1 and 50 to 99
    // are +1.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    std::vector<SoundClip> clips;
    for (int i = 0; i < 6; ++i) clips.emplace_back("break", square, 1.0f, 0);
    struct Case {
        const char* name;
        int voices;
        int framesApart;
    };
    // 40 plays over 6 clips start each clip six or seven times. At 7 frames apart they are all
    // started within 280 frames, much less than the quarter-second clips last, so the sounds
    // overlap.
    for (Case k : {Case{"one", 1, 0}, Case{"dozens at once", 40, 0}, Case{"dozens in a row", 40, 7}}) {
        SCOPED_TRACE(k.name);
        Mixer mixer;
        std::vector<float> out(2 * size_t(Rate));
        size_t at = 0;
        for (int i = 0; i < k.voices; ++i) {
            mixer.play(&clips[size_t(i) % clips.size()], 1, 1, false);
            if (k.framesApart > 0) {
                mixer.mix(out.data() + 2 * at, k.framesApart);
                at += size_t(k.framesApart);
            }
        }
        // Fills the rest of the buffer after the frames already mixed between the plays; `at` is
        // still 0 when the voices started together.
        mixer.mix(out.data() + 2 * at, int(out.size() / 2 - at));
        const float p = peak(out);
        EXPECT_LE(p, MasterBus::Ceiling);
        EXPECT_LT(p, 0.99f);
        // A limiter that shut the sound off would pass the upper bounds, so a lower bound is
        // needed too. It also holds for the single voice.
        EXPECT_GT(p, 0.7f) << "limited, not silenced";
    }
}

TEST(MixerBus, TheLimiterLetsGoAfterTheBurst) {
    const SoundClip loud{"loud", std::vector<float>(size_t(Rate / 10), 1.0f), 1.0f, 16};
    std::vector<float> sine(static_cast<size_t>(Rate));
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = float(std::sin(2 * std::numbers::pi * 441 * double(i) / Rate));
    const SoundClip tone{"tone", sine, 0.25f};
    Mixer mixer;
    // Ten full-scale voices together ask for ten times full scale. The clip's cap of 16 copies
    // lets all ten sound.
    for (int i = 0; i < 10; ++i) mixer.play(&loud, 1, 1, false);
    std::vector<float> out(2 * size_t(Rate));
    mixer.mix(out.data(), Rate / 2);
    mixer.play(&tone, 1, 1, false);
    mixer.mix(out.data(), Rate / 2);
    // The burst lasts 0.1 s of the first half second, which leaves 0.4 s to recover. The second
    // mix overwrites the buffer from its start, and the floats from Rate / 2 to Rate are frames
    // Rate / 4 to Rate / 2 of it: the tone's second quarter-second, clear of its start.
    EXPECT_NEAR(peak(std::vector<float>(out.begin() + Rate / 2, out.begin() + Rate)), 0.25f, 0.01f)
        << "half a second after the burst a quiet sound plays at its own level";
}

TEST(MixerBus, DcOffsetDecays) {
    const SoundClip offset{"offset", std::vector<float>(size_t(Rate), 1.0f), 0.3f};
    Mixer mixer;
    mixer.play(&offset, 1, 1, true);
    std::vector<float> out(2 * size_t(Rate));
    mixer.mix(out.data(), Rate);
    double sum = 0;
    // Averages the last Rate / 5 floats, a tenth of a second of both channels. Left alone, the
    // clip would hold a steady 0.3 here.
    for (size_t i = out.size() - size_t(Rate / 5); i < out.size(); ++i) sum += out[i];
    EXPECT_LT(std::abs(sum / (Rate / 5)), 0.005);
}

TEST(MixerBus, LoudnessFromTheDataSetsTheLevel) {
    SoundBank bank;
    const std::string tone = R"({"wave": "sine", "freq": 441, "seconds": 0.5})";
    ASSERT_EQ(bank.loadJsonText(R"({"sounds": {"Soft": {"loudness": -18, "layers": [)" + tone +
                                    R"(]}, "Loud": {"loudness": -6, "copies": 2, "layers": [)" + tone + "]}}}",
                                FileName),
              "");
    struct Case {
        const char* name;
        float level;
    };
    // Level is 10^(dB / 20): -18 dB gives 0.126 and -6 dB gives 0.501. The rendered sine peaks at
    // 1, so the measured peak is the gain itself.
    for (Case k : {Case{"Soft", 0.126f}, Case{"Loud", 0.501f}}) {
        SCOPED_TRACE(k.name);
        Mixer mixer;
        mixer.play(bank.get(k.name), 1, 1, false);
        std::vector<float> out(2 * size_t(Rate));
        mixer.mix(out.data(), Rate);
        EXPECT_NEAR(peak(out), k.level, 0.005f);
    }
    EXPECT_EQ(bank.get("Loud")->maxCopies(), 2);
    EXPECT_EQ(bank.get("Soft")->maxCopies(), 0) << "no cap of its own: the mixer's default";
}

// Advancing without sound (headless runs) keeps the same voices as mixing.
TEST(MixerAdvance, KeepsTheVoicesMixingWould) {
    const SoundClip shortClip{"short", std::vector<float>(3000, 0.1f)}, loop{"loop", std::vector<float>(500, 0.1f)};
    Mixer mixed, advanced;
    std::vector<float> out(2 * 735);
    std::vector<VoiceId> a, b;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        // Makes the same change on both mixers. Each has its own list of ids, and the lists are
        // compared by position.
        auto both = [&](auto f) {
            f(mixed, a);
            f(advanced, b);
        };
        if (frame % 3 == 0)
            both([&](Mixer& m, std::vector<VoiceId>& ids) {
                ids.push_back(m.play(&shortClip, 1, frame % 2 ? 0.7f : 1.3f, false));
            });
        if (frame == 5) both([&](Mixer& m, std::vector<VoiceId>& ids) { ids.push_back(m.play(&loop, 1, 1, true)); });
        if (frame == 10) both([&](Mixer& m, std::vector<VoiceId>& ids) { m.stop(ids[1]); });
        // Paused for frames 20 to 24. Frames 21 and 24 start new clips meanwhile, so voices begun
        // during a pause must fare the same in both mixers.
        if (frame == 20) both([](Mixer& m, std::vector<VoiceId>&) { m.setPaused(true); });
        if (frame == 25) both([](Mixer& m, std::vector<VoiceId>&) { m.setPaused(false); });
        mixed.mix(out.data(), 735);
        advanced.advance(735);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(mixed.activeVoices(), advanced.activeVoices());
        for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(mixed.playing(a[i]), advanced.playing(b[i])) << "voice " << i;
    }
}

// ---------------------------------------------------------------------------
// The sound cache

class SoundCache : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. Removing the folder first clears what an earlier run with the same id may have
        // left.
        folder =
            std::filesystem::temp_directory_path() / ("tumbo-sound-cache-" + std::to_string(::getpid()) + "-" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A bank on the cache with one sound, "S", of the given definition body.
    std::unique_ptr<SoundBank> bank(const std::string& body) {
        auto b = std::make_unique<SoundBank>();
        b->setCacheFolder(folder);
        EXPECT_EQ(b->loadJsonText(R"({"sounds": {"S": )" + body + "}}", FileName), "");
        return b;
    }
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        // The folder is gone after SetUp and need not exist before a clip is written;
        // directory_iterator would throw on a missing one.
        if (std::filesystem::exists(folder))
            for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path());
        return out;
    }

    std::filesystem::path folder;
    const std::string body = R"({"loudness": -10, "layers": [{"wave": "noise", "seconds": 0.2}]})";
};

TEST_F(SoundCache, AClipIsWrittenOnceAndReadBackAsItWasSynthesised) {
    // Made by a bank without a cache folder, so it is an independent reference. The comparisons
    // below are exact, not approximate.
    const std::vector<float> fresh = synth(body);
    auto first = bank(body);
    EXPECT_EQ(first->get("S")->samples(), fresh);
    ASSERT_EQ(files().size(), 1u);
    const auto written = std::filesystem::last_write_time(files()[0]);
    // The same layers with another loudness must find the first clip's file, as the samples do not
    // depend on the loudness.
    auto second = bank(R"({"loudness": -20, "layers": [{"wave": "noise", "seconds": 0.2}]})");
    EXPECT_EQ(second->get("S")->samples(), fresh) << "a new loudness keeps the clip";
    EXPECT_EQ(files().size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(files()[0]), written) << "read, not written again";
    EXPECT_TRUE(second->cacheMessages().empty());
}

TEST_F(SoundCache, AChangedDefinitionGetsAClipOfItsOwn) {
    // Loading writes nothing; it is the call to samples() that synthesises the clip and puts it in
    // the cache.
    bank(body)->get("S")->samples();
    auto changed = bank(R"({"layers": [{"wave": "noise", "seconds": 0.3}]})");
    // 0.3 s of noise plus 0.01 s that is there though the definition names neither delay nor
    // release.
    EXPECT_EQ(changed->get("S")->samples().size(), size_t(0.31 * Rate));
    // The file of the earlier definition is kept beside the new one.
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(SoundCache, ADamagedFileIsReportedAndRebuilt) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"emptied", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::trunc); }},
        {"cut short",
         [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 100); }},
        {"grown", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::app) << "more"; }},
        {"garbage",
         [](const std::filesystem::path& p) { std::ofstream(p, std::ios::trunc) << std::string(5000, 'x'); }},
        {"a sample changed",
         [](const std::filesystem::path& p) {
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(200);
             f.put('\x7f');
         }},
        {"a folder in its place",
         [](const std::filesystem::path& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directory(p);
         }},
    };
    const std::vector<float> fresh = synth(body);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::filesystem::remove_all(folder);
        bank(body)->get("S")->samples();
        ASSERT_EQ(files().size(), 1u);
        k.damage(files()[0]);
        auto b = bank(body);
        EXPECT_EQ(b->get("S")->samples(), fresh);
        // A folder cannot be written over: the sound is synthesised at each start, and that is said too.
        const bool inPlace = std::string(k.name) == "a folder in its place";
        ASSERT_EQ(b->cacheMessages().size(), inPlace ? 2u : 1u);
        EXPECT_NE(b->cacheMessages()[0].find(files()[0].string()), std::string::npos) << b->cacheMessages()[0];
        EXPECT_NE(b->cacheMessages()[0].find("damaged"), std::string::npos);
        if (inPlace) {
            EXPECT_EQ(b->cacheMessages()[1],
                      "sound cache: cannot write in " + folder.string() + "; sounds are synthesised at every start");
        } else {
            auto again = bank(body);
            EXPECT_EQ(again->get("S")->samples(), fresh);
            EXPECT_TRUE(again->cacheMessages().empty()) << "rebuilt";
        }
    }
}

TEST_F(SoundCache, PrepareNextReadiesShortClipsFirstThenLongLoopsInSlices) {
    // 4 s at 60 steps a minute: two tracks, one echoed, seven notes in all.
    const std::string music = R"({"tempo": 60, "stepsPerBeat": 1, "tracks": [
        {"wave": "square", "notes": "A3 C4 E4 A4"},
        {"wave": "saw", "notes": "A2 E2 G2 -", "echo": {"seconds": 0.25, "feedback": 0.4}}]})";
    const std::vector<float> atOnce = synth(music);
    SoundBank b;
    b.setCacheFolder(folder);
    ASSERT_EQ(b.loadJsonText(R"({"sounds": {"Blip": )" + body + R"(, "Loop": )" + music + "}}", FileName), "");
    // No time to spare: each call does one step of the loop's synthesis.
    const auto noTime = std::chrono::steady_clock::duration::zero();
    EXPECT_TRUE(b.prepareNext(noTime));
    EXPECT_TRUE(b.get("Blip")->rendered()) << "short clips first";
    EXPECT_FALSE(b.get("Loop")->rendered());
    int calls = 0;
    while (b.prepareNext(noTime)) ++calls;
    EXPECT_GT(calls, 5) << "the loop is made a note at a time, ahead of its first play";
    ASSERT_TRUE(b.get("Loop")->rendered());
    EXPECT_EQ(b.get("Loop")->samples(), atOnce) << "sample for sample as made at once";
    // Written to the cache as it completes: the next run reads it whole.
    SoundBank again;
    again.setCacheFolder(folder);
    ASSERT_EQ(again.loadJsonText(R"({"sounds": {"Loop": )" + music + "}}", FileName), "");
    EXPECT_TRUE(again.prepareNext(noTime));
    ASSERT_TRUE(again.get("Loop")->rendered()) << "from the cache in one call";
    EXPECT_EQ(again.get("Loop")->samples(), atOnce);
}

TEST(SoundBankSlices, ALoopsFirstPlayWaitsAtItsStartForItsSlices) {
    SoundBank b;
    ASSERT_EQ(b.loadJsonText(R"({"sounds": {"Loop": {"tempo": 60, "stepsPerBeat": 1,
                                 "tracks": [{"wave": "sine", "notes": "A3 C4 E4 A4"}]}}})",
                             FileName),
              "");
    Mixer mixer{false};
    const VoiceId v = mixer.play(b.get("Loop"), 1, 1, true);
    std::vector<float> out(2 * 735);
    mixer.mix(out.data(), 735);
    EXPECT_FALSE(b.get("Loop")->rendered()) << "no synthesis in the middle of a frame";
    EXPECT_EQ(peak(out), 0.0f);
    EXPECT_TRUE(mixer.playing(v));
    EXPECT_TRUE(b.prepareNext(std::chrono::steady_clock::duration::zero()));
    EXPECT_FALSE(b.get("Loop")->rendered()) << "one slice: the first note";
    mixer.mix(out.data(), 735);
    EXPECT_EQ(peak(out), 0.0f) << "still waiting";
    while (b.prepareNext(std::chrono::steady_clock::duration::zero())) {
    }
    ASSERT_TRUE(b.get("Loop")->rendered());
    Mixer dry{false};
    dry.play(b.get("Loop"), 1, 1, true);
    std::vector<float> fromStart(2 * 735);
    dry.mix(fromStart.data(), 735);
    mixer.mix(out.data(), 735);
    for (size_t i = 2 * Mixer::FadeInFrames; i < out.size(); i += 2)
        ASSERT_NEAR(out[i], fromStart[i], 0.01f) << "frame " << i / 2 << ": plays from its start";
}

// advance() leaves the voices where mix() would: the same ones still playing
// after each block, and the next mixed block sounds the same.
TEST(MixerAdvance, MovesVoicesAsMixingDoes) {
    struct VoiceCase {
        size_t samples;
        float pitch;
        bool loop;
    };
    // At 44100 Hz a block is 735 frames, which puts the ends in telling places: 735 samples end
    // exactly with the first block, 1470 with the second, 700 at pitch 2 stop inside the first
    // after 350 frames, and the 300-sample loop at pitch 3 wraps every 100 frames.
    const VoiceCase cases[] = {{1000, 1, false},   {1470, 1, false}, {3000, 0.5f, false}, {700, 2, false},
                               {2000, 1.5f, true}, {300, 3, true},   {735, 1, false}};
    std::vector<SoundClip> clips;
    for (const VoiceCase& c : cases) {
        std::vector<float> samples(c.samples);
        for (size_t i = 0; i < c.samples; ++i) samples[i] = 0.3f * std::sin(0.01f * static_cast<float>(i));
        clips.emplace_back("c", std::move(samples));
    }
    Mixer mixed, advanced;
    std::vector<VoiceId> mixedIds, advancedIds;
    // The voices start only after the vector is complete. The mixers keep pointers to the clips,
    // and a vector that grew could move them.
    for (size_t i = 0; i < clips.size(); ++i) {
        // Quiet enough that the limiter never acts: its gain would remember the past.
        mixedIds.push_back(mixed.play(&clips[i], 0.1f, cases[i].pitch, cases[i].loop));
        advancedIds.push_back(advanced.play(&clips[i], 0.1f, cases[i].pitch, cases[i].loop));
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
    // The master bus carries a look-ahead delay and a DC blocker from block to
    // block, which a mixer that only advanced has not filled: once they have
    // run half a second on the same voices, both sound the same.
    for (int settle = 0; settle < 30; ++settle) {
        mixed.mix(out.data(), block);
        advanced.mix(check.data(), block);
    }
    // The buffers are overwritten on each pass, so this compares the last block alone. By then the
    // clips that do not loop have run out and the two loops are still sounding.
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], check[i], 1e-3f) << "sample " << i;
}

// ---------------------------------------------------------------------------
// Mixing ahead

// A game that plays, stops and changes sounds at random frames, pumping a
// MixAhead; the device reads it at random moments. Every change is noted with
// the point where the pump put it, and a second mixer, given the same changes
// at the same points in one straight run, must make the very samples the
// device read: the rewrites join the ring without a seam. A device that keeps
// a ring of its own (the browser's audio worklet), sent only what each pump
// stored, must hold the same samples where the device reads.
class MixAheadTest : public testing::Test {
protected:
    // The fixed seed repeats the same run each time, so a failure can be reproduced.
    MixAheadTest() : rng_(12345) {
        for (int k = 0; k < 5; ++k) {
            std::vector<float> s(size_t(300 + 700 * k));
            for (size_t i = 0; i < s.size(); ++i)
                s[i] = float(std::sin(0.002 * double((k + 1) * 37) * double(i)) + 0.3 * std::sin(0.9 * double(i)));
            clips_.emplace_back("c" + std::to_string(k), std::move(s), 0.3f + 0.2f * float(k), k == 0 ? 8 : 0);
        }
        // Loud enough, several at once, for the limiter to act: its state must
        // carry across the rewrites too.
        clips_.emplace_back("loud", std::vector<float>(2000, 1.0f), 1.0f, 16);
        // A long loop made on demand: its voice waits until it is rendered.
        long_ = std::make_unique<SoundClip>(
            "long", SoundClip::LongFrames + 10,
            [] {
                // Must return as many samples as the count given to the clip beside it.
                std::vector<float> s(SoundClip::LongFrames + 10);
                for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * float(std::sin(0.05 * double(i)));
                return s;
            },
            0.5f, 1);
    }

    // A number from 0 to n - 1. n must be at least 1, which is why act() looks whether voices_ is
    // empty before it picks from it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float level() { return std::uniform_real_distribution<float>(0, 1.5f)(rng_); }

    // One frame's changes, made on `m` and remembered for the second mixer.
    void act(Mixer& m) {
        // The steps stay in the list after act() returns, so that the test can replay them on the
        // straight mixer once the pump has fixed their place.
        frameSteps_.clear();
        const int n = pick(6) < 3 ? 0 : 1 + pick(4);  // half the frames change nothing
        for (int i = 0; i < n; ++i) {
            // voices_ also keeps the ids of voices that have ended, so changes to dead voices are
            // covered. The id comes from the game's mixer but is used on both, which works only as
            // long as both hand out the same ids in the same order.
            const VoiceId v = voices_.empty() ? 0 : voices_[size_t(pick(int(voices_.size())))];
            // All random values are drawn here and captured by value, never drawn inside the
            // steps; a replay would otherwise make a different change. Of 20 kinds 8 play, 3 each
            // stop, set a volume or set a pitch, and 1 each sets the master, the pause or stops
            // everything.
            const int kind = pick(20), clip = pick(int(clips_.size()));
            const float a = level();
            const bool flag = pick(2) == 0;
            std::function<VoiceId(Mixer&)> f;
            if (kind < 8) {
                const SoundClip* c = &clips_[size_t(clip)];
                // The pitch lies between 0.5 and 2. Only the two shortest clips may loop.
                f = [c, pitch = 0.5f + a, loop = flag && clip < 2](Mixer& x) { return x.play(c, 0.7f, pitch, loop); };
            } else if (kind < 11) {
                // The comma gives back voice 0, so that a step which starts nothing adds no id to
                // voices_.
                f = [v](Mixer& x) { return x.stop(v), VoiceId{0}; };
            } else if (kind < 14) {
                f = [v, a](Mixer& x) { return x.setVolume(v, a), VoiceId{0}; };
            } else if (kind < 17) {
                f = [v, a](Mixer& x) { return x.setPitch(v, 0.5f + a), VoiceId{0}; };
            } else if (kind == 17) {
                f = [a](Mixer& x) { return x.setMasterVolume(a), VoiceId{0}; };
            } else if (kind == 18) {
                // With the flag set this toggles the pause, otherwise it ends it. It asks the
                // mixer it runs on, so the replay matches only if both are paused alike at that
                // point.
                f = [flag](Mixer& x) { return x.setPaused(flag && !x.paused()), VoiceId{0}; };
            } else {
                f = [](Mixer& x) { return x.stopAll(), VoiceId{0}; };
            }
            frameSteps_.push_back(f);
        }
        if (frame_ == 40)  // the long loop's first play
            frameSteps_.emplace_back([this](Mixer& x) { return x.play(long_.get(), 0.8f, 1, true); });
        for (auto& f : frameSteps_)
            if (const VoiceId v = f(m)) voices_.push_back(v);
    }

    std::mt19937 rng_;
    std::vector<SoundClip> clips_;
    std::unique_ptr<SoundClip> long_;
    std::vector<VoiceId> voices_;
    std::vector<std::function<VoiceId(Mixer&)>> frameSteps_;
    // The tests use this member as their loop counter, because act() reads it to find the frame in
    // which the long loop starts.
    int frame_ = 0;
};

TEST_F(MixAheadTest, RewritesJoinTheRingExactlyAsOneStraightMix) {
    MixAhead ring(256, Rate * 150 / 1000, Rate * 350 / 1000);  // the stalls below lengthen it
    Mixer game;
    Mixer straight;
    std::vector<float> heard, expected;  // interleaved, from the ring's start
    std::vector<float> sent;             // the other device's ring, from what each pump stored
    std::vector<float> block(2 * 4096);
    std::uint64_t straightAt = 0;
    int rewrites = 0, stalls = 0;
    for (frame_ = 0; frame_ < 600; ++frame_) {
        act(game);
        if (frame_ == 45) long_->samples();  // rendered between frames, as SoundBank::prepareNext does
        ring.pump(game);
        const MixAhead::Stored stored = ring.lastStored();
        ASSERT_EQ(stored.from + stored.count, ring.framesWritten());
        sent.resize(2 * ring.framesWritten());  // a rewrite also ends the ring where it ends
        std::copy_n(stored.frames, 2 * stored.count, sent.begin() + std::ptrdiff_t(2 * stored.from));
        // The same changes, at the point the pump put them.
        const std::uint64_t g = ring.rewritePoint();
        ASSERT_GE(g, straightAt);
        expected.resize(2 * g);
        straight.render(expected.data() + 2 * straightAt, int(g - straightAt));
        straightAt = g;
        if (straight.releaseReady()) ++rewrites;
        for (auto& f : frameSteps_) f(straight);
        rewrites += !frameSteps_.empty();
        // The game's mixer answers for the rewrite point.
        for (VoiceId v : voices_) ASSERT_EQ(game.playing(v), straight.playing(v)) << "voice " << v;
        ASSERT_EQ(game.paused(), straight.paused());
        // The device reads between none and five of its buffers; now and then
        // it runs on while the game stalls, past the end of the ring.
        int reads = pick(6);
        if (pick(50) == 0) reads = 40, ++stalls;
        for (int r = 0; r < reads; ++r) {
            const std::uint64_t from = ring.framesRead();
            ring.read(block.data(), 256);
            const std::uint64_t n = ring.framesRead() - from;
            heard.insert(heard.end(), block.begin(), block.begin() + std::ptrdiff_t(2 * n));
            for (std::uint64_t i = n; i < 256; ++i) ASSERT_EQ(block[2 * i], 0.0f) << "past the ring: silence";
            for (std::uint64_t i = 0; i < 2 * n; ++i)
                ASSERT_EQ(sent[2 * from + i], block[i]) << "the other device's ring at frame " << from + i / 2;
        }
        ASSERT_EQ(heard.size(), 2 * ring.framesRead());
    }
    EXPECT_GT(rewrites, 200);
    EXPECT_GT(stalls, 3);
    EXPECT_GT(ring.underruns(), 0u);
    expected.resize(std::max(expected.size(), heard.size()));
    straight.render(expected.data() + 2 * straightAt, int(expected.size() / 2 - straightAt));
    ASSERT_GT(heard.size(), size_t(Rate * 2));
    float loudest = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        ASSERT_EQ(heard[i], expected[i]) << "frame " << i / 2;
        loudest = std::max(loudest, std::abs(heard[i]));
    }
    EXPECT_GT(loudest, 0.5f) << "the mix is not silence";
}

// A frame held up for most of the ring makes the ring longer, so the next
// stall like it plays through; the ring comes back down by itself later. A
// stall past the longest ring is left out.
TEST(MixAhead, AStallLengthensTheRingForAWhile) {
    const int least = Rate * 150 / 1000, most = Rate * 350 / 1000;
    MixAhead ring(256, least, most);
    const SoundClip c{"c", std::vector<float>(1000, 0.2f)};
    Mixer game;
    game.play(&c, 1, 1, true);
    std::vector<float> block(2 * 256);
    auto deviceTakes = [&](int frames) {
        // Reads whole buffers of 256 frames, so the amount is exact only for multiples of 256:
        // 768, 4864 and 7680 are 3, 19 and 30 buffers.
        for (int left = frames; left > 0; left -= 256) ring.read(block.data(), 256);
    };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ring.pump(game);
            deviceTakes(768);
        }
    };
    frames(60);
    EXPECT_EQ(ring.aheadFrames(), least) << "a steady loop keeps the shortest ring";
    EXPECT_EQ(ring.underruns(), 0u);

    deviceTakes(4864);  // 130 ms since the last pump: the ring nearly ran dry
    ring.pump(game);
    EXPECT_EQ(ring.underruns(), 0u);
    // The 768 frames taken after the last pump count too: 5632 frames were used in one gap. Half
    // as much again, 8448, becomes the new length.
    EXPECT_EQ(ring.aheadFrames(), (768 + 4864) * 3 / 2);
    EXPECT_EQ(ring.framesWritten() - ring.framesRead(), std::uint64_t(ring.aheadFrames()));
    // At 44100 Hz the shortest ring holds 6615 frames and the longer one 8448, so a gap of 7680
    // fits only in the latter.
    deviceTakes(7680);  // longer than the first ring held
    ring.pump(game);
    EXPECT_EQ(ring.underruns(), 0u) << "a like stall now plays through";

    frames(2000);
    EXPECT_EQ(ring.aheadFrames(), least) << "back to the shortest ring after a quiet while";
    // Twice the longest ring is certain to run it dry.
    deviceTakes(2 * most);  // a scene load
    ring.pump(game);
    EXPECT_GT(ring.underruns(), 0u);
    EXPECT_EQ(ring.aheadFrames(), least) << "a stall no ring could cover leaves it as it was";
}

// With a device that reads whole buffers at a steady pace, a frame's changes
// take effect one device buffer and 1 ms (44 frames at 44.1 kHz) past what the
// device had read when the frame pumped, and a sound started in the frame is
// first heard at exactly that sample. The mixer here has no master bus, whose
// look-ahead would add a delay of its own.
TEST(MixAhead, ASoundStartedInAFrameIsHeardOneDeviceBufferAndAMillisecondPastTheReadPosition) {
    struct Case {
        int deviceFrames, buffersPerFrame;
        std::uint64_t readAtThePump, firstHeard;
    };
    // Ten steady frames read, then the frame that starts the sound pumps.
    for (Case c : {Case{256, 3, 7680, 7680 + 256 + 44}, Case{512, 2, 10240, 10240 + 512 + 44},
                   Case{1024, 1, 10240, 10240 + 1024 + 44}}) {
        MixAhead ring(c.deviceFrames, Rate * 150 / 1000);
        Mixer game{false};
        const SoundClip clip{"c", std::vector<float>(size_t(Rate), 0.5f)};
        std::vector<float> heard, block(2 * size_t(c.deviceFrames));
        auto deviceReads = [&] {
            for (int b = 0; b < c.buffersPerFrame; ++b) {
                ring.read(block.data(), c.deviceFrames);
                heard.insert(heard.end(), block.begin(), block.end());
            }
        };
        for (int frame = 0; frame < 10; ++frame) {
            ring.pump(game);
            deviceReads();
        }
        ASSERT_EQ(ring.framesRead(), c.readAtThePump);
        game.play(&clip, 1, 1, false);
        ring.pump(game);
        EXPECT_EQ(ring.rewritePoint(), c.firstHeard) << "device buffer " << c.deviceFrames;
        for (int frame = 0; frame < 10; ++frame) {
            deviceReads();
            ring.pump(game);
        }
        ASSERT_EQ(ring.underruns(), 0u);
        size_t first = 0;
        while (2 * first < heard.size() && heard[2 * first] == 0.0f && heard[2 * first + 1] == 0.0f) ++first;
        EXPECT_EQ(first, c.firstHeard) << "device buffer " << c.deviceFrames;
    }
}

// The same with the device reading on its own thread, as SDL's callback does,
// much faster than real time so that reads and rewrites meet.
TEST_F(MixAheadTest, ADeviceReadingMeanwhileHearsTheSameStraightMix) {
    MixAhead ring(256, Rate * 150 / 1000);
    Mixer game, straight;
    std::vector<float> heard, expected;
    std::atomic<bool> done{false};
    // Only this thread touches `heard` while it runs; the test reads it after join(). It has its
    // own random generator too, because rng_ belongs to the thread that pumps.
    std::thread device([&] {
        std::vector<float> block(2 * 256);
        std::minstd_rand r(7);
        while (!done.load()) {
            // This thread is the ring's only reader, so the difference between the two counts is
            // exactly what this read took, whatever the pump does meanwhile.
            const std::uint64_t from = ring.framesRead();
            ring.read(block.data(), 256);
            const std::uint64_t n = ring.framesRead() - from;
            heard.insert(heard.end(), block.begin(), block.begin() + std::ptrdiff_t(2 * n));
            if (r() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(r() % 200));
        }
    });
    std::uint64_t straightAt = 0;
    for (frame_ = 0; frame_ < 1000; ++frame_) {
        act(game);
        if (frame_ == 45) long_->samples();
        ring.pump(game);
        const std::uint64_t g = ring.rewritePoint();
        expected.resize(2 * g);
        // The same order as in the test above: render to the rewrite point, release what is ready,
        // then make the changes.
        straight.render(expected.data() + 2 * straightAt, int(g - straightAt));
        straightAt = g;
        straight.releaseReady();
        for (auto& f : frameSteps_) f(straight);
        if (pick(3) == 0) std::this_thread::sleep_for(std::chrono::microseconds(pick(300)));
    }
    done = true;
    // Must come before the comparison: until the thread has ended, `heard` may still grow.
    device.join();
    expected.resize(std::max(expected.size(), heard.size()));
    straight.render(expected.data() + 2 * straightAt, int(expected.size() / 2 - straightAt));
    ASSERT_GT(heard.size(), size_t(Rate * 2));
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], expected[i]) << "frame " << i / 2;
}

// ---------------------------------------------------------------------------
// Outputs

TEST(NullAudioOutput, AdvancesVoicesBySixtiethOfASecondPerPump) {
    Mixer mixer;
    // Two sixtieths of a second long, so it is still playing after the first pump and over after
    // the second.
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
    // A copy, since setenv may change or free the text that getenv pointed to.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    body();
    // SDL is shut down before the variable is restored, so that the next opening chooses its
    // driver afresh. A failed ASSERT inside the body returns only from the body, so the clean-up
    // still runs.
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
        EXPECT_TRUE(mixer.playing(v)) << "the mixer answers for where the device is, not for the end of the ring";
        // The device reads on its own thread; once it has read past the 10 ms
        // clip, the next pump finds it over.
        for (int i = 0; i < 400 && mixer.playing(v); ++i) {
            SDL_Delay(5);
            out->pump(mixer);
        }
        EXPECT_FALSE(mixer.playing(v));
    });
}

TEST(SdlAudioOutput, NoDeviceGivesNullInsteadOfCrashing) {
    // An unknown driver name makes the opening fail, which the caller learns from a null output.
    withAudioDriver("no-such-driver", [] { EXPECT_EQ(openSdlAudioOutput(), nullptr); });
}

}  // namespace

#pragma once
// The sound definitions: what data/sounds.json may say, read and checked.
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
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace sound {

constexpr double DefaultLoudness = -12;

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

// A problem in a definition: the field it is about and what is wrong.
struct FieldError {
    std::string field, problem;
};

// A definition read and checked: its length, its mix settings, and how to
// synthesise it. `synthesis` owns copies of the parsed layers or tracks.
struct Prepared {
    size_t frames = 0;
    double loudness = DefaultLoudness;
    int copies = 0;
    SoundClip::Synthesis synthesis;
};

// Reads one definition; throws FieldError naming the field that is wrong.
Prepared prepare(const nlohmann::json& def);

// The part of a definition that decides its samples, as a 16-digit hex key:
// everything but the mix settings, so rebalancing the sounds keeps their cached clips.
std::string synthesisKey(const nlohmann::json& def);

// A JSON value as a message shows it, cut short when long.
std::string describe(const nlohmann::json& v);

}  // namespace sound

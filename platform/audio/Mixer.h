#pragma once
// Our own mixer, with per-voice volume and pitch (SDL_mixer has no pitch
// control). It runs on the game thread: each frame it mixes ahead into a ring
// of samples (MixAhead), and the device only copies from that ring.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/MasterBus.h"

class SoundClip;

using VoiceId = std::uint32_t;  // 0 is never a voice

class Mixer {
public:
    static constexpr int SampleRate = 44100;
    // Fades that keep every start and stop free of clicks: a voice rises over
    // FadeInFrames when it starts, falls over FadeOutFrames when it is stopped,
    // stolen or cleared, and the whole mix falls or rises over FadeOutFrames
    // when it is paused or resumed. Volume changes glide over VolumeGlideFrames.
    static constexpr int FadeInFrames = 66;        // 1.5 ms
    static constexpr int FadeOutFrames = 220;      // 5 ms
    static constexpr int VolumeGlideFrames = 441;  // 10 ms from 0 to 1
    // Past this many voices a new sound replaces the oldest one-shot, so a burst
    // of breaks cannot pile up without bound.
    static constexpr std::size_t MaxVoices = 32;
    // Copies of one clip that may sound at once unless the clip sets its own cap.
    static constexpr int DefaultMaxCopies = 4;

    // What the game changed since the mixer last took its changes: the output
    // that mixes ahead replays them on its own copy of the mixer, at the moment
    // they are to be heard. Only changes that change something are noted.
    struct Change {
        enum Kind : std::uint8_t { Play, Stop, Volume, Pitch, Master, Pause, StopAll } kind;
        VoiceId voice;
        const SoundClip* clip;
        float value, pitch;
        bool flag;  // Play: loop; Pause: paused
    };

    explicit Mixer(bool masterBus = true) : useBus_(masterBus) {}
    VoiceId play(const SoundClip* clip, float volume, float pitch, bool loop);
    void stop(VoiceId v);
    bool playing(VoiceId v) const;
    void setVolume(VoiceId v, float volume);
    void setPitch(VoiceId v, float pitch);  // 1 normal; 0.5 an octave lower and twice as long
    float pitch(VoiceId v) const;           // the voice's pitch; 0 when it is not playing
    void setMasterVolume(float v);
    float masterVolume() const { return master_; }
    void setPaused(bool p);  // app in the background: fade to silence, keep positions
    bool paused() const { return paused_; }
    // Mixes `frames` stereo frames (interleaved L R) into out, overwriting it.
    // Voices waiting for their long clip start here once it is rendered; the
    // changes noted so far are dropped (nobody replays them).
    void mix(float* out, int frames);
    // Mixes as mix() does, but only from the mixer's state: waiting voices
    // keep waiting and the noted changes stay. Two copies of a mixer render
    // the same samples, whatever the pieces they render in.
    void render(float* out, int frames);
    // Starts the voices whose long clip has been rendered since they began to
    // wait. Returns true when it started any.
    bool releaseReady();
    // The changes noted since the last take (or mix), and clears them.
    void takeChanges(std::vector<Change>& into);
    void apply(const Change& c);
    // Moves every voice on by `frames` as mix() would, without making sound:
    // for outputs that discard it (headless runs), at a fraction of the cost.
    void advance(int frames);
    int activeVoices() const;  // voices playing; fading-out tails not counted
    void stopAll();

private:
    struct Voice {
        VoiceId id;  // 0 once stopped: a tail fading out
        const SoundClip* clip;
        double pos;
        float volume, pitch;  // targets
        float gain;           // where the volume glide is
        float fade;           // 0..1: fade-in, or fade-out of a tail
        bool loop;
        bool waiting;  // silent at its start until releaseReady() finds its long clip rendered
        bool stopping() const { return id == 0; }
    };
    static bool mixVoice(Voice& v, float* out, int frames);
    static bool advanceVoice(Voice& v, int frames);
    void retire(std::size_t index);  // fades a voice out as a tail
    int pauseFramesLeft() const;
    void mixVoices(float* mono, int frames);
    void renderPiece(float* out, int frames);
    std::vector<Voice> voices_;
    std::vector<Change> changes_;
    MasterBus bus_;
    bool useBus_;
    VoiceId next_ = 1;
    float master_ = 1, masterNow_ = 1;
    float pauseGain_ = 1;  // 1 playing, 0 paused, between while fading
    bool paused_ = false;
};

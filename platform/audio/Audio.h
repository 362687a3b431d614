#pragma once
// Audio: sound clips synthesised from small definitions, and a mixer of our
// own with per-voice volume and pitch (SDL_mixer has no pitch control).
// Everything runs on the game thread: the output is fed with SDL_QueueAudio from
// the frame loop, never from an audio callback.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/CachePruner.h"

// A mono clip of 32-bit float samples at Mixer::SampleRate, with the level the
// mixer plays it at and how many copies of it may sound at once. A clip loaded
// from the sound data knows its length at once and renders its samples the
// first time they are asked for (or reads them from the sound cache).
class SoundClip {
public:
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
    // A long clip (a music loop) takes tens of milliseconds to synthesise, too
    // long for the middle of a frame: the mixer holds its voices silent at
    // their start and marks it wanted, and SoundBank::prepareNext() renders it
    // between frames.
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

// Sound definitions (data/sounds.json) turned into clips. Loading reads and
// checks every definition; the samples are rendered later, when first needed
// or by prepareNext(), so start-up does no synthesis.
class SoundBank {
public:
    // Returns "" on success or a message naming the file, the sound and the field.
    std::string loadFile(const std::string& path);
    std::string loadJsonText(const std::string& text, const std::string& fileNameForErrors);
    const SoundClip* get(const std::string& name) const;  // null when unknown
    bool has(const std::string& name) const { return get(name) != nullptr; }
    std::vector<std::string> names() const;

    // Keeps rendered clips in `folder` (made when missing), one file per
    // definition, named after a hash of the definition and the synthesis
    // version; later runs read them instead of synthesising. A damaged file is
    // reported on stderr and rebuilt. Takes effect for clips not yet rendered.
    // Empty (the default): no cache, every clip is synthesised when needed.
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    // Makes ready one clip that is not yet rendered: first a long clip the
    // mixer is waiting for, then any clip in the cache, then short clips by
    // synthesis (a long loop nobody plays yet is left until it is played).
    // Returns false when nothing was left to do.
    bool prepareNext();
    // What the cache reported (damaged files, folders it could not write).
    const std::vector<std::string>& cacheMessages() const { return cacheMessages_; }

    // The user's folder for the sound cache: $XDG_CACHE_HOME/tumbo/sounds or
    // ~/.cache/tumbo/sounds; empty when neither is set.
    static std::filesystem::path defaultCacheFolder();
    // How the window prunes that folder: clips of another synthesis version,
    // unused for 30 days or past 32 MB (least recently used first).
    static CachePolicy cachePrunePolicy();

private:
    std::vector<float> renderCached(const std::string& name, const std::string& key,
                                    const std::function<std::vector<float>()>& synthesise);
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::string> cacheKeys_;  // sound name -> cache file stem
    std::set<std::string> deferred_;                // long loops prepareNext() leaves to their first play
    std::filesystem::path cacheFolder_;
    std::vector<std::string> cacheMessages_;
    bool cacheWriteFailed_ = false;
    CacheUse cacheUses_;  // clips read from the cache in this run, their times refreshed
};

using VoiceId = std::uint32_t;  // 0 is never a voice

// The master bus at the end of the mix: a DC blocker, then a look-ahead peak
// limiter that holds every sample below Ceiling. Looking ahead, the gain is
// already down when a loud sample arrives, so nothing is squared off; the gain
// comes back up over about a tenth of a second.
class MasterBus {
public:
    static constexpr float Ceiling = 0.84f;  // -1.5 dBFS
    static constexpr int LookAhead = 88;     // 2 ms: the bus's delay
    static constexpr double DcCutoffHz = 8;  // below anything a sound needs
    MasterBus();
    // Processes `frames` mono samples in place.
    void process(float* samples, int frames);
    void reset();

private:
    float dcX_ = 0, dcY_ = 0, dcR_;
    std::vector<float> delay_;  // the last LookAhead input samples
    std::vector<float> need_;   // the gain each of them needs
    std::vector<float> env_;    // the last LookAhead envelope values, averaged
    double envSum_ = 0;
    float envelope_ = 1;
    float release_;
    int at_ = 0;
    int sinceResum_ = 0;
};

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

    explicit Mixer(bool masterBus = true) : useBus_(masterBus) {}
    VoiceId play(const SoundClip* clip, float volume, float pitch, bool loop);
    void stop(VoiceId v);
    bool playing(VoiceId v) const;
    void setVolume(VoiceId v, float volume);
    void setPitch(VoiceId v, float pitch);  // 1 normal; 0.5 an octave lower and twice as long
    float pitch(VoiceId v) const;           // the voice's pitch; 0 when it is not playing
    void setMasterVolume(float v);
    float masterVolume() const { return master_; }
    void setPaused(bool p) { paused_ = p; }  // app in the background: fade to silence, keep positions
    bool paused() const { return paused_; }
    // Mixes `frames` stereo frames (interleaved L R) into out, overwriting it.
    void mix(float* out, int frames);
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
        bool stopping() const { return id == 0; }
    };
    static bool mixVoice(Voice& v, float* out, int frames);
    static bool advanceVoice(Voice& v, int frames);
    void retire(std::size_t index);  // fades a voice out as a tail
    int pauseFramesLeft() const;
    void mixVoices(float* mono, int frames);
    std::vector<Voice> voices_;
    std::vector<float> mono_;
    MasterBus bus_;
    bool useBus_;
    VoiceId next_ = 1;
    float master_ = 1, masterNow_ = 1;
    float pauseGain_ = 1;  // 1 playing, 0 paused, between while fading
    bool paused_ = false;
};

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

// SDL audio device fed with SDL_QueueAudio, kept a little ahead: just enough
// to cover the longest recent gap between pumps plus one device buffer.
// Returns null (with a message on stderr) when no device can be opened.
std::unique_ptr<AudioOutput> openSdlAudioOutput();

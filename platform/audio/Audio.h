#pragma once
// Audio: sound clips synthesised at start-up from small definitions, and a mixer
// of our own with per-voice volume and pitch (SDL_mixer has no pitch control).
// Everything runs on the game thread: the output is fed with SDL_QueueAudio from
// the frame loop, never from an audio callback.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A mono clip of 32-bit float samples at Mixer::SampleRate.
struct SoundClip {
    std::string name;
    std::vector<float> samples;
    double seconds() const;
};

// Sound definitions (data/sounds.json) turned into clips.
class SoundBank {
public:
    // Returns "" on success or a message naming the file, the sound and the field.
    std::string loadFile(const std::string& path);
    std::string loadJsonText(const std::string& text, const std::string& fileNameForErrors);
    const SoundClip* get(const std::string& name) const;  // null when unknown
    bool has(const std::string& name) const { return get(name) != nullptr; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
};

using VoiceId = std::uint32_t;  // 0 is never a voice

class Mixer {
public:
    static constexpr int SampleRate = 44100;
    VoiceId play(const SoundClip* clip, float volume, float pitch, bool loop);
    void stop(VoiceId v);
    bool playing(VoiceId v) const;
    void setVolume(VoiceId v, float volume);
    void setPitch(VoiceId v, float pitch);  // 1 normal; 0.5 an octave lower and twice as long
    float pitch(VoiceId v) const;           // the voice's pitch; 0 when it is not playing
    void setMasterVolume(float v) { master_ = v; }
    float masterVolume() const { return master_; }
    void setPaused(bool p) { paused_ = p; }  // app in the background: silence, keep positions
    bool paused() const { return paused_; }
    // Mixes `frames` stereo frames (interleaved L R) into out, overwriting it.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` stereo frames as mix() would (the same
    // voices end, loops wrap, nothing moves while paused) without making the
    // sound: what a run with nowhere to send sound needs, at a tiny cost.
    void advance(int frames);
    int activeVoices() const;
    void stopAll();

private:
    // Past this many voices a new sound replaces the oldest one-shot, so a burst
    // of breaks cannot pile up without bound.
    static constexpr std::size_t MaxVoices = 32;
    struct Voice {
        VoiceId id;
        const SoundClip* clip;
        double pos;
        float volume, pitch;
        bool loop;
    };
    static bool mixVoice(Voice& v, float* out, int frames);
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 1;
    bool paused_ = false;
};

// Where mixed sound goes. pump() is called once per frame on the game thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void pump(Mixer& mixer) = 0;
};

// Discards the sound but keeps the mixer's voices advancing in real time, so
// headless runs behave like windowed ones. pump() moves the voices on by 1/60 s
// per call, without mixing samples nobody hears.
class NullAudioOutput : public AudioOutput {
public:
    void pump(Mixer& mixer) override;
};

// SDL audio device fed with SDL_QueueAudio, kept a few frames ahead.
// Returns null (with a message on stderr) when no device can be opened.
std::unique_ptr<AudioOutput> openSdlAudioOutput();

#pragma once
// Audio: sound clips synthesised from small definitions, and a mixer of our
// own with per-voice volume and pitch (SDL_mixer has no pitch control).
// The mixer runs on the game thread: each frame it mixes ahead into a ring of
// samples, and SDL's audio callback only copies from that ring.
#include <array>
#include <atomic>
#include <chrono>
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
    // Readies clips not yet rendered, one call a frame: a slice of `budget` of
    // the synthesis of a long clip the mixer is waiting for; else one clip
    // from the cache or one short clip; else a slice of a long loop not played
    // yet, ahead of its first play. Returns false when nothing was left to do.
    static constexpr std::chrono::milliseconds SliceBudget{6};
    bool prepareNext(std::chrono::steady_clock::duration budget = SliceBudget);
    // What the cache reported (damaged files, folders it could not write).
    const std::vector<std::string>& cacheMessages() const { return cacheMessages_; }

    // The user's folder for the sound cache: $XDG_CACHE_HOME/tumbo/sounds or
    // ~/.cache/tumbo/sounds; empty when neither is set, and in the browser.
    static std::filesystem::path defaultCacheFolder();
    // How the window prunes that folder: clips of another synthesis version,
    // unused for 30 days or past 32 MB (least recently used first).
    static CachePolicy cachePrunePolicy();

private:
    std::vector<float> renderCached(const std::string& name);
    bool readCached(const std::string& name, std::vector<float>& samples);
    void writeCached(const std::string& name, const std::vector<float>& samples);
    bool cached(const std::string& name) const;
    void synthesiseSome(const std::string& name, const SoundClip& clip, std::chrono::steady_clock::duration budget);
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::string> cacheKeys_;                    // sound name -> cache file stem
    std::map<std::string, SoundClip::Synthesis> synthesis_;           // sound name -> its synthesis
    std::map<std::string, std::unique_ptr<SynthesisSteps>> inSteps_;  // long clips synthesised a slice a frame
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
    std::array<float, LookAhead> delay_{};  // the last LookAhead input samples
    std::array<float, LookAhead> need_{};   // the gain each of them needs
    std::array<float, LookAhead> env_{};    // the last LookAhead envelope values, averaged
    double envSum_ = 0;
    float envelope_ = 1;
    float release_;
    int at_ = 0;
    int sinceResum_ = 0;
    int limited_ = 0;  // samples in the window that need the gain below 1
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

// The game's mixer played through a ring of samples that a device reads on
// its own thread, mixed far enough ahead that a late frame leaves no gap, yet
// a sound started in a frame is heard about a device buffer later, not behind
// everything already mixed.
//
// The game thread (pump) keeps the ring filled to `aheadFrames` past what the
// device has read, and keeps the mixer's state at the rewrite point G (what
// the device has read, plus a device buffer and a margin): that state, with
// the frame's changes applied, is the game's mixer for the next frame. When a
// frame changed something, the ring is mixed again from G; a frame that
// changed nothing only adds to the end of the ring. The state at G is found
// from copies of the mixer taken every SnapFrames while it mixed, so it is
// exactly the state that mixed what the ring holds before G: the rewrite
// joins the old samples without a seam.
//
// The device side (read) only copies, never waits and never allocates. The
// two sides share the ring, the count of frames read and the count written;
// each frame the device reads it first claims, so the game thread never
// rewrites a sample the device may be reading (it rewrites later instead).
class MixAhead {
public:
    static constexpr int SnapFrames = 256;
    static constexpr int MarginFrames = Mixer::SampleRate / 1000;  // 1 ms past the device's next buffer
    static constexpr int ShrinkPerPump = 8;  // a longer ring comes back 200 ms in about 20 s at 60 pumps a second

    // The ring reaches `aheadFrames` past the device; after the game thread
    // has stalled for most of that (a busy machine), up to `mostAheadFrames`,
    // coming back down over about 20 s.
    MixAhead(int deviceFrames, int aheadFrames, int mostAheadFrames = 0);
    MixAhead(const MixAhead&) = delete;
    MixAhead& operator=(const MixAhead&) = delete;

    // Game thread, once a frame: takes the mixer's changes, mixes, and leaves
    // in `game` the state at the new rewrite point.
    void pump(Mixer& game);
    // Device side: fills `frames` stereo frames; what the ring lacks is silence.
    void read(float* out, int frames);

    std::uint64_t framesRead() const { return read_.load(std::memory_order_acquire); }
    std::uint64_t framesWritten() const { return written_.load(std::memory_order_acquire); }
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    std::uint64_t rewritePoint() const { return at_; }  // where the last pump's changes took effect
    int deviceFrames() const { return deviceFrames_; }
    int aheadFrames() const { return aheadFrames_; }  // how far ahead the ring is kept now
    // What the last pump stored: `count` frames from frame `from` (interleaved
    // L R), valid until the next pump. A device that keeps a ring of its own
    // (the browser's audio worklet) is sent these.
    struct Stored {
        std::uint64_t from;
        const float* frames;
        std::uint64_t count;
    };
    Stored lastStored() const { return {storedFrom_, scratch_.data(), head_ - storedFrom_}; }

private:
    struct Snap {
        std::uint64_t at;
        Mixer state;
    };
    struct Snaps {
        std::vector<Snap> items;
        std::size_t count = 0;
        void clear() { count = 0; }
        void add(std::uint64_t at, const Mixer& m);
    };
    // The state at `at` (between the first snapshot and the head), into `out`;
    // forgets the snapshots before the one it starts from.
    void stateAt(std::uint64_t at, Mixer& out);
    // Mixes `from` on from `at` to `to` into scratch_, taking snapshots into `snaps`.
    void mixInto(Mixer& from, std::uint64_t at, std::uint64_t to, Snaps& snaps);
    void store(std::uint64_t at, const float* frames, std::uint64_t count);

    int deviceFrames_, leastAhead_, mostAhead_, aheadFrames_;
    std::uint64_t mask_;
    std::vector<std::atomic<float>> ring_;   // interleaved L R; atomic, so a meeting read and write is no race
    std::atomic<std::uint64_t> read_{0};     // frames the device has read
    std::atomic<std::uint64_t> claimed_{0};  // frames the device has read or is reading
    std::atomic<std::uint64_t> written_{0};  // frames the ring holds from the start
    std::atomic<std::uint64_t> underruns_{0};
    std::atomic<std::uint64_t> asked_{0};  // frames the device asked for, read or silent
    std::uint64_t askedAtPump_ = 0;
    bool started_ = false;
    std::uint64_t at_ = 0;          // the rewrite point: where committed_ is
    std::uint64_t head_ = 0;        // where ahead_ is: the end of what was mixed
    std::uint64_t storedFrom_ = 0;  // the last pump stored [storedFrom_, head_), from scratch_
    Mixer committed_, ahead_, dry_;
    Snaps snaps_, fresh_;
    std::vector<Mixer::Change> changes_, replayed_;
    std::vector<float> scratch_;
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

// SDL audio device whose callback copies from a MixAhead ring.
// Returns null (with a message on stderr) when no device can be opened.
std::unique_ptr<AudioOutput> openSdlAudioOutput();
#ifdef __EMSCRIPTEN__
// In the browser: a MixAhead ring sent on to the page's audio worklet, which
// plays it off the main thread. Null when the page has no worklet.
std::unique_ptr<AudioOutput> openWorkletAudioOutput();
#endif

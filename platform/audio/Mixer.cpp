// The mixer: mono clips played as voices with volume and pitch, summed and
// sent through the master bus into a stereo buffer.
//
// Headroom comes from three places: each clip plays at its own level from the
// sound data (a clip's loudest sample is at its "loudness"), a clip sounds in
// at most a few copies at once (a lost ship's board clear starts dozens of
// breaks in one frame), and the master bus limits the sum below full scale.
// Every start, stop, steal, clear and pause is a short fade, so no voice ever
// jumps from or to silence.
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "platform/audio/MasterBus.h"
#include "platform/audio/SoundClip.h"

namespace {

constexpr float MinPitch = 1.0f / 16, MaxPitch = 16;
// Tails of stopped voices kept fading at once; past this the oldest is cut
// (by then it is one of dozens and cannot be heard on its own).
constexpr std::size_t MaxTails = 48;
// render() mixes in pieces of at most this many frames, on the stack.
constexpr int RenderPiece = 512;

float safeVolume(float v) { return v > 0 ? std::min(v, 4.0f) : 0; }  // also turns NaN into 0
float safePitch(float p) { return p > MinPitch ? std::min(p, MaxPitch) : MinPitch; }

constexpr float FadeInStep = 1.0f / Mixer::FadeInFrames;
constexpr float FadeOutStep = 1.0f / Mixer::FadeOutFrames;
constexpr float GlideStep = 1.0f / Mixer::VolumeGlideFrames;

float glide(float now, float target) {
    const float d = target - now;
    return d > GlideStep ? now + GlideStep : d < -GlideStep ? now - GlideStep : target;
}

}  // namespace

// ---------------------------------------------------------------------------
// Master bus

MasterBus::MasterBus()
    : dcR_(static_cast<float>(1 - 2 * std::numbers::pi * DcCutoffHz / Mixer::SampleRate)),
      release_(static_cast<float>(1 - std::exp(-1.0 / (0.08 * Mixer::SampleRate)))) {
    reset();
}

void MasterBus::reset() {
    dcX_ = dcY_ = 0;
    delay_.fill(0.0f);
    need_.fill(1.0f);
    env_.fill(1.0f);
    envSum_ = LookAhead;
    envelope_ = 1;
    at_ = 0;
    sinceResum_ = 0;
    limited_ = 0;
}

// For each sample: remove DC, note the gain it needs to stay under the
// ceiling, and output the sample from LookAhead ago at the average of the last
// LookAhead envelope values. The envelope never exceeds the smallest gain any
// sample in the look-ahead window needs, so the average applied to a sample is
// at most the gain that sample needs: peaks are met with the gain already
// down, with no overshoot and no hard edge.
void MasterBus::process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        const float x = samples[i];
        const float y = x - dcX_ + dcR_ * dcY_;
        dcX_ = x;
        dcY_ = std::abs(y) < 1e-20f ? 0.0f : y;  // no denormals in silence

        const float out = delay_[at_] * static_cast<float>(envSum_ / LookAhead);
        samples[i] = std::clamp(out, -Ceiling, Ceiling);  // never reached; rounding guard

        const float a = std::abs(y);
        delay_[at_] = y;
        const float need = a > Ceiling ? Ceiling / a : 1.0f;
        limited_ += int(need < 1) - int(need_[at_] < 1);
        need_[at_] = need;
        float held = 1;
        if (limited_ > 0)  // most of the time nothing in the window needs the gain down
            for (float n : need_) held = std::min(held, n);
        envelope_ = std::min(held, envelope_ + (1 - envelope_) * release_);
        envSum_ += envelope_ - env_[at_];
        env_[at_] = envelope_;
        if (++at_ == LookAhead) at_ = 0;
        if (++sinceResum_ == 1 << 14) {  // keep the running sum from drifting
            sinceResum_ = 0;
            envSum_ = 0;
            for (float e : env_) envSum_ += e;
        }
    }
}

// ---------------------------------------------------------------------------
// Voices

// Adds one voice into mono[0..frames), reading the clip at `pitch` samples per
// frame and blending neighbouring samples. Returns true when the voice is done:
// a one-shot played to its end, or a tail faded to silence.
bool Mixer::mixVoice(Voice& v, float* mono, int frames) {
    const std::vector<float>& s = v.clip->samples();
    const double n = static_cast<double>(s.size());
    const float clipGain = v.clip->gain();
    for (int i = 0; i < frames; ++i) {
        if (v.stopping()) {
            v.fade -= FadeOutStep;
            if (v.fade <= 0) return true;
        } else if (v.fade < 1) {
            v.fade = std::min(1.0f, v.fade + FadeInStep);
        }
        v.gain = glide(v.gain, v.volume);
        const size_t at = static_cast<size_t>(v.pos);
        const float frac = static_cast<float>(v.pos - static_cast<double>(at));
        const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        mono[i] += v.gain * v.fade * clipGain * (s[at] + (next - s[at]) * frac);
        v.pos += v.pitch;
        if (v.pos >= n) {
            if (!v.loop) return true;
            v.pos = std::fmod(v.pos, n);
        }
    }
    return false;
}

// What mixVoice does to the voice's state, without the samples.
bool Mixer::advanceVoice(Voice& v, int frames) {
    const float k = static_cast<float>(frames);
    if (v.stopping()) {
        v.fade -= k * FadeOutStep;
        if (v.fade <= 0) return true;
    } else {
        v.fade = std::min(1.0f, v.fade + k * FadeInStep);
    }
    v.gain = v.volume;
    const double n = static_cast<double>(v.clip->frames());
    v.pos += static_cast<double>(v.pitch) * frames;
    if (v.pos >= n) {
        if (!v.loop) return true;
        v.pos = std::fmod(v.pos, n);
    }
    return false;
}

void Mixer::retire(std::size_t index) {
    Voice& v = voices_[index];
    if (v.fade <= 0) {  // never sounded: nothing to fade
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    v.id = 0;
    const auto tails = std::count_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.stopping(); });
    if (static_cast<std::size_t>(tails) > MaxTails)
        voices_.erase(std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return x.stopping(); }));
}

VoiceId Mixer::play(const SoundClip* clip, float volume, float pitch, bool loop) {
    if (!clip || clip->frames() == 0) return 0;

    // The clip's own cap: the oldest copy gives way.
    const int cap = clip->maxCopies() > 0 ? clip->maxCopies() : DefaultMaxCopies;
    int copies = 0;
    for (const Voice& v : voices_) copies += !v.stopping() && v.clip == clip;
    for (std::size_t i = 0; copies >= cap && i < voices_.size();) {
        if (!voices_[i].stopping() && voices_[i].clip == clip) {
            retire(i);
            --copies;
            i = 0;  // retire may erase; start over (the list is short)
        } else {
            ++i;
        }
    }
    // The overall cap: the oldest one-shot gives way, so the music keeps playing.
    if (static_cast<std::size_t>(activeVoices()) >= MaxVoices) {
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping() && !v.loop; });
        if (oldest == voices_.end())
            oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping(); });
        retire(static_cast<std::size_t>(oldest - voices_.begin()));
    }

    const VoiceId id = next_++;
    if (next_ == 0) next_ = 1;  // 0 means "no voice"
    const float vol = safeVolume(volume);
    // A long clip not yet rendered is made between frames; its voice waits.
    const bool waiting = clip->isLong() && !clip->rendered();
    if (waiting) clip->markWanted();
    voices_.push_back({id, clip, 0.0, vol, safePitch(pitch), vol, 0.0f, loop, waiting});
    changes_.push_back({Change::Play, id, clip, volume, pitch, loop});
    return id;
}

void Mixer::stop(VoiceId v) {
    if (v == 0) return;
    for (std::size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == v) {
            changes_.push_back({Change::Stop, v, nullptr, 0, 0, false});
            return retire(i);
        }
}

bool Mixer::playing(VoiceId v) const {
    return v != 0 && std::any_of(voices_.begin(), voices_.end(), [v](const Voice& voice) { return voice.id == v; });
}

// The sound sources set their volume and pitch every frame: only a value that
// differs is a change.
void Mixer::setVolume(VoiceId v, float volume) {
    if (v == 0) return;
    const float to = safeVolume(volume);
    for (Voice& voice : voices_)
        if (voice.id == v && voice.volume != to) {
            voice.volume = to;
            changes_.push_back({Change::Volume, v, nullptr, to, 0, false});
        }
}

void Mixer::setPitch(VoiceId v, float pitch) {
    if (v == 0) return;
    const float to = safePitch(pitch);
    for (Voice& voice : voices_)
        if (voice.id == v && voice.pitch != to) {
            voice.pitch = to;
            changes_.push_back({Change::Pitch, v, nullptr, 0, to, false});
        }
}

float Mixer::pitch(VoiceId v) const {
    if (v == 0) return 0;
    for (const Voice& voice : voices_)
        if (voice.id == v) return voice.pitch;
    return 0;
}

void Mixer::setMasterVolume(float v) {
    const float to = safeVolume(v);
    if (to == master_) return;
    master_ = to;
    changes_.push_back({Change::Master, 0, nullptr, to, 0, false});
}

void Mixer::setPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    changes_.push_back({Change::Pause, 0, nullptr, 0, 0, p});
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.stopping(); }));
}

void Mixer::stopAll() {
    if (activeVoices() == 0) return;
    changes_.push_back({Change::StopAll, 0, nullptr, 0, 0, false});
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (!voices_[i].stopping()) retire(i);
}

void Mixer::takeChanges(std::vector<Change>& into) {
    into.swap(changes_);
    changes_.clear();
}

// Replays a change on this mixer. A play is given the same voice as on the
// game's mixer: both hand out ids from the same count.
void Mixer::apply(const Change& c) {
    switch (c.kind) {
        case Change::Play:
            play(c.clip, c.value, c.pitch, c.flag);
            break;
        case Change::Stop:
            stop(c.voice);
            break;
        case Change::Volume:
            setVolume(c.voice, c.value);
            break;
        case Change::Pitch:
            setPitch(c.voice, c.pitch);
            break;
        case Change::Master:
            setMasterVolume(c.value);
            break;
        case Change::Pause:
            setPaused(c.flag);
            break;
        case Change::StopAll:
            stopAll();
            break;
    }
}

bool Mixer::releaseReady() {
    bool any = false;
    for (Voice& v : voices_)
        if (v.waiting && v.clip->rendered()) v.waiting = false, any = true;
    return any;
}

// ---------------------------------------------------------------------------
// Mixing

// Frames the voices still run while paused: the rest of the pause fade.
int Mixer::pauseFramesLeft() const { return static_cast<int>(std::ceil(pauseGain_ * FadeOutFrames - 1e-3f)); }

void Mixer::mixVoices(float* mono, int frames) {
    std::fill(mono, mono + frames, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->waiting) {  // silent at its start until its clip is ready
            ++it;
            continue;
        }
        if (mixVoice(*it, mono, frames))
            it = voices_.erase(it);
        else
            ++it;
    }
}

void Mixer::mix(float* out, int frames) {
    releaseReady();
    changes_.clear();
    render(out, frames);
}

// Renders in pieces of at most RenderPiece frames (the state carries from sample to
// sample, so the pieces do not change a sample).
void Mixer::render(float* out, int frames) {
    constexpr std::ptrdiff_t PieceSamples = std::ptrdiff_t{2} * RenderPiece;
    for (; frames > RenderPiece; frames -= RenderPiece, out += PieceSamples) renderPiece(out, RenderPiece);
    if (frames > 0) renderPiece(out, frames);
}

void Mixer::renderPiece(float* out, int frames) {
    std::array<float, RenderPiece> buffer;
    float* mono = buffer.data();

    // While paused the voices run only to the end of the fade, then hold.
    const int running = paused_ ? std::min(frames, pauseFramesLeft()) : frames;
    mixVoices(mono, running);
    std::fill(mono + running, mono + frames, 0.0f);
    const float pauseTarget = paused_ ? 0.0f : 1.0f;
    for (int i = 0; i < running; ++i) {
        masterNow_ = glide(masterNow_, master_);
        if (pauseGain_ != pauseTarget)
            pauseGain_ = paused_ ? std::max(0.0f, pauseGain_ - FadeOutStep) : std::min(1.0f, pauseGain_ + FadeOutStep);
        mono[i] *= masterNow_ * pauseGain_;
    }
    if (paused_ && running < frames) pauseGain_ = 0;

    if (useBus_) bus_.process(mono, frames);
    for (std::ptrdiff_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = mono[i];
}

void Mixer::advance(int frames) {
    changes_.clear();
    if (frames <= 0) return;
    int running = frames;
    if (paused_) {
        running = std::min(frames, pauseFramesLeft());
        pauseGain_ = std::max(0.0f, pauseGain_ - static_cast<float>(running) * FadeOutStep);
        if (running < frames) pauseGain_ = 0;
    } else {
        pauseGain_ = std::min(1.0f, pauseGain_ + static_cast<float>(frames) * FadeOutStep);
    }
    masterNow_ = master_;
    if (running <= 0) return;
    std::erase_if(voices_, [running](Voice& v) { return advanceVoice(v, running); });
}

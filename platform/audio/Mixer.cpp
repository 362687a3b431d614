// The mixer: mono clips played as voices with volume and pitch, summed into a
// stereo buffer.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/audio/Audio.h"

namespace {

constexpr float MinPitch = 1.0f / 16, MaxPitch = 16;

float safeVolume(float v) { return v > 0 ? v : 0; }  // also turns NaN into 0
float safePitch(float p) { return p > MinPitch ? std::min(p, MaxPitch) : MinPitch; }

// Linear up to the knee, then bends smoothly towards ±1: loud moments with
// many voices are squashed instead of wrapping or clicking.
float softClamp(float x) {
    constexpr float knee = 0.8f;
    const float a = std::abs(x);
    if (a <= knee) return x;
    return std::copysign(knee + (1 - knee) * std::tanh((a - knee) / (1 - knee)), x);
}

}  // namespace

// Adds one voice into the left channels of `out`, reading the clip at
// `pitch` samples per frame and blending neighbouring samples. Returns true
// when a one-shot voice has played to its end.
bool Mixer::mixVoice(Voice& v, float* out, int frames) {
    const std::vector<float>& s = v.clip->samples;
    const double n = static_cast<double>(s.size());
    for (std::ptrdiff_t i = 0; i < frames; ++i) {
        const size_t at = static_cast<size_t>(v.pos);
        const float frac = static_cast<float>(v.pos - static_cast<double>(at));
        const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
        out[2 * i] += v.volume * (s[at] + (next - s[at]) * frac);
        v.pos += v.pitch;
        if (v.pos >= n) {
            if (!v.loop) return true;
            v.pos = std::fmod(v.pos, n);
        }
    }
    return false;
}

VoiceId Mixer::play(const SoundClip* clip, float volume, float pitch, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    if (voices_.size() >= MaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        voices_.erase(oldest == voices_.end() ? voices_.begin() : oldest);
    }
    const VoiceId id = next_++;
    if (next_ == 0) next_ = 1;  // 0 means "no voice"
    voices_.push_back({id, clip, 0.0, safeVolume(volume), safePitch(pitch), loop});
    return id;
}

void Mixer::stop(VoiceId v) {
    std::erase_if(voices_, [v](const Voice& voice) { return voice.id == v; });
}

bool Mixer::playing(VoiceId v) const {
    return std::any_of(voices_.begin(), voices_.end(), [v](const Voice& voice) { return voice.id == v; });
}

void Mixer::setVolume(VoiceId v, float volume) {
    for (Voice& voice : voices_)
        if (voice.id == v) voice.volume = safeVolume(volume);
}

void Mixer::setPitch(VoiceId v, float pitch) {
    for (Voice& voice : voices_)
        if (voice.id == v) voice.pitch = safePitch(pitch);
}

float Mixer::pitch(VoiceId v) const {
    for (const Voice& voice : voices_)
        if (voice.id == v) return voice.pitch;
    return 0;
}

int Mixer::activeVoices() const { return static_cast<int>(voices_.size()); }

void Mixer::stopAll() { voices_.clear(); }

void Mixer::advance(int frames) {
    if (frames <= 0 || paused_) return;
    const double span = frames;
    std::erase_if(voices_, [span](Voice& v) {
        const double n = static_cast<double>(v.clip->samples.size());
        v.pos += v.pitch * span;
        if (v.pos < n) return false;
        if (!v.loop) return true;
        v.pos = std::fmod(v.pos, n);
        return false;
    });
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    if (paused_) return;

    // Sum the voices into the left channels, then copy to the right.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (mixVoice(*it, out, frames))
            it = voices_.erase(it);
        else
            ++it;
    }

    for (std::ptrdiff_t i = 0; i < frames; ++i) {
        const float s = softClamp(out[2 * i] * master_);
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
}

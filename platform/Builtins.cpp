#include "platform/Builtins.h"

#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/Animator.h"
#include "platform/Particles.h"
#include "platform/RewardedVideo.h"
#include "platform/SoundSource.h"
#include "platform/World.h"
#include "platform/audio/SoundBank.h"

// ---- sound source

void SoundSource::onCreated() {
    if (playOnCreate) play();
}

// The play is counted before the mixer and bank are looked up, so timesPlayed_ rises even where no
// sound can be made.
void SoundSource::play() {
    ++timesPlayed_;
    Mixer* m = world().mixer();
    const SoundBank* bank = world().soundBank();
    if (!m || !bank) return;
    // A source holds one voice at a time: playing again cuts off the earlier sound, whose handle
    // would otherwise be overwritten and could no longer be stopped.
    if (voice_) m->stop(voice_);
    voice_ = m->play(bank->get(clip), volume, pitch, loop);
}

void SoundSource::stop() {
    if (Mixer* m = world().mixer(); m && voice_) m->stop(voice_);
    // Zero means "no voice"; the other methods test for it before they talk to the mixer.
    voice_ = 0;
}

bool SoundSource::playing() const {
    Mixer* m = World::current().mixer();
    return m && voice_ && m->playing(voice_);
}

void SoundSource::setPitch(float p) {
    pitch = p;
    if (Mixer* m = world().mixer(); m && voice_) m->setPitch(voice_, pitch);
}

// Volume and pitch are sent every frame, so code that merely writes the fields is heard from the
// next update on.
void SoundSource::update() {
    if (Mixer* m = world().mixer(); m && voice_) {
        m->setVolume(voice_, volume);
        m->setPitch(voice_, pitch);
    }
}

// A looping voice would otherwise play on after its source is gone.
void SoundSource::onRemoved() { stop(); }

// ---- particles

void Particles::onCreated() {
    // The seed depends on the object's id alone, so the same id gives the same sequence in every
    // run; the multiplication spreads neighbouring ids apart.
    rng_.seed(static_cast<unsigned>(object().id() * 2654435761u + 1));
    emit(burst);
}

// The generator yields 1 to 2147483646. Less 1 and shifted right by 7, that is at most 16777215,
// which a float holds exactly, so the scaled result stays below 1.
void Particles::emit(int n) {
    // Our own mapping of the generator's words to [0, 1) (the standard
    // distributions differ between libraries): the top 24 of its 31 bits.
    auto unit = [](std::minstd_rand& g) { return static_cast<float>((g() - 1) >> 7) * (1.0f / (1u << 24)); };
    Vec3 origin = object().position();
    for (int i = 0; i < n; ++i) {
        float a = unit(rng_) * 2 * std::numbers::pi_v<float>;
        float sp = speedMin + (speedMax - speedMin) * unit(rng_);
        // Between 0.7 and 1.3 times the lifetime: a lifetime of 2 gives 1.4 to 2.6 seconds, so a
        // burst does not vanish all at once.
        float life = lifetime * (0.7f + 0.6f * unit(rng_));
        // Values inside braces are evaluated left to right, which fixes the order of the last two
        // draws: starting angle, then spin. Another order or number of draws changes how every
        // later particle looks.
        live_.push_back({origin,
                         {std::cos(a) * sp, std::sin(a) * sp, 0},
                         0,
                         life,
                         unit(rng_) * 360,
                         spin * (unit(rng_) - 0.5f) * 2});
    }
}

void Particles::update() {
    float dt = static_cast<float>(world().deltaTime());
    for (auto& p : live_) {
        p.age += dt;
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Removal comes before emission, so new particles are neither aged nor moved until the next
    // update.
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.life; });
    // Nothing is owed while the object is hidden, so it does not release a saved-up burst when
    // shown again. Particles already live keep moving.
    if (rate > 0 && object().shown()) {
        // The fraction is carried over: at rate 6 and a frame of 0.25 s, 1.5 is owed, one particle
        // is emitted and 0.5 stays; the next frame owes 2 and emits two.
        owed_ += rate * dt;
        int n = static_cast<int>(owed_);
        owed_ -= n;
        emit(n);
    }
}

// ---- animation clips

namespace {
// Value of a key track at time t, for keys in rising time order. Without keys there is no value,
// and the caller leaves that property alone; before the first key and after the last, the nearest
// key's value holds. With keys (0, 1) and (2, 5), t = 0.5 gives u = 0.25 and the value 2.
template <class K, class V, class Lerp>
std::optional<V> sample(const std::vector<K>& keys, float t, V K::*val, Lerp lerpFn) {
    if (keys.empty()) return std::nullopt;
    if (t <= keys.front().t) return keys.front().*val;
    // Two keys at the same time make a jump: at that moment the earlier value is returned, just
    // after it blending starts from the later one.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            float span = keys[i].t - keys[i - 1].t;
            float u = span > 0 ? (t - keys[i - 1].t) / span : 1;
            return lerpFn(keys[i - 1].*val, keys[i].*val, u);
        }
    return keys.back().*val;
}
Color lerpColor(Color a, Color b, float u) {
    return {a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
}
float lerpF(float a, float b, float u) { return a + (b - a) * u; }
}  // namespace

void Animator::onCreated() {
    basePosition_ = object().localPosition;
    if (!play.empty()) start(play);
}

// An unknown name changes nothing, and a running clip goes on. The base position is taken anew, so
// position keys are offsets from where the object stands now: a clip that moved it from x = 10 to
// 13 is followed by one counting from 13.
void Animator::start(const std::string& clip) {
    if (!clips.count(clip)) return;
    current_ = clip;
    t_ = 0;
    basePosition_ = object().localPosition;
    // The first pose is set at once rather than at the next update; no time has passed, so no spin
    // is added.
    apply();
}

void Animator::update() {
    if (!enabled || current_.empty()) return;
    const AnimationClip& c = clips.at(current_);
    // An unscaled clip runs on the real clock: the frame's own length, also
    // while the game-time scale is 0.
    const gameclock::Ticks dt = c.unscaled ? world().realDeltaTicks() : world().deltaTicks();
    const gameclock::Ticks before = t_;
    t_ += dt;
    // A copy, because an event below may change current_.
    std::string clipName = current_;
    // Events whose moment falls within this frame.
    for (const auto& e : c.events) {
        const gameclock::Ticks at = gameclock::fromSeconds(e.t);
        // Open at the start and closed at the end: a moment on the border of two frames belongs to
        // the earlier one and is not run again in the next.
        if (at > before && at <= t_) {
            world().invoke(&object(), e.op);
            // This also catches stop(), which empties the name; going on to apply() would make
            // clips.at() throw.
            if (current_ != clipName) return;  // the event started another clip
        }
    }
    const gameclock::Ticks duration = gameclock::fromSeconds(c.duration);
    if (t_ >= duration) {
        if (c.loop && duration > 0) {
            // The overshoot is kept, so a loop does not drift: with a duration of 100 ticks, 107
            // becomes 7. The test for a positive duration prevents a division by zero.
            t_ %= duration;
        } else {
            // Held at the exact end, so the last pose does not depend on the frame length. The
            // following clip starts from that pose at time 0, in this same frame.
            t_ = duration;
            apply(gameclock::toSeconds(dt));
            current_.clear();
            if (!c.next.empty()) start(c.next);
            return;
        }
    }
    apply(gameclock::toSeconds(dt));
}

// Needs current_ to name an existing clip. Scale, colour, alpha and fill are set outright and
// position relative to the base, all from t_; spin adds to the rotation and so needs the time
// passed.
void Animator::apply(double spinSeconds) {
    const AnimationClip& c = clips.at(current_);
    GameObject& o = object();
    const float t = static_cast<float>(gameclock::toSeconds(t_));
    if (auto s = sample(c.scale, t, &AnimationClip::Key3::v, lerp)) o.localScale = *s;
    if (auto p = sample(c.position, t, &AnimationClip::Key3::v, lerp)) o.localPosition = basePosition_ + *p;
    if (auto col = sample(c.color, t, &AnimationClip::KeyColor::c, lerpColor)) {
        if (o.sprite) o.sprite->color = *col;
        if (o.label) o.label->color = *col;
    }
    // Must come after the colour keys, which also write alpha: where a clip has both, the alpha
    // track wins.
    if (auto a = sample(c.alpha, t, &AnimationClip::KeyF::v, lerpF)) {
        if (o.sprite) o.sprite->color.a = *a;
        if (o.label) o.label->color.a = *a;
    }
    if (auto f = sample(c.fill, t, &AnimationClip::KeyF::v, lerpF))
        if (o.sprite) o.sprite->fillAmount = *f;
    if (c.spin != 0) o.localRotation += c.spin * static_cast<float>(spinSeconds);
}

// Stops at the first error and returns its message; clips read before it stay in the animator.
std::string parseClips(Animator& a, const nlohmann::json& v) {
    if (!v.is_object()) return "expected an object of clips";
    for (auto& [name, spec] : v.items()) {
        AnimationClip c;
        if (!spec.is_object()) return "clip \"" + name + "\": expected an object";
        for (auto& item : spec.items()) {
            const std::string key = item.key();
            const nlohmann::json& val = item.value();  // a plain reference: lambdas below capture it
            std::string where = "clip \"" + name + "\" key \"" + key + "\": ";
            auto numbers = [](const nlohmann::json& k, size_t n) {
                if (!k.is_array() || k.size() != n) return false;
                for (auto& e : k)
                    if (!e.is_number()) return false;
                return true;
            };
            // The key readers return their message instead of leaving parseClips, so the caller
            // passes it on through err.
            auto keys3 = [&](std::vector<AnimationClip::Key3>& out) -> std::string {
                if (!val.is_array()) return where + "expected [[t, x, y, z], ...]";
                for (auto& k : val) {
                    if (!numbers(k, 4)) return where + "expected [t, x, y, z], got " + k.dump();
                    out.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
                }
                return {};
            };
            auto keysF = [&](std::vector<AnimationClip::KeyF>& out) -> std::string {
                if (!val.is_array()) return where + "expected [[t, value], ...]";
                for (auto& k : val) {
                    if (!numbers(k, 2)) return where + "expected [t, value], got " + k.dump();
                    out.push_back({k[0].get<float>(), k[1].get<float>()});
                }
                return {};
            };
            std::string err;
            // A known key with a value of the wrong type matches none of these branches and ends
            // in the last one: "loop": 1 is reported, not converted.
            if (key == "duration" && val.is_number())
                c.duration = val.get<float>();
            else if (key == "loop" && val.is_boolean())
                c.loop = val.get<bool>();
            else if (key == "unscaled" && val.is_boolean())
                c.unscaled = val.get<bool>();
            else if (key == "next" && val.is_string())
                c.next = val.get<std::string>();
            else if (key == "spin" && val.is_number())
                c.spin = val.get<float>();
            else if (key == "scale")
                err = keys3(c.scale);
            else if (key == "position")
                err = keys3(c.position);
            else if (key == "fill")
                err = keysF(c.fill);
            else if (key == "alpha")
                err = keysF(c.alpha);
            else if (key == "color") {
                if (!val.is_array()) return where + "expected [[t, r, g, b, a], ...]";
                for (auto& k : val) {
                    if (!numbers(k, 5)) return where + "expected [t, r, g, b, a] (0..255), got " + k.dump();
                    c.color.push_back({k[0].get<float>(), Color::bytes(k[1].get<int>(), k[2].get<int>(),
                                                                       k[3].get<int>(), k[4].get<int>())});
                }
            } else if (key == "events") {
                if (!val.is_array()) return where + "expected [[t, \"Operation\"], ...]";
                for (auto& k : val) {
                    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_string())
                        return where + "expected [t, \"Operation\"], got " + k.dump();
                    c.events.push_back({k[0].get<float>(), k[1].get<std::string>()});
                }
            } else {
                return where + "unknown key or wrong type";
            }
            if (!err.empty()) return err;
        }
        // Stored only once all its keys were read; a clip of the same name is replaced.
        a.clips[name] = std::move(c);
    }
    // Checked after all clips are read, so "next" may name a clip that comes later, or the clip
    // itself.
    for (auto& [name, c] : a.clips)
        if (!c.next.empty() && !a.clips.count(c.next))
            return "clip \"" + name + "\" key \"next\": no clip \"" + c.next + "\"";
    return {};
}

// ---- timed remover

namespace {
class DestroyAfter : public ComponentOf<DestroyAfter> {
public:
    // Handed over once, in onCreated, so it has to be set before then.
    float seconds = 1;
    void onCreated() override { world().destroy(&object(), seconds); }
};

// Turns at a constant speed (spinning pickups, rings).
class Spin : public ComponentOf<Spin> {
public:
    float degreesPerSecond = 90;
    void update() override { object().localRotation += degreesPerSecond * static_cast<float>(world().deltaTime()); }
};

// [r, g, b, a] with channels from 0 to 255.
std::string parseColor(Color& out, const nlohmann::json& v) {
    if (!v.is_array() || v.size() != 4) return "expected [r, g, b, a] (0..255), got " + v.dump();
    for (auto& e : v)
        if (!e.is_number() || e.get<float>() < 0 || e.get<float>() > 255)
            return "expected [r, g, b, a] (0..255), got " + v.dump();
    // Reached only when all four channels passed, so a failure leaves `out` as it was. Fractions
    // are cut off: 127.9 becomes 127.
    out = Color::bytes(v[0].get<int>(), v[1].get<int>(), v[2].get<int>(), v[3].get<int>());
    return {};
}

}  // namespace

// The strings are the names that data uses, so renaming one breaks the data that mentions it; a
// member left out here cannot be set by name.
void registerPlatformComponents() {
    auto& r = ComponentRegistry::instance();
    // SoundSource is added first and stands for the whole set: a second call finds it and adds
    // nothing twice.
    if (r.find("SoundSource")) return;
    r.add<SoundSource>("SoundSource")
        .field("clip", &SoundSource::clip, "sound")
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch)
        .field("loop", &SoundSource::loop)
        .field("playOnCreate", &SoundSource::playOnCreate)
        .op<&SoundSource::play>("Play")
        .op<&SoundSource::stop>("Stop");
    r.add<Particles>("Particles")
        .field("picture", &Particles::picture, "picture")
        .field("burst", &Particles::burst)
        .field("rate", &Particles::rate)
        .field("lifetime", &Particles::lifetime)
        .field("speedMin", &Particles::speedMin)
        .field("speedMax", &Particles::speedMax)
        .field("sizeStart", &Particles::sizeStart)
        .field("sizeEnd", &Particles::sizeEnd)
        .custom("colorStart", [](Particles& p, const nlohmann::json& v) { return parseColor(p.colorStart, v); })
        .custom("colorEnd", [](Particles& p, const nlohmann::json& v) { return parseColor(p.colorEnd, v); })
        .field("gravity", &Particles::gravity)
        .field("spin", &Particles::spin);
    r.add<Animator>("Animator").custom("clips", parseClips).field("play", &Animator::play);
    r.add<DestroyAfter>("DestroyAfter").field("seconds", &DestroyAfter::seconds);
    r.add<Spin>("Spin").field("degreesPerSecond", &Spin::degreesPerSecond);
    r.add<VideoCard>("VideoCard").op<&VideoCard::Skip>("Skip");
}

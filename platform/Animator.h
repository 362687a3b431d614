#pragma once
// Named animation clips: keyed scale, position offset, colour, fill and spin
// over time, with operations run at chosen moments. The clip named in `play`
// starts when the object is created.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameClock.h"

struct AnimationClip {
    struct Key3 {
        float t;
        Vec3 v;
    };
    struct KeyColor {
        float t;
        Color c;
    };
    struct KeyF {
        float t;
        float v;
    };
    struct Event {
        float t;
        std::string op;
    };
    float duration = 1;
    bool loop = false;
    bool unscaled = false;  // runs on the real clock (menus shown while the game is paused)
    std::string next;       // the clip that follows when this one ends, from where it left the object
    std::vector<Key3> scale, position;
    std::vector<KeyColor> color;
    std::vector<KeyF> fill, alpha;
    float spin = 0;  // degrees per second
    std::vector<Event> events;
};

class Animator : public ComponentOf<Animator> {
public:
    std::map<std::string, AnimationClip> clips;
    std::string play;     // clip started when created
    bool enabled = true;  // switched off, the clip holds where it is; switched on, it goes on from there

    void onCreated() override;
    void update() override;
    void start(const std::string& clip);
    void stop() { current_.clear(); }
    const std::string& playing() const { return current_; }

private:
    std::string current_;
    // Time into the clip in whole ticks of the clock it runs on, so a moment of
    // the clip is reached in the same frame however the frames add up.
    gameclock::Ticks t_ = 0;
    Vec3 basePosition_;
    void apply(double spinSeconds = 0);
};

std::string parseClips(Animator& a, const nlohmann::json& v);

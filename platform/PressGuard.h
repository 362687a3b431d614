#pragma once
// Keeps a fast second tap from falling through to a control that has only just
// come into view. A control (GameObject::isControl) takes a press only once its
// touch area has been touchable for 0.3 s of real frame time and
// no other touch area above it at the press point went away within that time:
// a confirm that closes its panel on the first tap leaves the control under it
// deaf to the taps that follow. Other touch areas (planets) take presses at once.
//
// Touchable means active, shown, a touch area of non-zero size, touches switched
// on, and on the screen (a title page moved off it has gone away). The guard
// notes every touch area at the end of each frame and before each press, on the
// real clock (the frames' own time, which also runs while the game-time scale
// is 0), so it depends on frame times only and a replay refuses the same presses.
#include <vector>

#include "platform/GameClock.h"
#include "platform/GameObject.h"
#include "platform/Trigger.h"

class PressGuard {
public:
    static constexpr gameclock::Ticks Ticks = 3 * gameclock::PerSecond / 10;  // 0.3 s, 18 frames at 60 fps

    // Looks at the touch areas of `objects` (in creation order, as the world keeps
    // them) at real time `now`; `screen` is the camera's view in world units.
    void note(const std::vector<GameObject*>& objects, gameclock::Ticks now, const Box& screen);
    // Whether a press at world point `at` that hit `hit` is turned away at `now`
    // (as of the last note). Only controls are ever turned away.
    bool refuses(const GameObject& hit, Vec3 at, gameclock::Ticks now) const;
    // A new scene: nothing of the old one covers or uncovers anything.
    void clear();

private:
    struct Seen {
        ObjectId id;
        gameclock::Ticks since;  // real time it was first noted touchable
        WorldShape area;         // where it was at the last note
        float z;
    };
    struct Gone {
        ObjectId id;
        gameclock::Ticks at;
        WorldShape area;  // where it last was
        float z;
    };
    static bool touchable(const GameObject& o, const Box& screen, WorldShape& area);

    std::vector<Seen> seen_, next_;  // by id, which is creation order
    std::vector<Gone> gone_;
};

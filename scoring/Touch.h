#pragma once
// The floating power button: a short tap opens the power-up menu; a longer
// hold drags it, and on release it settles against the nearest screen edge.
#include "platform/Component.h"
#include "platform/World.h"

class Touch : public ComponentOf<Touch> {
public:
    // Shared by every Touch of the world, held by the world (World::state).
    struct Shared {
        Vec3 to{};       // where the button glides
        Vec3 Powerto{};  // local position of a newly opened menu
        template <class Name>
        static void scriptNames(Name name) {
            name("Touch.to", &Shared::to);
            name("Touch.Powerto", &Shared::Powerto);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    Vec3 offset;
    double starttime = 0;

    static constexpr float GlideSpeed = 15;     // units per second of game time
    static constexpr double TapSeconds = 0.15;  // a release sooner than this is a tap

    void onCreated() override;
    void update() override;
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    bool makesControl() const override { return true; }

    // Where a button released at `p` settles.
    static Vec3 edgeTarget(Vec3 p);
    static Vec3 rightHandEdgeTarget(Vec3 p);
    // The menu's height for a button at height y.
    static float menuHeight(float y);

private:
    void openMenu();
    static bool lessonBombAhead();
};

// The coin of a gold break flies to the coin counter.
class CoinLerp : public ComponentOf<CoinLerp> {
public:
    // Shared by every CoinLerp of the world, held by the world (World::state).
    struct Shared {
        Vec3 Cointo{};
        template <class Name>
        static void scriptNames(Name name) {
            name("CoinLerp.Cointo", &Shared::Cointo);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    void onCreated() override;
    void update() override;
};

// Keeps a sound source's pitch equal to the game-time scale (1 while paused),
// from its first sample: a sound made in slow time plays low at once.
class pitch : public ComponentOf<pitch> {
public:
    // The sound object tuned. In a sound template it names the template itself,
    // and each copy then tunes its own source.
    ObjectRef hmm;
    void onCreated() override;
    void update() override;

private:
    void follow();
};

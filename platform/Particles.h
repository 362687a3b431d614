#pragma once
// Particle bursts and emitters. Particles live in world space and use their
// own random numbers, so effects never disturb the game's draws.
#include <random>
#include <vector>

#include "platform/Component.h"

class Particles : public ComponentOf<Particles> {
public:
    std::string picture = "Particle";
    int burst = 12;  // particles made at creation
    float rate = 0;  // particles per second while active
    float lifetime = 0.8f;
    float speedMin = 1, speedMax = 3;
    float sizeStart = 0.25f, sizeEnd = 0;
    Color colorStart{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
    float gravity = 0;
    float spin = 0;  // degrees per second

    struct Particle {
        Vec3 pos, vel;
        float age, life, angle, spin;
    };
    const std::vector<Particle>& particles() const { return live_; }

    void onCreated() override;
    void update() override;
    void emit(int n);

private:
    std::vector<Particle> live_;
    std::minstd_rand rng_{12345};
    float owed_ = 0;
};

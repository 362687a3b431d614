#pragma once
// The two movers of the items page's purchase animation: a coin and the item
// bought, each gliding in a straight line to a fixed point at 30 units per
// second of game time and stopping there. Their templates remove them.
#include "platform/Component.h"

class BuyCoinLerp : public ComponentOf<BuyCoinLerp> {
public:
    static Vec3 Cointo;    // where the coin flies
    static Vec3 Coinfrom;  // kept for data compatibility; nothing reads it
    static void resetProgramStart();
    void onCreated() override;
    void update() override;
};

class BuyItemLerp : public ComponentOf<BuyItemLerp> {
public:
    static Vec3 Cointo;
    static Vec3 Coinfrom;
    static void resetProgramStart();
    void onCreated() override;
    void update() override;
};

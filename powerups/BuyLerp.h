#pragma once
// The two movers of the items page's purchase animation: a coin and the item
// bought, each gliding in a straight line to a fixed point at 30 units per
// second of game time and stopping there. Their templates remove them.
#include "platform/ClassWide.h"
#include "platform/Component.h"

class BuyCoinLerp : public ComponentOf<BuyCoinLerp> {
public:
    static inline ClassWide<Vec3> Cointo{"BuyCoinLerp.Cointo"};  // where the coin flies
    static inline ClassWide<Vec3> Coinfrom;                      // kept for data compatibility; nothing reads it
    void onCreated() override;
    void update() override;
};

class BuyItemLerp : public ComponentOf<BuyItemLerp> {
public:
    static inline ClassWide<Vec3> Cointo{"BuyItemLerp.Cointo"};
    static inline ClassWide<Vec3> Coinfrom;
    void onCreated() override;
    void update() override;
};

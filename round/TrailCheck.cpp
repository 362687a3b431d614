#include "round/TrailCheck.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"

namespace {

struct TrailKind {
    const SavedKey& unlocked;
    const SavedKey& inUse;
    const ObjectName& useButton;
};

const TrailKind trails[] = {
    {keys::BronzeUnlocked, keys::BronzeUse, obj::BronzeUse},
    {keys::SilverUnlocked, keys::SilverUse, obj::SilverUse},
    {keys::GoldTrailUnlocked, keys::GoldTrailUse, obj::GoldUseTrail},
    {keys::RainbowUnlocked, keys::RainbowUse, obj::RainbowUse},
};

// Where the check button sits on the bronze and on the silver trail.
const Vec3 checkSpot[] = {{-1.7505f, 3.0714f, 0.07f}, {-1.7505f, 0.57f, 0.07f}};

}  // namespace

void TrailCheck::onCreated() { markTrailChoice(); }

void markTrailChoice() {
    bool anyUnlocked = false;
    for (const TrailKind& t : trails) {
        if (store::getInt(t.unlocked) != 1) continue;
        anyUnlocked = true;
        scene::show(t.useButton, {0.1830071f, 0.2216928f, 1});
    }
    // The gold and rainbow trails get their check button from the items page itself.
    for (int i = 0; i < 2; ++i) {
        if (store::getInt(trails[i].unlocked) != 1 || store::getInt(trails[i].inUse) != 1) continue;
        if (GameObject* check = scene::find(obj::TrailCheckBtn)) {
            check->localPosition = checkSpot[i];
            check->show({0.25621f, 0.3103699f, 1});
        }
    }
    store::setInt(keys::DefaultTrail, anyUnlocked ? 0 : 1);
}

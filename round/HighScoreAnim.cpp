/*
 * Compares the round's score with the stored best as the screen is made, and writes the "Best"
 * line from the store afterwards, so a new record already shows. The gold ship's doubling runs
 * later, scheduled by name, and changes the shared Appear::ThisRoundCoins.
 */
#include "round/HighScoreAnim.h"

#include <string>

#include "round/Appear.h"
#include "round/DataNames.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

void HighScoreAnim::onCreated() {
    Score = Appear::Score;
    if (store::getInt(keys::HiScore) < Score) {
        store::setInt(keys::HiScore, Score);
        if (Appear* a = object().get<Appear>()) a->schedule("Blast", 1);
    }
    scene::setText(BestTxt.get(), "Best: " + std::to_string(store::getInt(keys::HiScore)));
    if (store::getInt(keys::GoldShipUnlocked) == 1 && Appear::ThisRoundCoins > 0) schedule("GoldTrailExplode", 2.3);
}

void HighScoreAnim::GoldTrailExplode() {
    world().instantiate(tmpl::GoldExplode);
    // The gold ship counts the round's coins twice (the game-over screen has saved them).
    int doubled = 2 * store::getInt(keys::ThisRoundCoins);
    scene::setText(obj::GameOverCoins, std::to_string(doubled) + " coins");
    scene::setText(obj::GameOverCoinsDouble,
                   Appear::ThisRoundCoins > 50 ? "+ " + std::to_string(doubled) + " Coins" : "+ 50 Coins");
    // Doubled last, as the test above needs the single count: 60 gives "+ 120 Coins".
    Appear::ThisRoundCoins = 2 * Appear::ThisRoundCoins;
}

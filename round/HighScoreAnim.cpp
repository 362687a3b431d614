#include "round/HighScoreAnim.h"

#include <string>

#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/DoubleCoinsPayment.h"
#include "round/PauseAndScenes.h"

void HighScoreAnim::onCreated() {
    Score = roundState().Score;
    if (store::getInt(keys::HiScore) < Score) {
        store::setInt(keys::HiScore, Score);
        if (Appear* a = object().get<Appear>()) a->schedule<&PauseAndScenes::Blast>(1);
    }
    scene::setText(BestTxt.get(), "Best: " + std::to_string(store::getInt(keys::HiScore)));
    if (store::getInt(keys::GoldShipUnlocked) == 1 && roundState().ThisRoundCoins > 0)
        schedule<&HighScoreAnim::GoldTrailExplode>(2.3);
}

void HighScoreAnim::GoldTrailExplode() {
    world().instantiate(tmpl::GoldExplode);
    // The gold ship counts the round's coins twice (the game-over screen has saved them).
    const int saved = store::getInt(keys::ThisRoundCoins);
    const int doubled = counters::add(saved, saved);
    // A double-coins payment made before the bonus showed stays in the label.
    scene::setText(obj::GameOverCoins, std::to_string(counters::add(doubled, roundState().DoubleCoinsPaid)) + " coins");
    roundState().ThisRoundCoins = counters::add(roundState().ThisRoundCoins, roundState().ThisRoundCoins);
    // The offer, while it is still open, pays for the doubled coins.
    if (roundState().DoubleCoinsPaid == 0)
        scene::setText(obj::GameOverCoinsDouble, doubleCoinsOfferText(roundState().ThisRoundCoins));
}

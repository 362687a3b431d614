// The rewarded-video offers: a video buys an extra life on the continue offer
// and doubles the round's coins on the game-over screen. The round controller
// listens to the video service; the video buttons run PlayRewardedVideo on
// their own Appear copies.
#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/World.h"
#include "round/Appear.h"
#include "round/DoubleCoinsPayment.h"
#include "round/RoundEnd.h"
#include "round/VideoOffers.h"

namespace {

bool onGameOverScreen() { return scene::exists(tmpl::GameOverTxt.clone()); }

// The placement the round controller asks for (a button's copy carries the default).
const std::string& placementOf(const Appear& host) {
    if (host.roundController) return host.rewardedVideoAd;
    for (GameObject* o : world().objects())
        if (const Appear* a = o->get<Appear>(); a && a->roundController) return a->rewardedVideoAd;
    return host.rewardedVideoAd;
}

}  // namespace

void VideoOffers::InitilizeAdvertisement() {
    world().rewardedVideo().initialize(host_.isTargetPlayStore ? host_.playstoreID : host_.appstoreID, host_.isTestAd);
}

void Appear::onRemoved() {
    if (!roundController) return;
    RewardedVideoService& v = world().rewardedVideo();
    if (v.listener() == this) v.setListener(nullptr);
}

void VideoOffers::PlayRewardedVideo() {
    // A recorded "finished" could be typed by anyone: the daily round plays no video.
    if (roundState().DailyRun == 1) return;
    World& w = world();
    RewardedVideoService& v = w.rewardedVideo();
    const std::string& placement = placementOf(host_);
    if (!v.isReady(placement)) return;
    // A refused show (a video already showing) changes nothing: the video that
    // shows keeps what it held, and gives it back when it ends.
    if (!v.show(placement)) return;
    if (!onGameOverScreen()) {
        // The continue offer: the round and its countdown wait while the video plays.
        // What they were is kept, so that a video that is not watched to the end
        // gives the offer back instead of leaving the round frozen.
        roundState().VideoHoldsRound = 1;
        roundState().VideoHeldScale = w.timeScale();
        GameObject* pause = w.find(obj::Pausebtn);
        roundState().VideoHidPause = pause && pause->shown() ? 1 : 0;
        w.setTimeScale(0);
        scene::hide(obj::Pausebtn);
    }
}

void Appear::onVideoFinished(const std::string& placement, VideoResult result) {
    if (placement != rewardedVideoAd) return;
    const bool heldRound = roundState().VideoHoldsRound == 1;
    roundState().VideoHoldsRound = 0;
    if (result == VideoResult::Finished) {
        if (onGameOverScreen()) {
            VideoOffers(*this).DoubleCoinsAdPress();
        } else {
            VideoOffers(*this).ExtraLifePressAds();
            // The score labels of the clear before the video stand frozen while play
            // waits: they go, so that the continue button shows on a clean board.
            World& w = world();
            for (GameObject* label : w.findAll(tmpl::ComboText.clone())) w.destroy(label);
            // Play waits for the player: the continue button gives time and the pause button back.
            scene::show(obj::ContinueBtn, {1.1f, 1.1f, 0});
        }
        return;
    }
    // Skipped or failed: nothing is granted, and the continue offer goes on where it was.
    if (heldRound && !onGameOverScreen()) {
        world().setTimeScale(roundState().VideoHeldScale);
        if (roundState().VideoHidPause == 1) scene::show(obj::Pausebtn, {0.5186143f, 0.483871f, 1});
    }
}

void VideoOffers::ExtraLifePressAds() {
    roundState().AdsWatched += 1;
    RoundEnd(host_).grantExtraLife();
}

void VideoOffers::DoubleCoinsAdPress() {
    World& w = world();
    if (GameObject* outer = w.find(obj::DoubleCoinsOuterbtn); outer && outer->trigger)
        outer->trigger->touchable = false;
    // The round's coins are already in the total: adding them again doubles them,
    // with 50 more for a small round.
    const int roundCoins = roundState().ThisRoundCoins;
    const int paid = doubleCoinsPayment(roundCoins);
    roundState().TumboCoins = counters::add(store::getInt(keys::TumboCoins), paid);
    if (roundCoins <= 50) roundState().ThisRoundCoins = paid;
    store::setInt(keys::TumboCoins, roundState().TumboCoins);
    roundState().DoubleCoinsPaid = paid;
    roundState().DoubleCoinsCounter = 0;
    roundState().ThisRoundCoinsEnd = roundState().ThisRoundCoins;
    const int dx = w.random().range(-1, 1);
    if (const GameObject* t = w.findTemplate(tmpl::DoubleCoinAnims)) {
        Vec3 at = t->localPosition;
        at.x += static_cast<float>(dx);
        roundState().from = at;
        w.instantiate(tmpl::DoubleCoinAnims, at, t->localRotation);
    }
    // The screen confirms the payment: the box says what was added, and the
    // round's coins label shows the new total.
    scene::hide(obj::DoubleCoinsAdbtn);
    scene::setText(obj::DoubleCoinsTitle, "Coins doubled!");
    scene::setText(obj::GameOverCoinsDouble, "+ " + std::to_string(paid) + " Coins added");
    scene::setText(obj::GameOverCoins, std::to_string(counters::add(roundCoins, paid)) + "  Coins");
}

void registerVideoOps(TypeBuilder<Appear>& t) {
    t.op<&VideoOffers::InitilizeAdvertisement>("InitilizeAdvertisement")
        .op<&VideoOffers::PlayRewardedVideo>("PlayRewardedVideo")
        .op<&VideoOffers::ExtraLifePressAds>("ExtraLifePressAds")
        .op<&VideoOffers::DoubleCoinsAdPress>("DoubleCoinsAdPress")
        .field("appstoreID", &Appear::appstoreID)
        .field("playstoreID", &Appear::playstoreID)
        .field("rewardedVideoAd", &Appear::rewardedVideoAd);
}

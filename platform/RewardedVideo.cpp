#include "platform/RewardedVideo.h"

#include <cmath>

#include "platform/World.h"

void BuiltInRewardedVideo::initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
}

bool BuiltInRewardedVideo::isReady(const std::string&) const {
    if (readyAnswer) return *readyAnswer;
    return initialized_ && !showing_ && !dueResult_ && now_ >= readyAt_;
}

bool BuiltInRewardedVideo::show(const std::string& placement) {
    if (showing_ || dueResult_) return false;  // one video at a time
    placement_ = placement;
    World* w = World::currentOrNull();
    GameObject* card = w ? w->instantiate(cardTemplate) : nullptr;
    if (!card) {
        dueResult_ = VideoResult::Failed;
        return true;
    }
    card_ = card->id();
    showing_ = true;
    startedAt_ = now_;
    ++shows_;
    refreshCountdown();
    return true;
}

void BuiltInRewardedVideo::update(double realTime) {
    now_ = realTime;
    if (dueResult_) {
        VideoResult r = *dueResult_;
        // Cleared before the listener runs, so a show() made from the callback is not turned away.
        dueResult_.reset();
        readyAt_ = now_ + Rest;
        if (listener_) listener_->onVideoFinished(placement_, r);
        return;
    }
    if (!showing_) return;
    World* w = World::currentOrNull();
    GameObject* card = w ? w->byId(card_) : nullptr;
    if (!card || card->destroyed()) {
        // The card went with its scene: the video could not be watched.
        endVideo(VideoResult::Failed);
        return;
    }
    if (now_ - startedAt_ >= Length - 1e-9) {
        endVideo(VideoResult::Finished);
        return;
    }
    refreshCountdown();
}

bool BuiltInRewardedVideo::endVideo(VideoResult result) {
    if (!showing_) return false;
    // Cleared first, so a nested or second call returns false and the result is reported once.
    showing_ = false;
    readyAt_ = now_ + Rest;
    if (World* w = World::currentOrNull()) w->destroy(w->byId(card_));
    card_ = 0;
    if (listener_) listener_->onVideoFinished(placement_, result);
    return true;
}

void BuiltInRewardedVideo::refreshCountdown() {
    World* w = World::currentOrNull();
    GameObject* card = w ? w->byId(card_) : nullptr;
    GameObject* label = card ? card->findInTree(countdownLabel) : nullptr;
    if (!label || !label->label) return;
    // Rounds up: 2.5 seconds in, 5.5 remain and 6 is shown. The 1e-9 stops rounding error from
    // lifting a whole 5 to 6.
    int left = static_cast<int>(std::ceil(Length - (now_ - startedAt_) - 1e-9));
    label->label->text = left > 0 ? std::to_string(left) : "0";
}

void VideoCard::Skip() { world().rewardedVideo().endVideo(VideoResult::Skipped); }

#pragma once
// The game's own rewarded-video provider behind the platform's video service.
// No advertising network is reachable, so a "video" is a full-screen card of
// the game's own (a template from the data: a short reel of planets and ships)
// with a countdown and a skip control. It ends "finished" when the countdown
// runs out, "skipped" from the skip control, and "failed" when the card cannot
// be shown; for a moment after each video it is not ready. Everything runs on
// the real clock, since a continue video holds game time.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Services.h"

class BuiltInRewardedVideo : public RewardedVideoService {
public:
    static constexpr double Length = 8;  // seconds of the reel
    static constexpr double Rest = 2;    // not ready for this long after each video
    std::string cardTemplate = "RewardedVideoCard";
    std::string countdownLabel = "VideoCountdown";  // child of the card showing the seconds left

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(const std::string& placement) const override;
    bool show(const std::string& placement) override;
    void update(double realTime) override;
    bool endVideo(VideoResult result) override;
    int shows() const override { return shows_; }

    bool showing() const { return showing_; }
    bool testMode() const { return testMode_; }
    // What "is ready" answers whatever the state (scripts and tests set it).
    std::optional<bool> readyAnswer;

private:
    void refreshCountdown();

    bool testMode_ = false;
    bool showing_ = false;
    std::optional<VideoResult> dueResult_;  // a failure to show, reported at the next frame
    std::string placement_;
    ObjectId card_ = 0;
    double now_ = 0, startedAt_ = 0, readyAt_ = 0;
    int shows_ = 0;
};

// The skip control of the video card.
class VideoCard : public ComponentOf<VideoCard> {
public:
    void Skip();
};

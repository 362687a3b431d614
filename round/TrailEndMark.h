#pragma once
// The marks on a rescue run's path. On the object named "FadeMark" the passing
// ship starts the run's "fade" clip; on the end mark it arrives: a Tumbonaut is
// saved and the rescue missions move on.
#include <array>

#include "platform/Component.h"

class Animator;

class TrailEndMark : public ComponentOf<TrailEndMark> {
public:
    Animator* FadeAnim = nullptr;  // the run's fade, found when the ship passes the fade mark
    // The mission slots as saved, read at the arrival: first, second, third.
    std::array<int, 3> missionCodes{}, missionGoals{};

    void onContact(GameObject& other) override;

private:
    void startFade();
    void arrive();
};

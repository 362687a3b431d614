#pragma once
// A draining countdown picture: the continue offer's countdown ring, and the
// slow-time hourglass (tagged "HourGlass"). Its object also carries an Appear
// copy, on which the countdown's end runs.
#include "platform/Component.h"

class Timer : public ComponentOf<Timer> {
public:
    float timeAmt = 3;  // full time in seconds (the hourglass always runs 22)
    float time = 0;     // time left
    int TimerCheck = 0;
    int HourGlassCheck = 0;
    int SprayCheck = 0;

    void onCreated() override;
    void update() override;
    void StartTimer();
    void EndTimer();

private:
    ObjectRef fillImg;  // its own picture, drained by fill amount
    void drain(bool clamp);
    void scheduleOnAppear(const OperationName& op);
};

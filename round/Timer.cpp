#include "round/Timer.h"

#include <algorithm>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/RoundEnd.h"

void Timer::onCreated() {
    // At most four video extra lives per round, and none in the daily round.
    if (roundState().AdsWatched > 3 || roundState().DailyRun == 1) scene::hide(obj::ShopBtnAd);
    GameObject& self = object();
    if (self.tag == "Untagged") {
        // The continue offer: waits 2 s, drains, and the game-over screen follows at 5 s.
        fillImg = ObjectRef{"", self.id()};
        time = timeAmt;
        schedule<&Timer::StartTimer>(2);
        store::setInt(keys::TimerDone, 0);
        schedule<&Timer::EndTimer>(5);
    } else if (self.tag == "HourGlass") {
        fillImg = ObjectRef{"", self.id()};
        timeAmt = time = 22;
        HourGlassCheck = 1;
    }
}

void Timer::update() {
    if (TimerCheck == 1 && time > 0) drain(false);
    if (HourGlassCheck == 1 && time > 0) {
        drain(true);
        if (time <= 0) scheduleOnAppear(operation<&Appear::SlowTimeOff>());
    }
}

void Timer::drain(bool clamp) {
    time -= static_cast<float>(world().deltaTime());
    float fill = timeAmt > 0 ? time / timeAmt : 0;
    if (clamp) fill = std::clamp(fill, 0.0f, 1.0f);
    if (GameObject* o = fillImg.get(); o && o->sprite) o->sprite->fillAmount = fill;
}

void Timer::StartTimer() { TimerCheck = 1; }

void Timer::EndTimer() { scheduleOnAppear(operation<&RoundEnd::EndTimerDone>()); }

void Timer::scheduleOnAppear(const OperationName& op) {
    if (Appear* a = object().get<Appear>()) a->schedule(op, 0);
}

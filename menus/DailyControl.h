#pragma once
// The title page's "Daily" control: shown once the guided round is done; a
// press asks for the day's round. The game host answers the request when the
// game scene loads (it owns the store the daily round plays on).
#include "platform/ClassWide.h"
#include "platform/Component.h"

class DailyControl : public ComponentOf<DailyControl> {
public:
    void onSceneStart() override;
    void StartDaily();
    // Whether a press asked for the day's round; the first look clears it.
    static bool takeRequest();

private:
    static inline ClassWide<int> DailyRequested{"DailyRequested", 0};
};

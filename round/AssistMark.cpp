#include "round/AssistMark.h"

#include "common/SceneHelpers.h"
#include "common/Settings.h"

void AssistMark::onCreated() {
    // The speed a round runs at is the one its scene started with.
    const float pace = world().pace();
    for (int choice = 0; choice < static_cast<int>(texts.size()); ++choice)
        if (settings::gameSpeedOf(choice) == pace) scene::setText(&object(), texts[choice]);
}

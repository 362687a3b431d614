#include "app/SystemSettings.h"

#include <string>

#include "common/SavedKeys.h"
#include "platform/Prefs.h"

void startReducedMotion(Prefs& prefs, bool systemAsksForIt) {
    const std::string key(keys::ReducedMotion.name);
    if (systemAsksForIt && !prefs.hasKey(key)) prefs.setInt(key, 1);
}

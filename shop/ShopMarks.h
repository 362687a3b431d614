#pragma once
// The marks of the title screen's shop pages: which ships, skins and trails
// are for sale, owned or in use, drawn from the saved keys alone. They are
// drawn again whenever the store changes, whoever changed it (a purchase, an
// equip on another page, an erase), so no page can disagree with the keys.
#include <string>

#include "common/SceneHelpers.h"
#include "platform/Math.h"

class Prefs;

namespace shopmarks {

// Draws the marks of every shop page now (nothing where the pages are not).
void refresh();

// From now on every change of `prefs` redraws the marks, while the running
// scene has the shop pages.
void follow(Prefs& prefs);

// Shows the named object at `scale`, or hides it.
inline void showWhen(const std::string& name, bool shown, Vec3 scale) {
    if (shown)
        scene::show(name, scale);
    else
        scene::hide(name);
}

}  // namespace shopmarks

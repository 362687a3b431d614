#pragma once
// Settings that start from what the system asks for: the first start takes
// the system's choice, and from then on the setting is the player's.
class Prefs;

// "ReducedMotion" becomes 1 when the system asks for reduced motion and the
// player never set it; a setting the store already has is left as it is.
void startReducedMotion(Prefs& prefs, bool systemAsksForIt);

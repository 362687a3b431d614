#pragma once
// The page's window into the running game (browser build only): web/index.html
// and the page's smoke test ask it where a control is and what the game is
// doing, and the page runs a pass inside a gesture's handler so that a link the
// game opens on that release is opened by the same gesture.
#include <string>

class WindowLoop;

// The loop the page talks to (null: none yet).
void attachPageHooks(WindowLoop* loop);
// Tells the page the game's first frame is on screen (its loading bar ends there).
void notePageFirstPresent();
// Tells the page the game stopped, and why (it shows the message).
void notePageStopped(const std::string& why);

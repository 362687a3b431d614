#pragma once
// The keyboard's focus ring: a rounded gold band with a dark edge on both
// sides, drawn around the focused control's touch area. The gold carries on
// the dark blue of the pages; the dark edges carry it on gold and white
// buttons. Drawn with plain geometry (no picture), over everything but the
// engine's notice.
#include <SDL.h>

#include "platform/FocusChoice.h"

// `unit` is the ring's size step in pixels (the screen's width / 360).
void drawFocusRing(SDL_Renderer* r, const ScreenRect& around, float unit);

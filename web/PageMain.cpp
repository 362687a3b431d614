// The page's program: the game in its canvas, or the game playing itself. The
// developer's tools (scenario scripts, screenshots, the frame-cost report)
// stay with the desktop and Node programs, so the page carries none of them.
#include "app/AppMain.h"

int main(int argc, char** argv) { return runApp(argc, argv, nullptr); }

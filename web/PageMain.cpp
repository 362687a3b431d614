// The page's program: the game in its canvas, or the game playing itself. The
// developer's tools (scenario scripts, screenshots, the frame-cost report)
// stay with the desktop and Node programs, so the page carries none of them.
#include <string>

#include "app/AppMain.h"
#include "app/PageHooks.h"

int main(int argc, char** argv) {
    const int status = runApp(argc, argv, nullptr);
    // A start that fails says why on the page. The window loop has already
    // shown its own message where it had one, and the page keeps the first.
    if (status != 0)
        notePageStopped("the game could not start (exit status " + std::to_string(status) +
                        "; the console has its message)");
    return status;
}

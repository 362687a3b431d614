#include "app/AppMain.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/HeadlessAutoplay.h"
#include "app/StartPhases.h"
#include "app/Startup.h"
#include "app/WindowLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Large blocks (decoded pictures, the GL driver's textures, sound buffers) are
// mapped on their own and handed back whole when freed. glibc otherwise raises
// its threshold after the first large free, and later large blocks then come
// from the heap, where the holes they leave keep the peak resident size up.
void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

int runTool(int (*tool)(const CommandLine&, const char*), const char* flag, const CommandLine& cl, const char* argv0) {
    if (tool) return tool(cl, argv0);
    std::fprintf(stderr, "tumbo: %s is not in this build; the desktop and Node builds have it\n", flag);
    return 2;
}

}  // namespace

int runApp(int argc, char** argv, const DeveloperTools* tools) {
    StartPhases::beginProcess();
    keepLargeBlocksMapped();
    std::string error;
    auto cl = parseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "tumbo: %s\n\n%s", error.c_str(), usageText());
        return 2;
    }
    const DeveloperTools none{};
    const DeveloperTools& t = tools ? *tools : none;
    switch (cl->mode) {
        case CommandLine::Mode::Help:
            std::fputs(usageText(), stdout);
            return 0;
        case CommandLine::Mode::Script:
            return runTool(t.script, "--script", *cl, argv[0]);
        case CommandLine::Mode::Screenshot:
            return runTool(t.screenshot, "--screenshot", *cl, argv[0]);
        case CommandLine::Mode::Bench:
            return runTool(t.bench, "--bench", *cl, argv[0]);
        case CommandLine::Mode::Window:
            return runWindowLoop(*cl, argv[0], false);
        case CommandLine::Mode::Autoplay:
            return cl->headless ? runHeadlessAutoplay(*cl, argv[0]) : runWindowLoop(*cl, argv[0], true);
    }
    return 0;
}

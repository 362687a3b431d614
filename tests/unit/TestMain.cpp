// Runs the unit tests with no display and no sound device, failing on wrong operation names.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/WrongOperation.h"

// SDL_image's SVG loader leaks a small block when it gives up on a damaged file;
// the renderer and data-check tests feed it one on purpose. The leak's stack
// skips the frame that called SDL (rasteriseSvg): it names that one's callers.
extern "C" const char* __lsan_default_suppressions() { return "leak:TextureStore::make\nleak:checkPicture\n"; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A wrong operation name fails the test in every build (platform/WrongOperation.h).
    wrong_operation::setMode(wrong_operation::Mode::Fail);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

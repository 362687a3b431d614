// Runs the unit tests with no display and no sound device.
#include <gtest/gtest.h>

#include <cstdlib>

// SDL_image's SVG loader leaks a small block when it gives up on a damaged file;
// the renderer and data-check tests feed it one on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:Renderer::picture\nleak:Renderer::rasterise\nleak:checkPicture\n";
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

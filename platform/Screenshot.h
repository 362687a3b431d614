#pragma once
// One frame drawn offscreen and written as a PNG, for screen references,
// scripts and the command line.
#include <filesystem>
#include <string>

class World;

// Draws one frame of `w` offscreen at the world's screen size and writes it
// as a PNG. Returns "" or what went wrong (the image is still written when
// only a picture or font was missing).
// With `rectsOut`, also writes where each picture and label sits on it
// (Renderer::screenItems) as JSON.
std::string saveScreenshot(const World& w, const std::filesystem::path& pictures, const std::filesystem::path& out,
                           const std::filesystem::path& rectsOut = {});

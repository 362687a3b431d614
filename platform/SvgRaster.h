#pragma once
// SVG pictures turned into pixels with SDL_image: read, stretched to the box
// they are drawn in, rasterised, and checked at load time.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/SdlHandles.h"

// The file's bytes; `ok` false when it could not be read.
std::string readPictureFile(const std::filesystem::path& file, bool& ok);

// The SVG drawn stretched to w x h: its root's width and height set to the
// box and preserveAspectRatio="none", so the view box fills the box on both
// axes. A picture without a view box keeps its own shape.
std::string stretchedSvg(const std::string& svg, int w, int h);

// The SVG rasterised at w x h, or null with `why` telling what is wrong.
SurfaceHandle rasteriseSvg(const std::string& svg, int w, int h, std::string& why);

// Whether every pixel of an RGBA32 surface is the same.
bool oneColour(const SDL_Surface& s);

// Reads an SVG picture once at a small size, as a load-time check that needs
// no renderer: "" when it can be drawn, else what is wrong with the file.
std::string checkPicture(const std::filesystem::path& file);

#pragma once
// An SVG picture rasterised a few milliseconds at a time, so that a large one
// (a background at a phone's full height) does not hold the browser's main
// thread for half a second. The pixels are the very ones rasteriseSvg gives:
// the page runs SDL_image's own rasteriser, shape by shape and row by row,
// with its state kept between steps. Elsewhere the first step does it all.
#include <memory>
#include <string>

#include "platform/SdlHandles.h"

class SvgRasterJob {
public:
    // `svg` drawn at w x h, as rasteriseSvg(svg, w, h) draws it.
    SvgRasterJob(std::string svg, int w, int h);
    ~SvgRasterJob();
    SvgRasterJob(const SvgRasterJob&) = delete;
    SvgRasterJob& operator=(const SvgRasterJob&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }

    // Rasterises until `budget` seconds have passed (always some rows); true
    // once the picture is done or has failed.
    bool step(double budget);
    // The finished picture, or null with `why` telling what is wrong.
    SurfaceHandle take(std::string& why);

    struct Staged;

private:
    int w_, h_;
    std::string svg_;
    std::unique_ptr<Staged> staged_;
    SurfaceHandle done_;
    std::string why_;
    bool finished_ = false;
};

#pragma once
// Rasterised pictures kept between runs of the game, in the user's cache
// folder ($XDG_CACHE_HOME/tumbo/pictures, or ~/.cache/tumbo/pictures: see
// CacheFolder.h).
// An entry is keyed by the content of the SVG file and the pixel size it was
// drawn at, so a changed picture gets new entries and the old ones are never
// read again. A damaged or truncated entry is reported, ignored and made
// again; a folder that cannot be written means no cache, nothing worse.
//
// Off unless the app turns it on (the window does; tests and scripts draw
// from the SVG files every time).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/CachePruner.h"
#include "platform/SdlHandles.h"

class PictureCache {
public:
    // Turns the process-wide cache on in `folder`/pictures (made when missing),
    // or off with an empty path.
    static void use(const std::filesystem::path& folder);
    static PictureCache* active();

    explicit PictureCache(std::filesystem::path folder);

    // The pixels stored for `svgHash` at w x h (RGBA32), or null when there are
    // none or the entry is damaged (reported, then removed).
    SurfaceHandle load(std::uint64_t svgHash, int w, int h);
    // Stores RGBA32 pixels; failures turn the cache off quietly.
    void store(std::uint64_t svgHash, const SDL_Surface& pixels);

    // Whether a picture with this content has been read whole before (the
    // start's check of every picture file skips those).
    bool knownGood(std::uint64_t svgHash) const;
    void markGood(std::uint64_t svgHash);

    // How the window prunes the folder: entries of another format version,
    // unused for 30 days or past 64 MB (least recently used first); a
    // content's ".ok" marker goes with the last of its entries.
    static CachePolicy prunePolicy();

    const std::filesystem::path& folder() const { return folder_; }
    bool writable() const { return writable_; }
    long reads() const { return reads_; }
    long writes() const { return writes_; }

private:
    std::filesystem::path entry(std::uint64_t svgHash, int w, int h) const;
    bool writeFile(const std::filesystem::path& file, std::string_view head, std::string_view body);

    std::filesystem::path folder_;
    bool writable_ = true;
    CacheUse uses_;  // entries read in this run, their times refreshed
    long reads_ = 0, writes_ = 0;
};

// A 64-bit hash of bytes (FNV-1a over 8-byte words, then mixed): the key of
// a picture's content and the check of a cache entry's pixels.
std::uint64_t contentHash(std::string_view bytes, std::uint64_t seed = 0);

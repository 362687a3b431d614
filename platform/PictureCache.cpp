#include "platform/PictureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/SdlHandles.h"

namespace fs = std::filesystem;

namespace {

// An entry: this header, then w * h * 4 bytes of RGBA32 pixels, rows top down.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t w, h;
    // Fills bytes 20 to 23, so the 64-bit fields start at offset 24 with no hidden padding and the
    // header is 40 bytes.
    std::uint32_t pad;
    std::uint64_t svgHash;
    std::uint64_t pixelHash;
};
constexpr char Magic[8] = {'T', 'U', 'M', 'B', 'O', 'P', 'X', '\n'};
// Raising this makes load() reject entries written before, and prunePolicy() no longer counts them
// as current.
constexpr std::uint32_t Version = 1;

// One cache for the process: it holds pictures drawn from the data's SVG files,
// the same for every world, and no game state.
std::unique_ptr<PictureCache>& instance() {
    static std::unique_ptr<PictureCache> cache;
    return cache;
}

std::string hex(std::uint64_t v) {
    // Sixteen digits and the terminator. The zero padding matters: the name checks and the pruning
    // group rely on a prefix of exactly 16 characters.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// Takes whole 8-byte words first, then the tail byte by byte: 20 bytes make two words and four
// single bytes. File names and pixel checks both come from this, so changing any step orphans the
// entries already stored.
std::uint64_t contentHash(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9e3779b97f4a7c15ull);
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ull;
    h ^= bytes.size();
    // Final mix, so nearby inputs land far apart.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

void PictureCache::use(const fs::path& folder) {
    if (folder.empty()) {
        instance().reset();
        return;
    }
    // Destroys the cache set before, so a pointer taken from active() must not be kept across this
    // call.
    instance() = std::make_unique<PictureCache>(folder / "pictures");
}

PictureCache* PictureCache::active() {
    PictureCache* c = instance().get();
    return c && c->writable_ ? c : nullptr;
}

PictureCache::PictureCache(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec || !fs::is_directory(folder_, ec)) writable_ = false;
}

fs::path PictureCache::entry(std::uint64_t svgHash, int w, int h) const {
    return folder_ / (hex(svgHash) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".px");
}

SurfaceHandle PictureCache::load(std::uint64_t svgHash, int w, int h) {
    if (!writable_ || w <= 0 || h <= 0) return nullptr;
    fs::path file = entry(svgHash, w, h);
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    std::string why;
    Header head{};
    SurfaceHandle s;
    const size_t bytes = static_cast<size_t>(w) * h * 4;
    if (std::fread(&head, sizeof head, 1, f) != 1)
        why = "it is shorter than its header";
    else if (std::memcmp(head.magic, Magic, sizeof Magic) != 0 || head.version != Version)
        why = "it is not a picture cache entry of this version";
    else if (head.w != static_cast<std::uint32_t>(w) || head.h != static_cast<std::uint32_t>(h) ||
             head.svgHash != svgHash)
        why = "its header names another picture or size";
    else if (s.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)); !s)
        why = std::string("no memory for its pixels: ") + SDL_GetError();
    else {
        // Rows are read straight into the surface (its pitch is w * 4 for 32-bit pixels).
        auto* px = static_cast<char*>(s->pixels);
        bool whole = s->pitch == w * 4 && std::fread(px, 1, bytes, f) == bytes && std::fgetc(f) == EOF;
        if (!whole)
            why = "it is truncated or too long";
        else if (contentHash(std::string_view(px, bytes), svgHash) != head.pixelHash)
            why = "its pixels do not match their check";
    }
    std::fclose(f);
    if (why.empty()) {
        ++reads_;
        uses_.mark(file);
        return s;
    }
    std::fprintf(stderr, "tumbo: picture cache entry %s is damaged (%s); drawing the picture again\n", file.c_str(),
                 why.c_str());
    std::error_code ec;
    fs::remove(file, ec);
    return nullptr;
}

void PictureCache::store(std::uint64_t svgHash, const SDL_Surface& pixels) {
    if (!writable_ || pixels.format->format != SDL_PIXELFORMAT_RGBA32 || pixels.pitch != pixels.w * 4) return;
    const size_t bytes = static_cast<size_t>(pixels.w) * pixels.h * 4;
    Header head{};
    std::memcpy(head.magic, Magic, sizeof Magic);
    head.version = Version;
    head.w = static_cast<std::uint32_t>(pixels.w);
    head.h = static_cast<std::uint32_t>(pixels.h);
    head.svgHash = svgHash;
    head.pixelHash = contentHash(std::string_view(static_cast<const char*>(pixels.pixels), bytes), svgHash);
    if (writeFile(entry(svgHash, pixels.w, pixels.h),
                  std::string_view(reinterpret_cast<const char*>(&head), sizeof head),
                  std::string_view(static_cast<const char*>(pixels.pixels), bytes)))
        ++writes_;
}

namespace {

// "<16 hex digits>-<w>x<h>.px": an entry.
bool isPictureEntry(std::string_view name) {
    // The shortest name is 16 digits, a dash, "1x1" and ".px": 23 characters.
    if (name.size() < 23 || !isHex(name.substr(0, 16), 16) || name[16] != '-' || !name.ends_with(".px")) return false;
    const std::string_view size = name.substr(17, name.size() - 17 - 3);
    const size_t x = size.find('x');
    auto digits = [](std::string_view d) {
        return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Splits at the first x, so "64x32" passes while "64x32x2" fails on its second half.
    return x != std::string_view::npos && digits(size.substr(0, x)) && digits(size.substr(x + 1));
}
bool isPictureMarker(std::string_view name) {
    return name.size() == 19 && isHex(name.substr(0, 16), 16) && name.ends_with(".ok");
}

}  // namespace

CachePolicy PictureCache::prunePolicy() {
    CachePolicy p;
    p.kind = [](std::string_view name) {
        if (isPictureEntry(name)) return CachePolicy::Kind::Entry;
        if (isPictureMarker(name)) return CachePolicy::Kind::Marker;
        if (isTemporaryOf(name, [](std::string_view n) { return isPictureEntry(n) || isPictureMarker(n); }))
            return CachePolicy::Kind::Temporary;
        return CachePolicy::Kind::Foreign;
    };
    // The hash prefix puts all sizes of one picture and its ".ok" marker in the same group.
    p.group = [](std::string_view name) { return std::string(name.substr(0, 16)); };
    p.current = [](std::string_view header) {
        Header head{};
        if (header.size() < sizeof head) return false;  // damaged: the cache would not read it either
        std::memcpy(&head, header.data(), sizeof head);
        return std::memcmp(head.magic, Magic, sizeof Magic) == 0 && head.version == Version;
    };
    p.headerBytes = sizeof(Header);
    p.maxBytes = std::uintmax_t{64} << 20;
    p.maxUnused = std::chrono::hours(24 * 30);
    return p;
}

// Only the marker's existence counts, as it is written empty; an error while looking reads as not
// known.
bool PictureCache::knownGood(std::uint64_t svgHash) const {
    std::error_code ec;
    return writable_ && fs::exists(folder_ / (hex(svgHash) + ".ok"), ec);
}

void PictureCache::markGood(std::uint64_t svgHash) { writeFile(folder_ / (hex(svgHash) + ".ok"), {}, {}); }

// A whole new file or none.
bool PictureCache::writeFile(const fs::path& file, std::string_view head, std::string_view body) {
    if (!writable_) return false;
    if (writeFileAtomically(file, {head, body}, CacheWrite)) {
        writable_ = false;  // a full disk or a read-only folder: go on without a cache
        return false;
    }
    return true;
}

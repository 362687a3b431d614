#include "platform/FontSet.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace {

std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

}  // namespace

// Walks the font's table directory: a 12-byte header with the table count in bytes 4 and 5, then
// 16-byte records, each with a four-letter tag and, at byte 8, the table's big-endian offset from
// the start of the file. A short read, no head table or a value outside 16 to 16384 gives 0.
int unitsPerEm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
    const int tables = (header[4] << 8) | header[5];
    for (int i = 0; i < tables; ++i) {
        std::array<unsigned char, 16> record{};
        if (!in.read(reinterpret_cast<char*>(record.data()), record.size())) return 0;
        if (std::string(reinterpret_cast<const char*>(record.data()), 4) != "head") continue;
        // unitsPerEm sits 18 bytes into the head table.
        std::array<unsigned char, 2> units{};
        in.seekg(static_cast<std::streamoff>(be32(record.data() + 8)) + 18);
        if (!in.read(reinterpret_cast<char*>(units.data()), units.size())) return 0;
        const int upem = (units[0] << 8) | units[1];
        return upem >= 16 && upem <= 16384 ? upem : 0;
    }
    return 0;
}

void FontSet::open(const std::string& regularPath, const std::string& boldPath) {
    error_.clear();
    if (regularPath.empty()) {
        error_ = "no font for labels (install fonts-dejavu-core or set TUMBO_FONT)";
        return;
    }
    auto openFace = [&](Face& f, const std::string& path) {
        f.sized.reset(TTF_OpenFont(path.c_str(), 16));
        if (!f.sized) {
            error_ = "cannot open font " + path + ": " + TTF_GetError();
            return;
        }
        f.size = 16;
    };
    openFace(regular_, regularPath);
    if (!boldPath.empty() && boldPath != regularPath && error_.empty()) openFace(bold_, boldPath);
    if (!error_.empty()) return;
    // Setting a direction succeeds only where SDL_ttf lays text out with HarfBuzz;
    // only without it are pairs kerned, and the faces for kerning opened.
    shaped_ = TTF_SetFontDirection(regular_.sized.get(), TTF_DIRECTION_LTR) == 0;
    if (shaped_) return;
    for (auto [f, path] : {std::pair{&regular_, &regularPath}, std::pair{&bold_, &boldPath}}) {
        if (!f->sized) continue;
        if (const int upem = unitsPerEm(*path)) f->unitsPerEm = upem;
        f->units.reset(TTF_OpenFont(path->c_str(), f->unitsPerEm));
        if (!f->units) error_ = "cannot open font " + *path + ": " + TTF_GetError();
    }
}

TTF_Font* FontSet::at(int px, bool bold) {
    Face& f = face(bold);
    if (!f.sized) return nullptr;
    if (f.size != px && TTF_SetFontSize(f.sized.get(), px) == 0) f.size = px;
    return f.size == px ? f.sized.get() : nullptr;
}

FontSet::Line FontSet::line(int px, bool bold) {
    const std::uint64_t k = key(px, bold, 0);
    if (auto it = lines_.find(k); it != lines_.end()) return it->second;
    Line l;
    if (TTF_Font* f = at(px, bold)) l = {TTF_FontHeight(f), TTF_FontAscent(f), TTF_FontLineSkip(f)};
    lines_[k] = l;
    return l;
}

FontSet::Metrics FontSet::metrics(int px, bool bold, std::uint32_t ch) {
    const std::uint64_t k = key(px, bold, ch);
    if (auto it = metrics_.find(k); it != metrics_.end()) return it->second;
    Metrics m;
    if (TTF_Font* f = at(px, bold)) TTF_GlyphMetrics32(f, ch, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance);
    ++metricReads_;
    metrics_[k] = m;
    return m;
}

int FontSet::kerning26(int px, bool bold, std::uint32_t previous, std::uint32_t ch) {
    Face& f = face(bold);
    if (!f.units) return 0;
    const std::uint64_t k =
        (static_cast<std::uint64_t>(bold) << 42) | (static_cast<std::uint64_t>(previous) << 21) | ch;
    int units = 0;
    if (auto it = kernUnits_.find(k); it != kernUnits_.end()) {
        units = it->second;
    } else {
        units = TTF_GetFontKerningSizeGlyphs32(f.units.get(), previous, ch);
        kernUnits_[k] = units;
    }
    if (units == 0) return 0;
    // FreeType's scale for the size (16.16 fixed point), applied as FT_MulFix does.
    const std::int64_t upem = f.unitsPerEm;
    const std::int64_t scale = (static_cast<std::int64_t>(px) * 64 * 65536 + upem / 2) / upem;
    const std::int64_t product = static_cast<std::int64_t>(std::abs(units)) * scale;
    const int magnitude = static_cast<int>((product + 0x8000) >> 16);
    return units < 0 ? -magnitude : magnitude;
}

SDL_Surface* FontSet::render(int px, bool bold, std::uint32_t ch) {
    TTF_Font* f = at(px, bold);
    if (!f) return nullptr;
    return TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255});
}

// Whether the kinds on a board stay apart for players who see colours
// differently: protanopia, deuteranopia and tritanopia at full severity.
//
//   colour_vision SHOT.png RECTS.json [SHOT.png RECTS.json ...]
//
// Each shot (with the rectangles `--rects` or the script's `screenshot FILE
// RECTS` wrote) is simulated with Machado, Oliveira and Fernandes (2009)'s
// matrices on linear sRGB. Every kind of common/ColourMarks.h found on it is
// sampled: its colour, the mean over a ring of its picture around the place
// its mark takes (the same ring with the marks on or off), and its mark's
// shape, the glyph's light cells on a grid over the mark's box; a kind the
// table gives no mark (a power-up button) shows its own shape, read the same
// way over its whole picture, with the marks on or off. Two kinds stay
// apart when their mean colours differ by CIEDE2000 >= MinColourDifference
// or their marks' shapes by MinShapeDifference (cells that differ, out of the
// cells either lights). Prints the worst pair of each shot and simulation and
// every pair that does not stay apart; exit 0 when every pair stays apart in
// all three simulations, 1 when one does not, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "common/ColourMarks.h"
#include "platform/SdlHandles.h"

namespace {

// A difference of 10 in CIEDE2000 is one that reads at a glance on objects
// of a planet's size (2.3 is the least one sees side by side).
constexpr double MinColourDifference = 10;
// A third of the lit cells of two glyphs differing is more than a glyph
// moved or scaled by a few pixels gives (the same mark on two planets stays
// under a tenth).
constexpr double MinShapeDifference = 0.3;
// The colour is read between the mark's edge and this fraction of the
// picture's box from its centre, inside a planet's disc.
constexpr double ColourRingOuter = 0.42;
// The mark's grid, and the part of it inside the disc's white edge.
constexpr int Grid = 24;
constexpr double GlyphRadius = 0.4;  // of the mark's box
constexpr double LitLuminance = 0.5;

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

struct Simulation {
    const char* name;
    Matrix m;
};
// Machado et al. 2009, severity 1.0.
const Simulation Simulations[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb simulate(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

double luminance(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// Linear sRGB to CIELAB (D65).
Rgb lab(const Rgb& c) {
    const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), kL = kC = kH = 1.
double ciede2000(const Rgb& a, const Rgb& b) {
    constexpr double pi = std::numbers::pi;
    auto deg = [](double r) { return r * 180 / pi; };
    auto rad = [](double d) { return d * pi / 180; };
    const double c1 = std::hypot(a[1], a[2]), c2 = std::hypot(b[1], b[2]);
    const double cm = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = a[1] * (1 + g), a2 = b[1] * (1 + g);
    const double cp1 = std::hypot(a1, a[2]), cp2 = std::hypot(a2, b[2]);
    auto hue = [&](double bb, double aa) {
        if (bb == 0 && aa == 0) return 0.0;
        double h = deg(std::atan2(bb, aa));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a[2], a1), h2 = hue(b[2], a2);
    const double dL = b[0] - a[0], dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (a[0] + b[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180)
            hm = (h1 + h2) / 2;
        else
            hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

struct Image {
    int w = 0, h = 0;
    std::vector<Rgb> linear;
    const Rgb& at(int x, int y) const { return linear[static_cast<size_t>(y) * w + x]; }
};

bool readPng(const std::string& file, Image& out, std::string& error) {
    SurfaceHandle loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        error = "cannot read " + file + ": " + IMG_GetError();
        return false;
    }
    SurfaceHandle s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) {
        error = "cannot convert " + file + ": " + SDL_GetError();
        return false;
    }
    out.w = s->w;
    out.h = s->h;
    out.linear.resize(static_cast<size_t>(out.w) * out.h);
    std::array<double, 256> lut{};
    for (int i = 0; i < 256; ++i) lut[i] = toLinear(i / 255.0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            out.linear[static_cast<size_t>(y) * out.w + x] = {lut[(v >> 16) & 255], lut[(v >> 8) & 255], lut[v & 255]};
        }
    return true;
}

struct Rect {
    double x = 0, y = 0, w = 0, h = 0, rotation = 0;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    bool holds(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// One kind seen on a shot: its pictures' boxes and, with the marks on, its marks'.
struct Seen {
    std::vector<Rect> pictures, marks;
    std::vector<std::vector<Rect>> coveredBy;  // what is drawn over each picture
};

struct Board {
    std::vector<const colour_marks::Kind*> kinds;  // in the table's order, those seen
    std::map<const colour_marks::Kind*, Seen> seen;
};

const colour_marks::Kind* kindOf(const std::string& picture) {
    for (const colour_marks::Kind& k : colour_marks::kinds)
        for (const PictureName* p : k.pictures)
            if (*p == picture) return &k;
    return nullptr;
}

bool readRects(const std::string& file, const Image& image, Board& board, std::string& error) {
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("items") || !j["items"].is_array()) {
        error = file + " is not the rectangles of a screenshot (a JSON object with \"items\")";
        return false;
    }
    if (j.value("width", 0) != image.w || j.value("height", 0) != image.h) {
        error = file + " is for a " + std::to_string(j.value("width", 0)) + "x" + std::to_string(j.value("height", 0)) +
                " screen, its shot is " + std::to_string(image.w) + "x" + std::to_string(image.h);
        return false;
    }
    struct Item {
        std::string kind, what;
        Rect r;
        double alpha;
    };
    std::vector<Item> items;
    for (const auto& i : j["items"]) {
        if (!i.is_object() || !i.contains("rect") || !i["rect"].is_array() || i["rect"].size() != 4) {
            error = file + ": an item without a \"rect\" of four numbers";
            return false;
        }
        const auto& r = i["rect"];
        const auto& c = i.value("color", nlohmann::json::array({255, 255, 255, 255}));
        items.push_back({i.value("kind", ""), i.value("what", ""),
                         Rect{r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>(),
                              i.value("rotation", 0.0)},
                         c.size() == 4 ? c[3].get<double>() / 255 : 1.0});
    }
    // A backdrop drawn over half the screen or more (a menu's dimming) puts what
    // lies under it out of play.
    const double screenArea = static_cast<double>(image.w) * image.h;
    auto underBackdrop = [&](size_t n) {
        for (size_t m = n + 1; m < items.size(); ++m)
            if (items[m].kind == "picture" && items[m].alpha >= 0.3 && items[m].r.w * items[m].r.h >= screenArea / 2 &&
                items[m].r.holds(items[n].r.cx(), items[n].r.cy()))
                return true;
        return false;
    };
    for (size_t n = 0; n < items.size(); ++n) {
        const colour_marks::Kind* k = items[n].kind == "picture" ? kindOf(items[n].what) : nullptr;
        if (!k || underBackdrop(n)) continue;
        auto [it, fresh] = board.seen.try_emplace(k);
        if (fresh) board.kinds.push_back(k);
        Seen& s = it->second;
        s.pictures.push_back(items[n].r);
        size_t next = n + 1;
        if (!k->mark)
            s.marks.push_back(items[n].r);
        else if (next < items.size() && items[next].what == *k->mark)
            s.marks.push_back(items[next++].r);
        // Whatever is drawn later and nearly opaque hides the picture where it lies
        // (see-through glows and the force field's dome do not).
        std::vector<Rect> covers;
        for (size_t m = next; m < items.size(); ++m)
            if (items[m].alpha >= 0.6 && items[m].kind != "particles") covers.push_back(items[m].r);
        s.coveredBy.push_back(std::move(covers));
    }
    std::sort(board.kinds.begin(), board.kinds.end());
    return true;
}

std::string kindName(const colour_marks::Kind& k) { return *k.pictures.front() + (k.pictures.size() > 1 ? "…" : ""); }

struct Sample {
    Rgb colour{};  // mean, linear
    long pixels = 0;
    std::vector<int> glyph;  // lit cells, 0/1 (empty: no mark seen)
};

Sample sample(const Image& image, const colour_marks::Kind& k, const Seen& s, const Matrix* m) {
    Sample out;
    auto seenAs = [&](int x, int y) { return m ? simulate(*m, image.at(x, y)) : image.at(x, y); };
    for (size_t n = 0; n < s.pictures.size(); ++n) {
        const Rect& r = s.pictures[n];
        const double size = std::min(r.w, r.h);
        const double inner = k.size * size / 2, outer = ColourRingOuter * size;
        for (int y = std::max(0, static_cast<int>(r.cy() - outer));
             y < std::min(image.h, static_cast<int>(r.cy() + outer) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(r.cx() - outer));
                 x < std::min(image.w, static_cast<int>(r.cx() + outer) + 1); ++x) {
                const double d = std::hypot(x + 0.5 - r.cx(), y + 0.5 - r.cy());
                if (d < inner || d > outer) continue;
                const auto& covers = s.coveredBy[n];
                if (std::any_of(covers.begin(), covers.end(), [&](const Rect& c) { return c.holds(x + 0.5, y + 0.5); }))
                    continue;
                const Rgb c = seenAs(x, y);
                for (int i = 0; i < 3; ++i) out.colour[i] += c[i];
                ++out.pixels;
            }
    }
    if (out.pixels)
        for (double& c : out.colour) c /= static_cast<double>(out.pixels);
    if (s.marks.empty()) return out;
    // Each cell's share of lit marks, over every mark of the kind, in the mark's own axes.
    std::vector<double> lit(Grid * Grid, 0);
    for (const Rect& r : s.marks) {
        const double a = r.rotation * std::numbers::pi / 180;
        for (int gy = 0; gy < Grid; ++gy)
            for (int gx = 0; gx < Grid; ++gx) {
                const double u = (gx + 0.5) / Grid - 0.5, v = (gy + 0.5) / Grid - 0.5;
                if (std::hypot(u, v) > GlyphRadius) continue;
                // Counter-clockwise on screen, y down.
                const double px = r.cx() + std::cos(a) * u * r.w + std::sin(a) * v * r.h;
                const double py = r.cy() - std::sin(a) * u * r.w + std::cos(a) * v * r.h;
                const int x = static_cast<int>(px), y = static_cast<int>(py);
                if (x < 0 || y < 0 || x >= image.w || y >= image.h) continue;
                if (luminance(seenAs(x, y)) >= LitLuminance) lit[gy * Grid + gx] += 1.0 / s.marks.size();
            }
    }
    for (double l : lit) out.glyph.push_back(l >= 0.5 ? 1 : 0);
    return out;
}

double shapeDifference(const Sample& a, const Sample& b) {
    if (a.glyph.empty() || b.glyph.empty()) return 0;
    long either = 0, differ = 0;
    for (size_t i = 0; i < a.glyph.size(); ++i) {
        either += a.glyph[i] | b.glyph[i];
        differ += a.glyph[i] ^ b.glyph[i];
    }
    return either ? static_cast<double>(differ) / either : 0;
}

struct Pair {
    std::string a, b;
    double colour = 0, shape = 0;
    // 1 or more: apart; the larger of the two measures over its threshold.
    double score() const { return std::max(colour / MinColourDifference, shape / MinShapeDifference); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: colour_vision SHOT.png RECTS.json [SHOT.png RECTS.json ...]\n");
        return 2;
    }
    bool allApart = true;
    std::printf("pairs apart when CIEDE2000 >= %.0f or mark shape >= %.2f\n", MinColourDifference, MinShapeDifference);
    for (int n = 1; n + 1 < argc; n += 2) {
        Image image;
        Board board;
        std::string error;
        if (!readPng(argv[n], image, error) || !readRects(argv[n + 1], image, board, error)) {
            std::fprintf(stderr, "colour_vision: %s\n", error.c_str());
            return 2;
        }
        if (board.kinds.size() < 2) {
            std::fprintf(stderr, "colour_vision: %s shows %zu kind(s) to tell apart; a board needs two or more\n",
                         argv[n], board.kinds.size());
            return 2;
        }
        std::printf("%s: %zu kinds\n", argv[n], board.kinds.size());
        for (const Simulation& sim : Simulations) {
            std::vector<Sample> samples;
            for (const colour_marks::Kind* k : board.kinds) samples.push_back(sample(image, *k, board.seen[k], &sim.m));
            std::vector<Pair> pairs;
            for (size_t i = 0; i < samples.size(); ++i)
                for (size_t j = i + 1; j < samples.size(); ++j)
                    pairs.push_back({kindName(*board.kinds[i]), kindName(*board.kinds[j]),
                                     ciede2000(lab(samples[i].colour), lab(samples[j].colour)),
                                     shapeDifference(samples[i], samples[j])});
            std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.score() < y.score(); });
            const long close = std::count_if(pairs.begin(), pairs.end(), [](const Pair& p) { return p.score() < 1; });
            const Pair& worst = pairs.front();
            std::printf("  %-12s worst %s / %s: colour %.1f, shape %.2f; %ld of %zu pairs not apart\n", sim.name,
                        worst.a.c_str(), worst.b.c_str(), worst.colour, worst.shape, close, pairs.size());
            for (const Pair& p : pairs)
                if (p.score() < 1)
                    std::printf("    not apart: %s / %s (colour %.1f, shape %.2f)\n", p.a.c_str(), p.b.c_str(),
                                p.colour, p.shape);
            allApart = allApart && close == 0;
        }
    }
    return allApart ? 0 : 1;
}

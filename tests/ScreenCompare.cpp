// Compares a screenshot with its committed reference image, as a player would
// see a difference (tests/screens/, tools/update-screens.sh):
//
//   screen_compare reduce SHOT.png OUT.png
//       Writes the shot in the references' form: shrunk to 270 pixels wide.
//   screen_compare tile SHEET.jpg COLUMNS SHOT.png...
//       Writes the shots shrunk the same way side by side, COLUMNS to a row,
//       as one JPEG to look at (tools/language-sheets.sh).
//   screen_compare check SHOT.png REFERENCE.png SHEET.png
//       The shot, shrunk the same way, must look like the reference. When it
//       does not, SHEET.png shows reference | shot | differences side by side.
//
// Exit 0 when the pictures look alike, 1 when they differ (or the reference is
// missing: the sheet then shows the shot alone), 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SdlHandles.h"

namespace {

// References are stored small: a 4x shrink keeps an object's 0.1-unit move
// (14 screen pixels) a few pixels wide, and colours in steps of 8 (at most 4
// off, far below a difference the eye or DifferingDistance sees) keep a
// 1080x2280 screen under 60 KB.
constexpr int ReferenceWidth = 270;
constexpr int ColourStep = 8;
// Both pictures are blurred (3x3) before they are compared, so an edge or a
// glyph one screen pixel off moves little. A pixel differs when its colour
// distance (YIQ, as 0..1 of the largest) passes DifferingDistance; the pictures
// differ when too many pixels do, or when enough of them touch to make a shape.
constexpr double DifferingDistance = 0.03;
constexpr double MaxDifferingShare = 0.002;
constexpr long MaxDifferingArea = 40;

struct Picture {
    int w = 0, h = 0;
    std::vector<float> rgb;  // w * h * 3, 0..255
    float* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
    const float* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

bool load(const std::string& path, Picture& p, std::string& error) {
    SurfaceHandle loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    SurfaceHandle s(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
    loaded.reset();
    if (!s) {
        error = "cannot convert " + path + ": " + SDL_GetError();
        return false;
    }
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int i = 0; i < p.w * 3; ++i) p.rgb[static_cast<size_t>(y) * p.w * 3 + i] = row[i];
    }
    return true;
}

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

bool save(const Picture& p, const std::string& path, std::string& error) {
    SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!s) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < p.h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int i = 0; i < p.w * 3; ++i) row[i] = byte(p.rgb[static_cast<size_t>(y) * p.w * 3 + i]);
    }
    bool ok = IMG_SavePNG(s.get(), path.c_str()) == 0;
    if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
    return ok;
}

float level(float v) {
    return static_cast<float>(std::min(255, (static_cast<int>(v + 0.5f) + ColourStep / 2) / ColourStep * ColourStep));
}

// Each reference pixel is the mean of a square of shot pixels, in the steps
// the stored reference keeps, so an unchanged shot shrinks to the reference.
bool reduce(const Picture& shot, Picture& out, std::string& error) {
    int k = shot.w / ReferenceWidth;
    if (k < 1 || shot.w % ReferenceWidth != 0 || shot.h % k != 0) {
        error = "a shot must be a whole multiple of " + std::to_string(ReferenceWidth) + " pixels wide, not " +
                std::to_string(shot.w) + "x" + std::to_string(shot.h);
        return false;
    }
    out.w = shot.w / k;
    out.h = shot.h / k;
    out.rgb.assign(static_cast<size_t>(out.w) * out.h * 3, 0);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) sum += shot.at(x * k + dx, y * k + dy)[c];
                out.at(x, y)[c] = level(sum / static_cast<float>(k * k));
            }
    return true;
}

Picture blur(const Picture& p) {
    Picture out = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += p.at(std::clamp(x + dx, 0, p.w - 1), std::clamp(y + dy, 0, p.h - 1))[c];
                out.at(x, y)[c] = sum / 9;
            }
    return out;
}

// Colour distance in YIQ, weighted for the eye, as 0..1 of the largest.
double distance(const float* a, const float* b) {
    auto yiq = [](const float* p, double& y, double& i, double& q) {
        y = 0.29889531 * p[0] + 0.58662247 * p[1] + 0.11448223 * p[2];
        i = 0.59597799 * p[0] - 0.27417610 * p[1] - 0.32180189 * p[2];
        q = 0.21147017 * p[0] - 0.52261711 * p[1] + 0.31114694 * p[2];
    };
    double ya, ia, qa, yb, ib, qb;
    yiq(a, ya, ia, qa);
    yiq(b, yb, ib, qb);
    double dy = ya - yb, di = ia - ib, dq = qa - qb;
    return (0.5053 * dy * dy + 0.299 * di * di + 0.1957 * dq * dq) / 35215.0;
}

struct Difference {
    std::vector<char> differs;  // per pixel
    long count = 0, largestArea = 0;
};

Difference differences(const Picture& reference, const Picture& shot) {
    Picture a = blur(reference), b = blur(shot);
    Difference d;
    d.differs.assign(static_cast<size_t>(a.w) * a.h, 0);
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (distance(a.at(x, y), b.at(x, y)) > DifferingDistance) {
                d.differs[static_cast<size_t>(y) * a.w + x] = 1;
                ++d.count;
            }
    // The largest group of differing pixels that touch (diagonals too).
    std::vector<char> seen(d.differs.size(), 0);
    std::vector<int> stack;
    for (size_t start = 0; start < d.differs.size(); ++start) {
        if (!d.differs[start] || seen[start]) continue;
        long area = 0;
        seen[start] = 1;
        stack.push_back(static_cast<int>(start));
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++area;
            int x = i % a.w, y = i / a.w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= a.w || ny >= a.h) continue;
                    size_t n = static_cast<size_t>(ny) * a.w + nx;
                    if (d.differs[n] && !seen[n]) {
                        seen[n] = 1;
                        stack.push_back(static_cast<int>(n));
                    }
                }
        }
        d.largestArea = std::max(d.largestArea, area);
    }
    return d;
}

// reference | shot | the reference faded, with the differing pixels in red.
Picture sheet(const Picture* reference, const Picture& shot, const Difference* d) {
    constexpr int Gap = 6;
    Picture s;
    s.w = shot.w * 3 + Gap * 2;
    s.h = shot.h;
    s.rgb.assign(static_cast<size_t>(s.w) * s.h * 3, 128);
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            std::copy_n(shot.at(x, y), 3, s.at(x + shot.w + Gap, y));
            if (!reference) continue;
            const float* r = reference->at(x, y);
            std::copy_n(r, 3, s.at(x, y));
            float* out = s.at(x + (shot.w + Gap) * 2, y);
            if (d->differs[static_cast<size_t>(y) * shot.w + x]) {
                out[0] = 255;
                out[1] = out[2] = 0;
            } else {
                float grey = (r[0] + r[1] + r[2]) / 3 * 0.35f;
                out[0] = out[1] = out[2] = grey;
            }
        }
    return s;
}

int reduceCommand(const std::string& shotPath, const std::string& outPath) {
    std::string error;
    Picture shot, small;
    if (!load(shotPath, shot, error) || !reduce(shot, small, error) || !save(small, outPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return 0;
}

int checkCommand(const std::string& shotPath, const std::string& referencePath, const std::string& sheetPath) {
    std::string error;
    Picture full, shot;
    if (!load(shotPath, full, error) || !reduce(full, shot, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::filesystem::remove(sheetPath);
    if (!std::filesystem::exists(referencePath)) {
        std::printf("no reference %s (tools/update-screens.sh writes it); the shot: %s\n", referencePath.c_str(),
                    sheetPath.c_str());
        if (!save(sheet(nullptr, shot, nullptr), sheetPath, error)) std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    Picture reference;
    if (!load(referencePath, reference, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (reference.w != shot.w || reference.h != shot.h) {
        std::printf("%s is %dx%d, the shot shrinks to %dx%d\n", referencePath.c_str(), reference.w, reference.h, shot.w,
                    shot.h);
        return 1;
    }
    Difference d = differences(reference, shot);
    double share = static_cast<double>(d.count) / (static_cast<double>(shot.w) * shot.h);
    bool alike = share <= MaxDifferingShare && d.largestArea <= MaxDifferingArea;
    std::printf("%s: %.2f%% of the pixels differ (at most %.2f%%), ", shotPath.c_str(), share * 100,
                MaxDifferingShare * 100);
    std::printf("the largest differing area is %ld pixels (at most %ld)\n", d.largestArea, MaxDifferingArea);
    if (alike) return 0;
    if (!save(sheet(&reference, shot, &d), sheetPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::printf("%s does not look like %s: reference | shot | differences in %s\n", shotPath.c_str(),
                referencePath.c_str(), sheetPath.c_str());
    return 1;
}

int tileCommand(const std::string& sheetPath, const std::string& columnsText, const std::vector<std::string>& shots) {
    constexpr int Gap = 6;
    const int columns = std::atoi(columnsText.c_str());
    if (columns < 1 || shots.empty()) {
        std::fprintf(stderr, "tile needs a number of columns and at least one shot\n");
        return 2;
    }
    std::vector<Picture> small;
    for (const std::string& path : shots) {
        std::string error;
        Picture full, p;
        if (!load(path, full, error) || !reduce(full, p, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
        if (!small.empty() && (p.w != small[0].w || p.h != small[0].h)) {
            std::fprintf(stderr, "%s is not the shape of %s\n", path.c_str(), shots[0].c_str());
            return 2;
        }
        small.push_back(std::move(p));
    }
    const int rows = (static_cast<int>(small.size()) + columns - 1) / columns;
    const int across = std::min(columns, static_cast<int>(small.size()));
    Picture sheet;
    sheet.w = across * small[0].w + (across - 1) * Gap;
    sheet.h = rows * small[0].h + (rows - 1) * Gap;
    sheet.rgb.assign(static_cast<size_t>(sheet.w) * sheet.h * 3, 128);
    for (size_t i = 0; i < small.size(); ++i) {
        const int x0 = static_cast<int>(i) % columns * (small[0].w + Gap);
        const int y0 = static_cast<int>(i) / columns * (small[0].h + Gap);
        for (int y = 0; y < small[i].h; ++y)
            for (int x = 0; x < small[i].w; ++x) std::copy_n(small[i].at(x, y), 3, sheet.at(x0 + x, y0 + y));
    }
    SurfaceHandle out(SDL_CreateRGBSurfaceWithFormat(0, sheet.w, sheet.h, 24, SDL_PIXELFORMAT_RGB24));
    if (!out) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 2;
    }
    for (int y = 0; y < sheet.h; ++y)
        for (int x = 0; x < sheet.w; ++x)
            for (int c = 0; c < 3; ++c)
                static_cast<Uint8*>(out->pixels)[y * out->pitch + x * 3 + c] = byte(sheet.at(x, y)[c]);
    if (IMG_SaveJPG(out.get(), sheetPath.c_str(), 60) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", sheetPath.c_str(), IMG_GetError());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "reduce") return reduceCommand(args[1], args[2]);
    if (args.size() == 4 && args[0] == "check") return checkCommand(args[1], args[2], args[3]);
    if (args.size() >= 4 && args[0] == "tile")
        return tileCommand(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    std::fprintf(stderr,
                 "usage: screen_compare reduce SHOT.png OUT.png\n"
                 "       screen_compare check SHOT.png REFERENCE.png SHEET.png\n"
                 "       screen_compare tile SHEET.jpg COLUMNS SHOT.png...\n");
    return 2;
}

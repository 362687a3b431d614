// Checks what a screenshot shows, against the game's own report of where each
// picture and label sits on it (tumbo --screenshot OUT.png --rects R.json):
//
//   screenshot_check SHOT.png RECTS.json PICTURES_DIR [NAME...]
//       Every picture that can be judged (opaque, whole, not under anything
//       drawn later) must look like its SVG drawn into its rectangle, and every
//       label must have ink of its colour in its rectangle. The NAMEs must be
//       among the judged ones. A few of each kind must be judged at all.
//   screenshot_check --differ A.png B.png
//       The two pictures must differ over a good part of the screen.
//
// Exit 0 when the checks hold, 1 when one fails (each failure named), 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/SdlHandles.h"

namespace {

// A picture is judged on the pixels its SVG covers fully; it passes when most
// of them are its colours. A label passes when enough of its rectangle has its
// colour (text covers a fifth to a half of its box; a background of another
// colour has next to none).
constexpr int MinPixelsJudged = 150;
constexpr int ChannelTolerance = 48;
constexpr double PictureMatchNeeded = 0.6;
constexpr double LabelInkNeeded = 0.04;
constexpr int LabelChannelTolerance = 64;
constexpr size_t MinPicturesJudged = 3, MinLabelsJudged = 1;
// Two screens differ when this share of their pixels differ clearly.
constexpr double DifferNeeded = 0.05;

struct Image {
    SurfaceHandle s;
    int w() const { return s->w; }
    int h() const { return s->h; }
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
};

struct Rgba {
    int r, g, b, a;
};
Rgba unpack(Uint32 v) {
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255),
            static_cast<int>(v >> 24)};
}
int distance(Rgba p, Rgba q) { return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}); }

// In ARGB8888, so every pixel reads the same way.
bool load(Image& img, SurfaceHandle loaded, const std::string& what, std::string& error) {
    if (!loaded) {
        error = "cannot read " + what + ": " + IMG_GetError();
        return false;
    }
    img.s.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!img.s) error = "cannot convert " + what + ": " + SDL_GetError();
    return img.s != nullptr;
}

bool loadPng(Image& img, const std::string& path, std::string& error) {
    return load(img, SurfaceHandle(IMG_Load(path.c_str())), path, error);
}

bool loadSvg(Image& img, const std::string& path, int w, int h, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot open " + path;
        return false;
    }
    SurfaceHandle s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    return load(img, std::move(s), path, error);
}

struct Item {
    std::string kind, name, what;
    Rgba color;
    double x, y, w, h, rotation;
    bool flipX, flipY;
    std::string fill;
    double fillAmount;
};

// Screen bounds of an item's rectangle, turned.
void bounds(const Item& i, double& x0, double& y0, double& x1, double& y1) {
    double a = i.rotation * M_PI / 180, c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    double hw = (i.w * c + i.h * s) / 2, hh = (i.w * s + i.h * c) / 2;
    double cx = i.x + i.w / 2, cy = i.y + i.h / 2;
    x0 = cx - hw;
    y0 = cy - hh;
    x1 = cx + hw;
    y1 = cy + hh;
}

// Calls fn(x, y, u, t) for each screen pixel whose centre lies in the item's
// turned rectangle, with (u, t) where it falls in the rectangle (0..1, t down).
template <class Fn>
void forEachPixel(const Item& it, int screenW, int screenH, Fn fn) {
    double bx0, by0, bx1, by1;
    bounds(it, bx0, by0, bx1, by1);
    int x0 = std::max(0, static_cast<int>(std::floor(bx0))), y0 = std::max(0, static_cast<int>(std::floor(by0)));
    int x1 = std::min(screenW, static_cast<int>(std::ceil(bx1))),
        y1 = std::min(screenH, static_cast<int>(std::ceil(by1)));
    double a = it.rotation * M_PI / 180, c = std::cos(a), s = std::sin(a);
    double cx = it.x + it.w / 2, cy = it.y + it.h / 2;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Back into the rectangle's own axes: the world turns counter-clockwise, y up.
            double wx = x + 0.5 - cx, wy = -(y + 0.5 - cy);
            double lx = wx * c + wy * s, ly = -wx * s + wy * c;
            double u = lx / it.w + 0.5, t = -ly / it.h + 0.5;
            if (u < 0 || u >= 1 || t < 0 || t >= 1) continue;
            fn(x, y, u, t);
        }
}

// Pixels covered by anything drawn after item `index`.
class Cover {
public:
    Cover(const std::vector<Item>& items, size_t index) {
        for (size_t k = index + 1; k < items.size(); ++k) {
            const Item& i = items[k];
            if (i.color.a == 0 || i.w <= 0 || i.h <= 0) continue;
            Box b;
            bounds(i, b.x0, b.y0, b.x1, b.y1);
            boxes_.push_back(b);
        }
    }
    bool covered(int x, int y) const {
        for (const Box& b : boxes_)
            if (x + 0.5 >= b.x0 && x + 0.5 <= b.x1 && y + 0.5 >= b.y0 && y + 0.5 <= b.y1) return true;
        return false;
    }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> boxes_;
};

struct Verdict {
    bool judged = false, passed = false;
    std::string detail;
};

// The SVG drawn into the rectangle, tinted by the item's colour, against the shot.
Verdict judgePicture(const Image& shot, const std::vector<Item>& items, size_t index, const std::string& pictures,
                     std::string& error) {
    const Item& it = items[index];
    Verdict v;
    bool wholePicture = it.fill == "none" || it.fillAmount >= 1;
    if (!wholePicture || it.color.a < 242 || it.w < 8 || it.h < 8) return v;
    Image svg;
    if (!loadSvg(svg, pictures + "/" + it.what + ".svg", static_cast<int>(std::lround(it.w)),
                 static_cast<int>(std::lround(it.h)), error))
        return v;
    Cover cover(items, index);
    long judged = 0, matching = 0;
    forEachPixel(it, shot.w(), shot.h(), [&](int x, int y, double u, double t) {
        if (it.flipX) u = 1 - u;
        if (it.flipY) t = 1 - t;
        Rgba p = unpack(svg.at(std::min(svg.w() - 1, static_cast<int>(u * svg.w())),
                               std::min(svg.h() - 1, static_cast<int>(t * svg.h()))));
        if (p.a < 251 || cover.covered(x, y)) return;
        Rgba want{p.r * it.color.r / 255, p.g * it.color.g / 255, p.b * it.color.b / 255, 255};
        ++judged;
        matching += distance(unpack(shot.at(x, y)), want) <= ChannelTolerance;
    });
    if (judged < MinPixelsJudged) {
        v.detail = "only " + std::to_string(judged) + " opaque pixels in sight";
        return v;
    }
    v.judged = true;
    double share = static_cast<double>(matching) / judged;
    v.passed = share >= PictureMatchNeeded;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.0f%% of %ld pixels look like the picture", share * 100, judged);
    v.detail = buf;
    return v;
}

// Ink of the label's colour inside its rectangle.
Verdict judgeLabel(const Image& shot, const std::vector<Item>& items, size_t index) {
    const Item& it = items[index];
    Verdict v;
    if (it.color.a < 242) return v;
    Cover cover(items, index);
    long judged = 0, ink = 0;
    forEachPixel(it, shot.w(), shot.h(), [&](int x, int y, double, double) {
        if (cover.covered(x, y)) return;
        ++judged;
        ink += distance(unpack(shot.at(x, y)), it.color) <= LabelChannelTolerance;
    });
    if (judged < MinPixelsJudged) {
        v.detail = "only " + std::to_string(judged) + " pixels in sight";
        return v;
    }
    v.judged = true;
    double share = static_cast<double>(ink) / judged;
    v.passed = share >= LabelInkNeeded;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.1f%% of %ld pixels have its colour", share * 100, judged);
    v.detail = buf;
    return v;
}

bool readItems(const std::string& path, int& width, int& height, std::vector<Item>& items, std::string& error) {
    std::ifstream f(path);
    if (!f) {
        error = "cannot read " + path;
        return false;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(f);
        width = j.at("width");
        height = j.at("height");
        for (const auto& e : j.at("items")) {
            Item i;
            i.kind = e.at("kind");
            i.name = e.at("name");
            i.what = e.at("what");
            const auto& c = e.at("color");
            i.color = {c.at(0), c.at(1), c.at(2), c.at(3)};
            const auto& r = e.at("rect");
            i.x = r.at(0);
            i.y = r.at(1);
            i.w = r.at(2);
            i.h = r.at(3);
            i.rotation = e.at("rotation");
            i.flipX = e.at("flipX");
            i.flipY = e.at("flipY");
            i.fill = e.at("fill");
            i.fillAmount = e.at("fillAmount");
            items.push_back(std::move(i));
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    return true;
}

int checkShot(const std::string& shotPath, const std::string& rectsPath, const std::string& pictures,
              const std::vector<std::string>& required) {
    std::string error;
    Image shot;
    int width = 0, height = 0;
    std::vector<Item> items;
    if (!loadPng(shot, shotPath, error) || !readItems(rectsPath, width, height, items, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (shot.w() != width || shot.h() != height) {
        std::printf("%s is %dx%d, not the %dx%d of the screen\n", shotPath.c_str(), shot.w(), shot.h(), width, height);
        return 1;
    }
    size_t pictureCount = 0, labelCount = 0;
    std::set<std::string> passedNames;
    std::map<std::string, std::string> notJudged;
    std::vector<std::string> failures;
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        Verdict v;
        if (it.kind == "picture") {
            v = judgePicture(shot, items, k, pictures, error);
            if (!error.empty()) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        } else if (it.kind == "text") {
            v = judgeLabel(shot, items, k);
        }
        std::string line = it.kind + " \"" + it.name + "\" (" + it.what + "): " + v.detail;
        if (!v.judged) {
            if (!v.detail.empty()) notJudged[it.name] = line;
            continue;
        }
        (it.kind == "picture" ? pictureCount : labelCount) += 1;
        std::printf("%s %s\n", v.passed ? "ok  " : "FAIL", line.c_str());
        if (v.passed)
            passedNames.insert(it.name);
        else
            failures.push_back(line);
    }
    for (const std::string& n : required)
        if (!passedNames.count(n)) {
            std::printf("FAIL \"%s\" is not seen on the screen where it is reported%s\n", n.c_str(),
                        notJudged.count(n) ? (" (" + notJudged[n] + ")").c_str() : "");
            failures.push_back(n);
        }
    if (pictureCount < MinPicturesJudged || labelCount < MinLabelsJudged) {
        std::printf("too little to judge: %zu pictures and %zu labels\n", pictureCount, labelCount);
        failures.push_back("counts");
    }
    std::printf("%s: %zu pictures and %zu labels judged, %zu failed\n", shotPath.c_str(), pictureCount, labelCount,
                failures.size());
    return failures.empty() ? 0 : 1;
}

int checkDiffer(const std::string& a, const std::string& b) {
    std::string error;
    Image one, two;
    if (!loadPng(one, a, error) || !loadPng(two, b, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (one.w() != two.w() || one.h() != two.h()) {
        std::printf("%s and %s differ in size\n", a.c_str(), b.c_str());
        return 0;
    }
    long differing = 0;
    for (int y = 0; y < one.h(); ++y)
        for (int x = 0; x < one.w(); ++x) differing += distance(unpack(one.at(x, y)), unpack(two.at(x, y))) > 40;
    double share = static_cast<double>(differing) / (static_cast<double>(one.w()) * one.h());
    std::printf("%s and %s differ in %.1f%% of their pixels\n", a.c_str(), b.c_str(), share * 100);
    return share >= DifferNeeded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--differ") return checkDiffer(args[1], args[2]);
    if (args.size() >= 3 && args[0] != "--differ")
        return checkShot(args[0], args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    std::fprintf(stderr,
                 "usage: screenshot_check SHOT.png RECTS.json PICTURES_DIR [NAME...]\n"
                 "       screenshot_check --differ A.png B.png\n");
    return 2;
}

// Checks the labels of screens drawn in another language against the same
// screens in English, from the game's report of where each picture and label
// sits (the JSON that `tumbo --script F --rects DIR` writes for each screenshot):
//
//   text_fit_check --fit ENGLISH_DIR OTHER_DIR
//       Every label that fits in English fits in the other language: it stays
//       on the screen, inside the picture it sits on (a button, a panel), and
//       clear of the other labels and of the pictures inside its box (a
//       button's icon). What already touches in English is left as it is.
//   text_fit_check --missing KEYS.json DIR
//       Every text a screen shows that holds a letter has an entry in the key
//       list (numbers read as {0}, {1}...), else it is named with its object.
//
// Exit 0 when the checks hold, 1 when one fails (each failure named), 2 on bad input.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/Translations.h"

namespace fs = std::filesystem;

namespace {

// A label may reach this many pixels past its box or into a neighbour before
// it counts: antialiasing and the glyphs' own side bearings.
constexpr float Slack = 3;
// A picture this large (of the screen's area) is a backdrop, not a label's box.
constexpr float BackdropShare = 0.6f;
constexpr float Invisible = 13;  // alpha (of 255) under which an item shows nothing

struct Item {
    bool text = false;
    std::string name, what, english;
    float x = 0, y = 0, w = 0, h = 0;
    size_t order = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
};

struct Screen {
    float width = 0, height = 0;
    std::vector<Item> items;
};

bool readScreen(const fs::path& file, Screen& out, std::string& error) {
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("items") || !j["items"].is_array()) {
        error = file.string() + ": not a screen report";
        return false;
    }
    out.width = j.value("width", 0.0f);
    out.height = j.value("height", 0.0f);
    size_t order = 0;
    for (const auto& e : j["items"]) {
        ++order;
        const std::string kind = e.value("kind", "");
        if (kind != "text" && kind != "picture") continue;
        const auto& r = e["rect"];
        const auto& c = e["color"];
        if (!r.is_array() || r.size() != 4 || !c.is_array() || c.size() != 4) continue;
        Item i;
        i.text = kind == "text";
        i.name = e.value("name", "");
        i.what = e.value("what", "");
        i.english = e.value("english", i.what);
        i.x = r[0].get<float>();
        i.y = r[1].get<float>();
        i.w = r[2].get<float>();
        i.h = r[3].get<float>();
        i.order = order;
        // Hidden, empty or wholly off the screen (a title page parked aside): not shown.
        if (c[3].get<float>() < Invisible || i.w <= 0 || i.h <= 0) continue;
        if (i.right() <= 0 || i.x >= out.width || i.bottom() <= 0 || i.y >= out.height) continue;
        out.items.push_back(i);
    }
    return true;
}

bool crosses(const Item& a, const Item& b) {
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > Slack &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > Slack;
}

bool holdsPoint(const Item& box, float px, float py) {
    return px >= box.x && px <= box.right() && py >= box.y && py <= box.bottom();
}

// The picture a label sits on: the smallest drawn before it under its centre.
const Item* boxOf(const Screen& s, const Item& t) {
    const Item* best = nullptr;
    const float cx = t.x + t.w / 2, cy = t.y + t.h / 2;
    for (const Item& p : s.items) {
        if (p.text || p.order > t.order || !holdsPoint(p, cx, cy)) continue;
        if (p.w * p.h > BackdropShare * s.width * s.height) continue;
        if (!best || p.w * p.h < best->w * best->h) best = &p;
    }
    return best;
}

// Whether a picture drawn between two labels covers where they meet: the
// later one is on a panel over the other, which the panel hides.
bool coveredBetween(const Screen& s, const Item& a, const Item& b) {
    const Item& under = a.order < b.order ? a : b;
    const Item& over = a.order < b.order ? b : a;
    const float left = std::max(a.x, b.x), right = std::min(a.right(), b.right());
    const float top = std::max(a.y, b.y), bottom = std::min(a.bottom(), b.bottom());
    return std::any_of(s.items.begin(), s.items.end(), [&](const Item& p) {
        return !p.text && p.order > under.order && p.order < over.order && p.x <= left && p.right() >= right &&
               p.y <= top && p.bottom() >= bottom;
    });
}

// Whether a picture drawn later hides the whole label (a panel over a page).
bool underPanel(const Screen& s, const Item& t) {
    return std::any_of(s.items.begin(), s.items.end(), [&](const Item& p) {
        return !p.text && p.order > t.order && p.x <= t.x && p.right() >= t.right() && p.y <= t.y &&
               p.bottom() >= t.bottom();
    });
}

// What is wrong with each label of a screen, by the label's name: "runs past
// the screen's edge", "runs out of BOX", "overlaps NAME".
std::map<std::string, std::set<std::string>> problems(const Screen& s) {
    std::map<std::string, std::set<std::string>> out;
    for (const Item& t : s.items) {
        if (!t.text || underPanel(s, t)) continue;
        std::set<std::string>& p = out[t.name];
        if (t.x < -Slack || t.right() > s.width + Slack) p.insert("runs past the screen's edge");
        const Item* box = boxOf(s, t);
        if (box && (t.x < box->x - Slack || t.right() > box->right() + Slack)) p.insert("runs out of " + box->name);
        for (const Item& o : s.items) {
            if (&o == &t || !crosses(t, o)) continue;
            if (o.text) {
                if (!coveredBetween(s, t, o)) p.insert("overlaps the label " + o.name);
                continue;
            }
            // A picture on the label's box, inside it: an icon beside the text.
            const bool inBox = box && &o != box && o.order > box->order && o.x >= box->x - Slack &&
                               o.right() <= box->right() + Slack && o.y >= box->y - Slack &&
                               o.bottom() <= box->bottom() + Slack;
            if (inBox) p.insert("overlaps the picture " + o.name);
        }
    }
    return out;
}

int checkFit(const fs::path& englishDir, const fs::path& otherDir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(otherDir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "%s holds no screen reports\n", otherDir.c_str());
        return 2;
    }
    int failures = 0;
    for (const fs::path& f : files) {
        Screen english, other;
        std::string error;
        if (!readScreen(englishDir / f.filename(), english, error) || !readScreen(f, other, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        const auto before = problems(english);
        for (const auto& [name, found] : problems(other)) {
            const auto was = before.find(name);
            for (const std::string& p : found) {
                if (was != before.end() && was->second.count(p)) continue;
                const auto t = std::find_if(other.items.begin(), other.items.end(),
                                            [&](const Item& i) { return i.text && i.name == name; });
                std::printf("%s: %s \"%s\" (English \"%s\") %s\n", f.stem().c_str(), name.c_str(), t->what.c_str(),
                            t->english.c_str(), p.c_str());
                ++failures;
            }
        }
    }
    std::printf("%zu screens of %s: %d labels that do not fit\n", files.size(), otherDir.filename().c_str(), failures);
    return failures ? 1 : 0;
}

// Whether a key holds words to translate: a letter outside its places, where
// the multiplier's "x" before a number is a sign ("x{0}", "+{0}").
bool wordsIn(const std::string& key) {
    std::string rest = key;
    for (const std::string& p : Translations::places(key)) {
        const size_t at = rest.find(p);
        const bool sign =
            at > 0 && rest[at - 1] == 'x' && (at == 1 || !std::isalpha(static_cast<unsigned char>(rest[at - 2])));
        rest.erase(sign ? at - 1 : at, p.size() + (sign ? 1 : 0));
    }
    return std::any_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isalpha(c); });
}

int checkMissing(const fs::path& keysFile, const fs::path& dir) {
    std::ifstream in(keysFile);
    const nlohmann::json keys = nlohmann::json::parse(in, nullptr, false);
    if (keys.is_discarded() || !keys.is_array()) {
        std::fprintf(stderr, "%s: expected a list of texts\n", keysFile.c_str());
        return 2;
    }
    std::set<std::string> known;
    for (const auto& k : keys)
        if (k.is_string()) known.insert(k.get<std::string>());
    std::set<std::string> reported;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        Screen s;
        std::string error;
        if (!readScreen(e.path(), s, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (const Item& i : s.items) {
            if (!i.text) continue;
            const std::string key = Translations::keyOf(i.english);
            if (known.count(key) || !wordsIn(key)) continue;
            if (!reported.insert(i.name + "\n" + key).second) continue;
            std::printf("%s: %s shows \"%s\", which has no entry in %s (add \"%s\" to every language)\n",
                        e.path().stem().c_str(), i.name.c_str(), i.english.c_str(), keysFile.filename().c_str(),
                        key.c_str());
        }
    }
    return reported.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 4 && mode == "--fit") return checkFit(argv[2], argv[3]);
    if (argc == 4 && mode == "--missing") return checkMissing(argv[2], argv[3]);
    std::fprintf(stderr, "usage: text_fit_check --fit ENGLISH_DIR OTHER_DIR | --missing KEYS.json DIR\n");
    return 2;
}

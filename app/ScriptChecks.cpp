#include "app/ScriptChecks.h"

#include <cmath>
#include <functional>
#include <map>

#include "app/GameHost.h"
#include "app/ScriptFields.h"

namespace script {

namespace {

struct ExpectRule {
    size_t minArgs, maxArgs;  // counted after the kind
    const char* usage;
    std::function<std::string(const Args&)> check;  // args after the kind
};

const std::map<std::string, ExpectRule>& expectRules() {
    static const std::map<std::string, ExpectRule> rules = {
        {"pref",
         {3, 3, "expect pref KEY OP VALUE",
          [](const Args& a) {
              if (keyIsText(a[0]))
                  return a[1] == "==" || a[1] == "!=" ? "" : inQuotes(a[1]) + " is not == or != (texts)";
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"state",
         {3, 3, "expect state NAME OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"exists", {1, 1, "expect exists NAME", nullptr}},
        {"missing", {1, 1, "expect missing NAME", nullptr}},
        {"shown", {1, 1, "expect shown NAME", nullptr}},
        {"hidden", {1, 1, "expect hidden NAME", nullptr}},
        {"count",
         {3, 3, "expect count NAME OP N",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return checkNonNegative(a[2], true);
          }}},
        {"text",
         {3, 3, "expect text NAME == \"TEXT\"",
          [](const Args& a) {
              if (a[1] != "==" && a[1] != "!=") return inQuotes(a[1]) + " is not == or != (texts)";
              return std::string();
          }}},
        {"drawn",
         {3, 3, "expect drawn NAME == \"TEXT\"",
          [](const Args& a) {
              if (a[1] != "==" && a[1] != "!=") return inQuotes(a[1]) + " is not == or != (texts)";
              return std::string();
          }}},
        {"scale",
         {4, 5, "expect scale NAME X Y Z [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 5 ? checkNonNegative(a[4], false) : "";
          }}},
        {"localpos",
         {4, 5, "expect localpos NAME X Y Z [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 5 ? checkNonNegative(a[4], false) : "";
          }}},
        {"picture", {2, 2, "expect picture NAME PICTURE", nullptr}},
        {"mark", {2, 2, "expect mark NAME MARK|none", nullptr}},
        {"pos",
         {3, 4, "expect pos NAME X Y [TOLERANCE]",
          [](const Args& a) {
              if (std::string e = firstNumberError(a, 1); !e.empty()) return e;
              return a.size() == 4 ? checkNonNegative(a[3], false) : "";
          }}},
        {"color",
         {5, 5, "expect color NAME R G B A",
          [](const Args& a) {
              for (size_t i = 1; i < a.size(); ++i) {
                  if (std::string e = numberError(a[i]); !e.empty()) return e;
                  if (real(a[i]) < 0 || real(a[i]) > 255) return inQuotes(a[i]) + " is not within 0..255";
              }
              return std::string();
          }}},
        {"fill",
         {3, 3, "expect fill NAME OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"timescale",
         {2, 2, "expect timescale OP VALUE",
          [](const Args& a) {
              if (std::string e = operatorError(a[0]); !e.empty()) return e;
              return numberError(a[1]);
          }}},
        {"opened",
         {1, 2, "expect opened [starts|contains] \"URL\"",
          [](const Args& a) {
              if (a.size() == 2 && a[0] != "starts" && a[0] != "contains")
                  return inQuotes(a[0]) + " is not starts or contains";
              return std::string();
          }}},
        {"clock",
         {2, 2, "expect clock OP SECONDS",
          [](const Args& a) {
              if (std::string e = operatorError(a[0]); !e.empty()) return e;
              return numberError(a[1]);
          }}},
        {"ad",
         {3, 3, "expect ad shows OP N",
          [](const Args& a) {
              if (a[0] != "shows") return inQuotes(a[0]) + " is not shows";
              if (std::string e = operatorError(a[1]); !e.empty()) return e;
              return numberError(a[2]);
          }}},
        {"focus", {1, 1, "expect focus NAME|none", nullptr}},
        {"sound",
         {1, 1, "expect sound on|paused",
          [](const Args& a) {
              return a[0] == "on" || a[0] == "paused" ? "" : inQuotes(a[0]) + " is not on or paused";
          }}},
    };
    return rules;
}

std::string expectPref(GameHost& host, const Args& a) {
    Prefs& p = host.world().prefs();  // the store the game plays on
    std::string note = p.hasKey(a[0]) ? "" : " (not set)";
    if (keyIsText(a[0])) {
        const std::string got = p.getText(a[0]);
        return (got == a[2]) == (a[1] == "==") ? "" : "actual " + inQuotes(got) + note;
    }
    if (keyIsInt(a[0], a[2])) return compareNumbers(p.getInt(a[0]), a[1], a[2], false, note);
    return compareNumbers(p.getFloat(a[0]), a[1], a[2], true, note);
}

// The first picture in an object's tree, depth first (a planet's is on its child).
const GameObject* firstPictured(const GameObject& o) {
    if (o.sprite) return &o;
    for (auto& child : o.children())
        if (const GameObject* p = firstPictured(*child)) return p;
    return nullptr;
}

// The mark drawn over the object's picture, or "none".
std::string expectMark(const World& world, const GameObject& o, const std::string& expected) {
    const GameObject* pictured = firstPictured(o);
    if (!pictured) return o.name + " has no picture";
    const PictureMarks& marks = world.pictureMarks();
    const PictureMark* m = marks.showing(world) ? marks.find(pictured->sprite->picture) : nullptr;
    const std::string actual = m ? m->picture : "none";
    return actual == expected ? "" : "actual " + inQuotes(actual);
}

// exists / missing: an active object of that name. shown: active with scale x
// not 0. hidden: an object of that name (active or not) that is not shown.
std::string expectPresence(World& world, const std::string& kind, const std::string& name) {
    GameObject* active = world.find(name);
    GameObject* any = active ? active : world.findAny(name);
    auto describe = [&]() -> std::string {
        if (!any) return "actual: not there";
        if (!active) return "actual: there but inactive";
        if (kind == "missing") return "actual: there and active";
        if (active->localScale.x == 0) return "actual: active with scale x 0";
        return "actual: shown";
    };
    bool shown = active && active->localScale.x != 0;
    bool holds = kind == "exists"    ? active != nullptr
                 : kind == "missing" ? active == nullptr
                 : kind == "shown"   ? shown
                                     : any && !shown;
    return holds ? "" : describe();
}

}  // namespace

std::string expectLineError(const Args& a) {
    auto& rules = expectRules();
    auto it = rules.find(a[0]);
    if (it == rules.end()) return "unknown check " + inQuotes(a[0]);
    Args rest(a.begin() + 1, a.end());
    const ExpectRule& r = it->second;
    if (rest.size() < r.minArgs || rest.size() > r.maxArgs) return std::string("usage: ") + r.usage;
    return r.check ? r.check(rest) : "";
}

std::string evaluateExpect(GameHost& host, const Args& line) {
    const std::string& kind = line[0];
    const Args a(line.begin() + 1, line.end());
    World& world = host.world();
    if (kind == "pref") return expectPref(host, a);
    if (kind == "state") return expectField(world.staticFields(), a);
    if (kind == "timescale") return compareNumbers(world.timeScale(), a[0], a[1], true);
    if (kind == "clock") return compareNumbers(world.time(), a[0], a[1], true);
    if (kind == "ad") return compareNumbers(host.video().shows(), a[1], a[2], false);
    if (kind == "sound") {
        bool paused = host.mixer().paused();
        return paused == (a[0] == "paused") ? "" : std::string("actual ") + (paused ? "paused" : "on");
    }
    if (kind == "focus") {
        // The control the focus ring shows on; none when the ring does not show.
        const GameObject* f = world.keyFocus().ring() ? world.byId(world.keyFocus().focused()) : nullptr;
        const std::string actual = f ? f->name : "none";
        return actual == a[0] ? "" : "actual " + inQuotes(actual);
    }
    if (kind == "opened") {
        const auto& urls = host.recordedUrls()->opened;
        if (urls.empty()) return "actual: no address opened";
        const std::string& last = urls.back();
        bool ok = a.size() == 1      ? last == a[0]
                  : a[0] == "starts" ? last.rfind(a[1], 0) == 0
                                     : last.find(a[1]) != std::string::npos;
        return ok ? "" : "actual " + inQuotes(last);
    }
    if (kind == "count") return compareNumbers(static_cast<double>(world.findAll(a[0]).size()), a[1], a[2], false);
    if (kind == "exists" || kind == "missing" || kind == "shown" || kind == "hidden")
        return expectPresence(world, kind, a[0]);

    GameObject* o = world.find(a[0]);
    if (!o) return "no object " + inQuotes(a[0]);
    if (kind == "text") {
        if (!o->label) return a[0] + " has no text";
        bool same = o->label->text == a[2];
        return same == (a[1] == "==") ? "" : "actual " + inQuotes(o->label->text);
    }
    // The label as the player reads it, in the language shown.
    if (kind == "drawn") {
        if (!o->label) return a[0] + " has no text";
        const std::string drawn = world.shownText(*o->label);
        return (drawn == a[2]) == (a[1] == "==") ? "" : "actual " + inQuotes(drawn);
    }
    if (kind == "picture") {
        if (!o->sprite) return a[0] + " has no picture";
        return o->sprite->picture == a[1] ? "" : "actual " + inQuotes(o->sprite->picture);
    }
    if (kind == "mark") return expectMark(world, *o, a[1]);
    if (kind == "localpos") {
        const Vec3 v = o->localPosition;
        double tol = a.size() > 4 ? real(a[4]) : PlaceTolerance;
        const float got[3] = {v.x, v.y, v.z};
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - real(a[i + 1])) > tol) return "actual " + vecText(v);
        return "";
    }
    if (kind == "scale" || kind == "pos") {
        bool scale = kind == "scale";
        Vec3 v = scale ? o->localScale : o->position();
        size_t n = scale ? 3 : 2;
        double tol = a.size() > n + 1 ? real(a[n + 1]) : PlaceTolerance;
        const float got[3] = {v.x, v.y, v.z};
        for (size_t i = 0; i < n; ++i)
            if (std::abs(got[i] - real(a[i + 1])) > tol)
                return "actual " + (scale ? vecText(v) : "(" + fmt(v.x) + ", " + fmt(v.y) + ")");
        return "";
    }
    if (kind == "fill") {
        if (!o->sprite) return a[0] + " has no picture";
        return compareNumbers(o->sprite->fillAmount, a[1], a[2], true);
    }
    if (kind == "color") {
        Color col;
        if (o->sprite)
            col = o->sprite->color;
        else if (o->label)
            col = o->label->color;
        else
            return a[0] + " has no picture or text";
        const float got[4] = {col.r * 255, col.g * 255, col.b * 255, col.a * 255};
        for (size_t i = 0; i < 4; ++i)
            if (std::abs(got[i] - real(a[i + 1])) > 1.0 + 1e-3)
                return "actual " + fmt(std::lround(got[0])) + " " + fmt(std::lround(got[1])) + " " +
                       fmt(std::lround(got[2])) + " " + fmt(std::lround(got[3]));
        return "";
    }
    return "unknown check " + inQuotes(kind);  // the parser knows every check
}

}  // namespace script

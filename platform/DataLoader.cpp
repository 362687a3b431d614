#include "platform/DataLoader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/Animator.h"
#include "platform/Builtins.h"
#include "platform/PictureCheck.h"
#include "platform/Renderer.h"
#include "platform/World.h"
#include "platform/audio/SoundBank.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Callers must test err, not the returned text: an empty file also gives an empty string. Binary
// mode keeps the bytes as they are on disk.
std::string readFile(const fs::path& p, std::string& err) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        err = p.string() + ": cannot be read";
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A missing or unreadable folder gives an empty list through ec instead of an exception; loadAll()
// reports that. Directory order is unspecified, so sorting is what makes the load order, and with
// it the order of messages, repeatable.
std::vector<fs::path> jsonFilesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // Files ending in ".part.json" are pieces of a scene, read through its "include".
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json" && !e.path().string().ends_with(".part.json")) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Deeper documents are refused before parsing: objects nest two levels per
// child ("children", then the child), and the data needs far fewer.
constexpr int MaxJsonDepth = 100;
// Places and sizes beyond these are typing errors (the screen is about 13
// units tall); they would overflow on the way to the screen.
constexpr float MaxCoordinate = 10000;
constexpr float MaxScale = 1000;

// A value for a message, cut to a readable length.
std::string shortDump(const json& v) {
    std::string s = v.dump();
    // 61 characters become 57 plus the three dots, 60 in all.
    return s.size() <= 60 ? s : s.substr(0, 57) + "...";
}

std::string number(float limit) { return std::to_string(static_cast<long>(limit)); }

// Line and column (from 1) of a byte offset into `text`.
std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

std::string at(const std::string& file, const std::string& text, size_t offset) {
    auto [line, column] = lineAndColumn(text, offset);
    return file + ": line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where `text` nests deeper than MaxJsonDepth, or npos. Brackets inside strings do not count.
size_t tooDeepAt(const std::string& text) {
    // Runs on the raw text before the parser, so it also meets broken JSON; unbalanced brackets
    // are left for the parser to report. The limit bounds the recursion of object() into children
    // as well. The outermost bracket is level 1, so with a limit of 100 it is the 101st open one
    // whose offset is returned.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash shields the next character, so an escaped quote does not end the string and
        // a bracket after it is still text.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// A parser message for the console: printable and of a readable length.
std::string cut(std::string why) {
    // Cuts before replacing, and replaces byte by byte: a character of two UTF-8 bytes becomes two
    // question marks. The result is at most 160 characters.
    if (why.size() > 160) why = why.substr(0, 157) + "...";
    for (char& c : why)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return why;
}

// Parses a data file; on failure returns the file, line, column and what is wrong.
std::string parseJson(const std::string& text, const std::string& file, json& out) {
    if (size_t deep = tooDeepAt(text); deep != std::string::npos)
        return at(file, text, deep) + ": nested more than " + std::to_string(MaxJsonDepth) + " levels deep";
    // parse_error derives from json::exception, so its handler has to come first; the second one
    // takes what is left, such as numbers out of range.
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library's own text after its position, e.g. "syntax error while parsing value - ...".
        std::string why = e.what();
        if (size_t p = why.find("column "); p != std::string::npos)
            if (size_t colon = why.find(": ", p); colon != std::string::npos) why = why.substr(colon + 2);
        why = cut(why);
        // e.byte counts from 1 and points just past the byte that failed.
        return at(file, text, e.byte > 0 ? e.byte - 1 : 0) + ": not valid JSON: " + why;
    } catch (const json::exception& e) {
        // A number too large for a double: the message quotes it, which finds its place.
        std::string why = e.what();
        // Drops the library's bracketed id in front. For a text holding 1e999 the quoted part is
        // 1e999, and the place shown is its first occurrence in the file; without a quote or a
        // match the message names the file only.
        if (size_t p = why.find("] "); p != std::string::npos) why = why.substr(p + 2);
        std::string where = file;
        if (size_t q = why.find('\''); q != std::string::npos)
            if (size_t q2 = why.find('\'', q + 1); q2 != std::string::npos)
                if (size_t found = text.find(why.substr(q + 1, q2 - q - 1)); found != std::string::npos)
                    where = at(file, text, found);
        return where + ": not valid JSON: " + cut(why);
    }
    return "";
}

void addObjectsInTree(const GameObject& o, std::map<std::string, std::vector<const GameObject*>>& byName) {
    // Files objects at every depth, so a binding can name a nested child. Several objects may
    // share a name, hence a list per name. The raw pointers own nothing.
    byName[o.name].push_back(&o);
    for (const auto& c : o.children()) addObjectsInTree(*c, byName);
}

// Whether the object runs `b`'s operation: on the named component type, or on any.
bool carries(const GameObject& o, const Binding& b) {
    // componentOfType() goes by type alone, so the operation is still looked up in that type's
    // table below. With no component found, c is null and the answer is no.
    const Component* c = b.component.empty() ? o.componentWithOp(b.op) : o.componentOfType(b.component);
    return c && c->type().ops.count(b.op);
}

bool isNumberArray(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    return std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}

}  // namespace

struct DataLoader::Impl {
    DataLoader& L;
    std::string file;
    std::vector<std::string>& errors;

    // A binding kept until the file's objects are read. owner is a raw pointer to an object held
    // by unique_ptr: moving that unique_ptr into a parent or a list leaves the object in place, so
    // owner holds as long as the tree does.
    struct PendingBinding {
        std::string where;
        GameObject* owner;
        Binding b;
    };
    std::vector<PendingBinding> bindings;

    void error(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    }

    // def serves twice: it is returned when the value is wrong, so reading goes on, and its z
    // fills in for a missing third number. A scale of [2, 3] with def (1, 1, 1) gives (2, 3, 1).
    Vec3 vec(const json& v, const std::string& where, const char* field, Vec3 def, float limit = MaxCoordinate) {
        if (!isNumberArray(v, 2) && !isNumberArray(v, 3)) {
            error(where, std::string("field \"") + field + "\": expected [x, y] or [x, y, z], got " + shortDump(v));
            return def;
        }
        // Compared as double, before the narrowing to float, and written as a negated <= so that a
        // value that fails to compare is refused too.
        for (auto& e : v)
            if (!(std::abs(e.get<double>()) <= limit)) {
                error(where, std::string("field \"") + field + "\": " + shortDump(e) + " is out of range (-" +
                                 number(limit) + " to " + number(limit) + ")");
                return def;
            }
        if (v.size() == 2) return {v[0].get<float>(), v[1].get<float>(), def.z};
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    // Three channels get full alpha: [255, 128, 0] is read with 255 as the fourth. Fractions are
    // cut off on the way to whole numbers, so 127.9 counts as 127. A wrong value gives a default
    // Color and a message.
    Color color(const json& v, const std::string& where, const char* field) {
        if (isNumberArray(v, 4) || isNumberArray(v, 3)) {
            for (auto& e : v)
                if (e.get<float>() < 0 || e.get<float>() > 255) {
                    error(where,
                          std::string("field \"") + field + "\": channels go from 0 to 255, got " + shortDump(v));
                    return {};
                }
            return Color::bytes(v[0].get<int>(), v[1].get<int>(), v[2].get<int>(),
                                v.size() > 3 ? v[3].get<int>() : 255);
        }
        error(where, std::string("field \"") + field + "\": expected [r, g, b, a] from 0 to 255, got " + shortDump(v));
        return {};
    }

    // The name is recorded even when the file is missing; the message is what keeps the data out
    // of the world. Names carry no extension: ball is looked up as ball.svg in the pictures
    // folder.
    void picture(const std::string& name, const std::string& where) {
        L.pictures_.insert(name);
        if (!fs::exists(L.roots_.pictures / (name + ".svg")))
            error(where, "picture \"" + name + "\" not found (" + (L.roots_.pictures / (name + ".svg")).string() + ")");
    }

    // Makes a misspelt key an error instead of a setting that silently keeps its default. A key
    // added to the format must therefore be added to the caller's list too. o has to be a JSON
    // object, which callers check beforehand.
    void checkKeys(const json& o, const std::string& where, std::initializer_list<const char*> allowed) {
        for (auto& item : o.items()) {
            const std::string& k = item.key();
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }) == allowed.end())
                error(where, "unknown key \"" + k + "\"");
        }
    }

    // Built in a local and assigned at the end, so a sprite without a picture name leaves
    // obj.sprite as it was. A mistake in an optional part is noted and reading goes on, so that
    // one run can report several.
    void sprite(GameObject& obj, const json& s, const std::string& where) {
        if (!s.is_object()) return error(where, "\"sprite\": expected an object");
        checkKeys(s, where + " > sprite", {"picture", "size", "color", "fill", "fillMethod"});
        Sprite sp;
        if (!s.contains("picture") || !s["picture"].is_string())
            return error(where + " > sprite", "\"picture\": expected a picture name");
        sp.picture = s["picture"];
        picture(sp.picture, where + " > sprite");
        if (s.contains("size")) {
            Vec3 v = vec(s["size"], where + " > sprite", "size", {1, 1, 0});
            sp.width = v.x;
            sp.height = v.y;
        }
        if (s.contains("color")) sp.color = color(s["color"], where + " > sprite", "color");
        if (s.contains("fill")) {
            if (!s["fill"].is_number() || s["fill"].get<float>() < 0 || s["fill"].get<float>() > 1)
                error(where + " > sprite", "\"fill\": expected a number from 0 to 1");
            else
                sp.fillAmount = s["fill"];
        }
        if (s.contains("fillMethod")) {
            std::string m = s["fillMethod"].is_string() ? s["fillMethod"].get<std::string>() : "";
            if (m == "horizontal")
                sp.fillMethod = FillMethod::Horizontal;
            else if (m == "vertical")
                sp.fillMethod = FillMethod::Vertical;
            else if (m == "radial")
                sp.fillMethod = FillMethod::Radial;
            else if (m == "none")
                sp.fillMethod = FillMethod::None;
            else
                error(where + " > sprite",
                      "\"fillMethod\": expected \"horizontal\", \"vertical\", \"radial\" or \"none\"");
        }
        obj.sprite = sp;
    }

    void label(GameObject& obj, const json& s, const std::string& where) {
        if (!s.is_object()) return error(where, "\"label\": expected an object");
        checkKeys(s, where + " > label", {"text", "size", "color", "align", "bold", "verbatim"});
        Label lb;
        if (s.contains("text")) {
            if (!s["text"].is_string())
                error(where + " > label", "\"text\": expected a text");
            else
                lb.text = s["text"];
        }
        if (s.contains("size")) {
            if (!s["size"].is_number() || !(s["size"].get<double>() > 0 && s["size"].get<double>() <= MaxCoordinate))
                error(where + " > label", "\"size\": expected a positive number up to " + number(MaxCoordinate));
            else
                lb.size = s["size"];
        }
        if (s.contains("color")) lb.color = color(s["color"], where + " > label", "color");
        if (s.contains("align")) {
            std::string a = s["align"].is_string() ? s["align"].get<std::string>() : "";
            if (a == "left")
                lb.align = TextAlign::Left;
            else if (a == "right")
                lb.align = TextAlign::Right;
            else if (a == "center")
                lb.align = TextAlign::Center;
            else
                error(where + " > label", "\"align\": expected \"left\", \"center\" or \"right\"");
        }
        if (s.contains("bold")) {
            if (!s["bold"].is_boolean())
                error(where + " > label", "\"bold\": expected true or false");
            else
                lb.bold = s["bold"];
        }
        if (s.contains("verbatim")) {
            if (!s["verbatim"].is_boolean())
                error(where + " > label", "\"verbatim\": expected true or false");
            else
                lb.verbatim = s["verbatim"];
        }
        obj.label = lb;
    }

    // One of box and circle is required. When both are given, box decides and circle is not read;
    // the remaining keys are optional.
    void trigger(GameObject& obj, const json& s, const std::string& where) {
        std::string w = where + " > trigger";
        if (!s.is_object()) return error(where, "\"trigger\": expected an object");
        checkKeys(s, w, {"box", "circle", "offset", "scale", "enabled", "touchable", "contacts"});
        Trigger t;
        if (s.contains("box")) {
            Vec3 v = vec(s["box"], w, "box", {1, 1, 0});
            t.shape = TriggerShape::Box;
            t.width = v.x;
            t.height = v.y;
        } else if (s.contains("circle")) {
            if (!s["circle"].is_number() ||
                !(s["circle"].get<double>() > 0 && s["circle"].get<double>() <= MaxCoordinate))
                error(w, "\"circle\": expected a positive radius up to " + number(MaxCoordinate));
            else
                t.radius = s["circle"];
            t.shape = TriggerShape::Circle;
        } else {
            error(w, "expected \"box\": [w, h] or \"circle\": radius");
        }
        if (s.contains("offset")) t.offset = vec(s["offset"], w, "offset", {});
        if (s.contains("scale")) t.scale = vec(s["scale"], w, "scale", {1, 1, 1}, MaxScale);
        auto flag = [&](const char* k, bool& out) {
            if (!s.contains(k)) return;
            if (!s[k].is_boolean())
                error(w, std::string("\"") + k + "\": expected true or false");
            else
                out = s[k];
        };
        flag("enabled", t.enabled);
        flag("touchable", t.touchable);
        flag("contacts", t.contacts);
        obj.trigger = t;
    }

    // A valid entry goes to two places: out, the list the object keeps, and bindings, the copy
    // that checkBindings() tests. A plain text is short for an entry with only "op", and an empty
    // target means this object. Bad entries are skipped with a message and the rest are still
    // read.
    void bindingList(GameObject& obj, const json& list, std::vector<Binding>& out, const std::string& where) {
        if (!list.is_array()) return error(where, "expected a list of operations");
        for (auto& b : list) {
            Binding bd;
            if (b.is_string()) {
                bd.op = b;
            } else if (b.is_object()) {
                checkKeys(b, where, {"op", "target", "component"});
                if (!b.contains("op") || !b["op"].is_string()) {
                    error(where, "binding needs \"op\"");
                    continue;
                }
                bd.op = b["op"];
                if (b.contains("target") && !b["target"].is_string()) {
                    error(where, "binding \"target\": expected an object name");
                    continue;
                }
                if (b.contains("component") && !b["component"].is_string()) {
                    error(where, "binding \"component\": expected a component type");
                    continue;
                }
                if (b.contains("target")) bd.target = b["target"];
                if (b.contains("component")) bd.component = b["component"];
            } else {
                error(where, "a binding is an operation name or {\"op\": ..., \"target\": ...}, got " + shortDump(b));
                continue;
            }
            out.push_back(bd);
            bindings.push_back({where, &obj, bd});
            // A target may be in a file not read yet, so its name and the operation on it are
            // noted, with the file name in front, for loadAll() to check at the end.
            if (!bd.target.empty()) {
                targetRefs.push_back({file + ": " + where, bd.target});
                targetBindings.push_back({file + ": " + where, bd});
            }
        }
    }

    void component(GameObject& obj, const json& c, const std::string& where) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return error(where, "a component is {\"type\": \"Name\", fields...}");
        std::string type = c["type"];
        const ComponentType* t = ComponentRegistry::instance().find(type);
        std::string w = where + " > " + type;
        if (!t) return error(where, "unknown component \"" + type + "\"");
        auto comp = ComponentRegistry::instance().create(type);
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            auto f = t->fields.find(k);
            if (f == t->fields.end()) {
                error(w, "unknown field \"" + k + "\"");
                continue;
            }
            std::string e = f->second(*comp, v);
            if (!e.empty()) {
                error(w, "field \"" + k + "\": " + e);
                continue;
            }
            auto kind = t->fieldKinds.find(k);
            if (kind != t->fieldKinds.end() && v.is_string()) {
                if (kind->second == "picture") {
                    picture(v.get<std::string>(), w + " field \"" + k + "\"");
                    obj.fieldPictures.push_back(v.get<std::string>());
                }
                if (kind->second == "sound" && L.sounds_ && !L.sounds_->has(v.get<std::string>()))
                    error(w, "field \"" + k + "\": unknown sound \"" + v.get<std::string>() + "\"");
                if (kind->second == "template") obj.fieldTemplates.push_back(v.get<std::string>());
                if (kind->second == "template")
                    templateRefs.push_back({file + ": " + w + " field \"" + k + "\"", v.get<std::string>()});
                if (kind->second == "object") objectRefs.push_back({w + " field \"" + k + "\"", v.get<std::string>()});
            }
        }
        obj.addComponent(std::move(comp));
    }

    std::vector<std::pair<std::string, std::string>> templateRefs, objectRefs;
    std::vector<std::pair<std::string, std::string>> targetRefs;  // (file: where, object name) of bindings
    std::vector<std::pair<std::string, Binding>> targetBindings;  // (file: where, binding) on another object

    // A clip lasts some time, and its events run operations of this object's components.
    void checkAnimators(const GameObject& obj, const std::string& where) {
        for (const auto& c : obj.components()) {
            const auto* a = dynamic_cast<const Animator*>(c.get());
            if (!a) continue;
            for (const auto& [name, clip] : a->clips) {
                std::string w = where + " > Animator clip \"" + name + "\"";
                if (!(clip.duration > 0 && clip.duration <= 3600))
                    error(w, "\"duration\": expected seconds above 0 and up to 3600");
                for (const auto& e : clip.events) {
                    const Component* target = obj.componentWithOp(e.op);
                    if (!target || !target->type().ops.count(e.op))
                        error(w, "event \"" + e.op + "\": no component of this object has that operation");
                }
            }
        }
    }

    // Never returns null: a value that is no object or has no name gives a nameless GameObject and
    // a message, so callers can use the result without a test. Children come from the same
    // function, with where as their parent path; a child Lid of Box is reported as object "Box" >
    // object "Lid".
    std::unique_ptr<GameObject> object(const json& o, const std::string& parentWhere) {
        auto obj = std::make_unique<GameObject>();
        if (!o.is_object()) {
            error(parentWhere, "expected an object, got " + shortDump(o));
            return obj;
        }
        if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty()) {
            error(parentWhere, "object without a \"name\"");
            return obj;
        }
        obj->name = o["name"];
        std::string where = (parentWhere.empty() ? "" : parentWhere + " > ") + "object \"" + obj->name + "\"";
        checkKeys(o, where,
                  {"name", "tag", "active", "pos", "rot", "scale", "sprite", "label", "trigger", "components",
                   "onPress", "onClick", "children", "comment"});
        if (o.contains("tag")) {
            if (!o["tag"].is_string())
                error(where, "\"tag\": expected a text");
            else
                obj->tag = o["tag"];
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean())
                error(where, "\"active\": expected true or false");
            else
                obj->activeSelf = o["active"];
        }
        if (o.contains("pos")) obj->localPosition = vec(o["pos"], where, "pos", {});
        if (o.contains("rot")) {
            if (!o["rot"].is_number() || !(std::abs(o["rot"].get<double>()) <= 36000))
                error(where, "\"rot\": expected degrees (-36000 to 36000)");
            else
                obj->localRotation = o["rot"];
        }
        if (o.contains("scale")) obj->localScale = vec(o["scale"], where, "scale", {1, 1, 1}, MaxScale);
        if (o.contains("sprite")) sprite(*obj, o["sprite"], where);
        if (o.contains("label")) label(*obj, o["label"], where);
        if (o.contains("trigger")) trigger(*obj, o["trigger"], where);
        if (o.contains("components")) {
            if (!o["components"].is_array())
                error(where, "\"components\": expected a list");
            else
                for (auto& c : o["components"]) component(*obj, c, where);
        }
        // Has to follow the whole component list, since a clip event may name an operation of a
        // component listed after the Animator.
        checkAnimators(*obj, where);
        if (o.contains("onPress")) bindingList(*obj, o["onPress"], obj->onPress, where + " > onPress");
        if (o.contains("onClick")) bindingList(*obj, o["onClick"], obj->onClick, where + " > onClick");
        if (o.contains("children")) {
            if (!o["children"].is_array())
                error(where, "\"children\": expected a list");
            else
                for (auto& c : o["children"]) obj->addChild(object(c, where));
        }
        return obj;
    }

    // An operation bound to this object must exist on one of its components; one
    // bound to another object must exist on some registered component type.
    void checkBindings() {
        // Reads through owner, so it runs while the caller still holds the trees.
        for (auto& pb : bindings) {
            const Binding& b = pb.b;
            if (b.target.empty()) {
                Component* c =
                    b.component.empty() ? pb.owner->componentWithOp(b.op) : pb.owner->componentOfType(b.component);
                if (!c || !c->type().ops.count(b.op))
                    error(pb.where, "unknown operation \"" + b.op + "\" (no component of this object has it)");
                continue;
            }
            // For another object only the type level is tested here: some registered type has the
            // operation, or the named one does. Whether the target itself carries it is settled in
            // loadAll().
            bool known = false;
            for (auto& n : ComponentRegistry::instance().names()) {
                const ComponentType* t = ComponentRegistry::instance().find(n);
                if ((b.component.empty() || b.component == n) && t->ops.count(b.op)) known = true;
            }
            if (!known) error(pb.where, "unknown operation \"" + b.op + "\"");
        }
    }
};

DataLoader::DataLoader(World& world, DataRoots roots, const SoundBank* sounds)
    : world_(world), roots_(std::move(roots)), sounds_(sounds) {
    // Component types must be in the registry before the first text is read, since component()
    // finds them there by name.
    registerPlatformComponents();
}

// All or nothing for one file: templates, their names and their open references are stored
// together only when the file is free of errors. A text that does not parse or has the wrong outer
// shape returns with that single message.
std::vector<std::string> DataLoader::loadTemplateText(const std::string& text, const std::string& fileName) {
    std::vector<std::string> errors;
    json doc;
    if (std::string e = parseJson(text, fileName, doc); !e.empty()) return {e};
    Impl im{*this, fileName, errors, {}, {}, {}, {}, {}};
    if (!doc.is_object() || !doc.contains("templates") || !doc["templates"].is_array())
        return {fileName + ": expected {\"templates\": [objects...]}"};
    im.checkKeys(doc, "top level", {"templates", "comment"});
    std::vector<std::unique_ptr<GameObject>> made;
    for (auto& t : doc["templates"]) {
        auto o = im.object(t, "");
        // Looks in the world for templates of earlier files and in made for those of this one,
        // which are not in the world until the file is done.
        bool again = world_.findTemplate(o->name) ||
                     std::any_of(made.begin(), made.end(), [&](const auto& m) { return m->name == o->name; });
        if (again) im.error("template \"" + o->name + "\"", "defined twice");
        made.push_back(std::move(o));
    }
    im.checkBindings();
    if (errors.empty()) {
        // The name lists take plain pointers before the move, after which o must not be used; the
        // objects themselves stay where they are. A template Ball is filed under both Ball(Clone)
        // and Ball.
        for (auto& o : made) {
            // Instances are named after the template plus "(Clone)".
            objectsByName_[o->name + "(Clone)"].push_back(o.get());
            addObjectsInTree(*o, objectsByName_);
            world_.addTemplate(std::move(o));
        }
        templateRefs_.insert(templateRefs_.end(), im.templateRefs.begin(), im.templateRefs.end());
        for (auto& [where, name] : im.objectRefs) laterObjectRefs_.push_back({fileName + ": " + where, name});
        laterObjectRefs_.insert(laterObjectRefs_.end(), im.targetRefs.begin(), im.targetRefs.end());
        laterBindings_.insert(laterBindings_.end(), im.targetBindings.begin(), im.targetBindings.end());
    }
    return errors;
}

// Needs the templates in the world already, as template names are checked here at once. Parts are
// merged before the scene-wide checks, so an object field in the scene file may name an object of
// a part and the other way round. The scene is added only if neither it nor a part gave an error.
std::vector<std::string> DataLoader::loadSceneText(const std::string& text, const std::string& fileName) {
    std::vector<std::string> errors;
    json doc;
    if (std::string e = parseJson(text, fileName, doc); !e.empty()) return {e};
    Impl im{*this, fileName, errors, {}, {}, {}, {}, {}};
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array() || !doc.contains("index") ||
        !doc["index"].is_number_integer() || !doc.contains("scene") || !doc["scene"].is_string())
        return {fileName + ": expected {\"scene\": name, \"index\": n, \"objects\": [...]}"};
    im.checkKeys(doc, "top level", {"scene", "index", "objects", "include", "comment"});
    SceneData s;
    s.name = doc["scene"];
    s.index = doc["index"];
    for (auto& o : doc["objects"]) s.objects.push_back(im.object(o, ""));
    // Pieces of the scene kept in files of their own, appended in the order listed.
    if (doc.contains("include")) {
        if (!doc["include"].is_array()) return {fileName + ": \"include\": expected a list of file names"};
        for (auto& inc : doc["include"]) {
            // Refuses a name with a slash or another ending, because the path is built as
            // data/scenes plus the name: goal.part.json passes, sub/goal.part.json does not. The
            // ending also keeps jsonFilesIn() from loading the part as a scene of its own.
            if (!inc.is_string() || inc.get<std::string>().find('/') != std::string::npos ||
                !inc.get<std::string>().ends_with(".part.json")) {
                errors.push_back(fileName + ": \"include\": expected names of .part.json files beside it, got " +
                                 shortDump(inc));
                continue;
            }
            fs::path partPath = roots_.data / "scenes" / inc.get<std::string>();
            std::string err;
            std::string partText = readFile(partPath, err);
            if (!err.empty()) {
                errors.push_back(fileName + ": included " + err);
                continue;
            }
            json part;
            std::string partName = "data/scenes/" + inc.get<std::string>();
            if (std::string e = parseJson(partText, partName, part); !e.empty()) {
                errors.push_back(e);
                continue;
            }
            if (!part.is_object() || !part.contains("objects") || !part["objects"].is_array()) {
                errors.push_back(partName + ": expected {\"objects\": [...]}");
                continue;
            }
            // A second Impl, so that messages name the part rather than the scene; both write to
            // the same errors.
            Impl pim{*this, partName, errors, {}, {}, {}, {}, {}};
            pim.checkKeys(part, "top level", {"objects", "comment"});
            for (auto& o : part["objects"]) s.objects.push_back(pim.object(o, ""));
            pim.checkBindings();
            // pim ends with this round of the loop, so what it noted is copied to im for the
            // checks below. Its bindings stay behind, having just been checked.
            im.templateRefs.insert(im.templateRefs.end(), pim.templateRefs.begin(), pim.templateRefs.end());
            im.objectRefs.insert(im.objectRefs.end(), pim.objectRefs.begin(), pim.objectRefs.end());
            im.targetRefs.insert(im.targetRefs.end(), pim.targetRefs.begin(), pim.targetRefs.end());
            im.targetBindings.insert(im.targetBindings.end(), pim.targetBindings.begin(), pim.targetBindings.end());
        }
    }
    im.checkBindings();
    for (auto& [where, name] : im.templateRefs)
        if (!world_.findTemplate(name)) errors.push_back(where + ": unknown template \"" + name + "\"");
    // Searches whole trees, not just the top objects. A template name counts as well.
    for (auto& [where, name] : im.objectRefs) {
        bool found = false;
        for (auto& o : s.objects)
            if (o->findInTree(name)) found = true;
        if (!found && !world_.findTemplate(name)) im.error(where, "no object \"" + name + "\" in the scene");
    }
    if (errors.empty()) {
        for (auto& o : s.objects) addObjectsInTree(*o, objectsByName_);
        laterObjectRefs_.insert(laterObjectRefs_.end(), im.targetRefs.begin(), im.targetRefs.end());
        laterBindings_.insert(laterBindings_.end(), im.targetBindings.begin(), im.targetBindings.end());
        world_.addScene(std::move(s));
    }
    return errors;
}

namespace {

// The last whole load of a process that reuses loads: the files it read and
// what it made of them.
struct KeptLoad {
    bool enabled = false;
    std::string files;  // every data and picture file's path and contents, empty when nothing is kept
    std::vector<std::unique_ptr<GameObject>> templates;
    std::vector<SceneData> scenes;
    std::set<std::string> pictures;
};
KeptLoad& keptLoad() {
    static KeptLoad kept;
    return kept;
}

// The paths and contents of every file a load reads, in one string: equal
// strings load to the same objects.
std::string filesOf(const DataRoots& roots) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(roots.data, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    for (auto& e : fs::directory_iterator(roots.pictures, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (auto& f : files) {
        std::string err;
        std::string text = readFile(f, err);
        all += f.string() + '\n' + std::to_string(text.size()) + '\n' + text;
    }
    return all;
}

SceneData copyOf(const SceneData& s) {
    SceneData c{s.name, s.index, {}};
    for (auto& o : s.objects) c.objects.push_back(o->clone());
    return c;
}

}  // namespace

void DataLoader::reuseLoads(bool on) {
    keptLoad() = KeptLoad{};
    keptLoad().enabled = on;
}

std::vector<std::string> DataLoader::loadAll(PictureFiles pictures) {
    KeptLoad& kept = keptLoad();
    // Only a load into an empty world is all of the world's data, and only a
    // load that checked its pictures may stand for one that checks them.
    if (!kept.enabled || pictures != PictureFiles::CheckNow || !world_.templates().empty() || !world_.scenes().empty())
        return loadFiles(pictures);
    std::string files = filesOf(roots_);
    if (!kept.files.empty() && files == kept.files) {
        for (auto& t : kept.templates) world_.addTemplate(t->clone());
        for (auto& s : kept.scenes) world_.addScene(copyOf(s));
        pictures_ = kept.pictures;
        return {};
    }
    auto errors = loadFiles(pictures);
    if (!errors.empty()) return errors;  // damaged data is read afresh each time, for its messages
    kept.files = std::move(files);
    kept.templates.clear();
    kept.scenes.clear();
    for (auto& [name, t] : world_.templates()) kept.templates.push_back(t->clone());
    for (auto& [index, s] : world_.scenes()) kept.scenes.push_back(copyOf(s));
    kept.pictures = pictures_;
    return errors;
}

void DataLoader::begin(PictureFiles pictures) {
    steps_.clear();
    errors_.clear();
    // The folders are listed now; each file is a step of its own, in the order
    // the whole load takes them.
    auto queueFolder = [&](const fs::path& dir, bool scenes) {
        auto files = jsonFilesIn(dir);
        if (files.empty()) steps_.push_back([this, dir] { errors_.push_back(dir.string() + ": no data files found"); });
        for (auto& f : files) steps_.push_back([this, f, scenes] { loadFile(f, scenes); });
    };
    queueFolder(roots_.data / "templates", false);
    // Template references inside templates are checked once all are loaded.
    steps_.push_back([this] {
        for (auto& [where, name] : templateRefs_)
            if (!world_.findTemplate(name)) errors_.push_back(where + ": unknown template \"" + name + "\"");
    });
    queueFolder(roots_.data / "scenes", true);
    steps_.push_back([this] { checkAcrossFiles(); });
    // Every picture file, also those only the code names, is read once at a
    // small size: a damaged one stops the start, not a later frame.
    if (pictures == PictureFiles::CheckNow)
        steps_.push_back([this] {
            auto e = PictureCheck(roots_.pictures).checkRest();
            errors_.insert(errors_.end(), e.begin(), e.end());
        });
}

bool DataLoader::loadNext() {
    if (steps_.empty()) return false;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return !steps_.empty();
}

std::vector<std::string> DataLoader::takeErrors() { return std::exchange(errors_, {}); }

std::vector<std::string> DataLoader::loadFiles(PictureFiles pictures) {
    begin(pictures);
    while (loadNext()) {
    }
    return takeErrors();
}

void DataLoader::loadFile(const fs::path& file, bool scene) {
    std::string err;
    std::string text = readFile(file, err);
    if (!err.empty()) {
        errors_.push_back(err);
        return;
    }
    std::string name = fs::relative(file, roots_.data.parent_path()).string();
    auto e = scene ? loadSceneText(text, name) : loadTemplateText(text, name);
    errors_.insert(errors_.end(), e.begin(), e.end());
}

void DataLoader::checkAcrossFiles() {
    // Bindings and object fields of templates name objects of any scene or template.
    for (auto& [where, name] : laterObjectRefs_)
        if (!objectsByName_.count(name))
            errors_.push_back(where + ": no object \"" + name + "\" in any scene or template");
    // A binding on another object runs an operation that object has: a wrong name
    // would otherwise wait for the press to turn up.
    for (const auto& later : laterBindings_) {
        const std::string& where = later.first;
        const Binding& b = later.second;
        auto it = objectsByName_.find(b.target);
        if (it == objectsByName_.end()) continue;  // reported above
        const auto& objs = it->second;
        if (std::none_of(objs.begin(), objs.end(), [&](const GameObject* o) { return carries(*o, b); }))
            errors_.push_back(where + ": operation \"" + b.op + "\" on object \"" + b.target + "\": " +
                              (b.component.empty() ? "no component of it has that operation"
                                                   : "it has no component " + b.component + " with that operation"));
    }
}

// Tries places in order and takes the first that has both data/scenes and assets/pictures: the
// environment variable, the executable's folder, its parent, the installed layout, then the source
// tree. With no match the source tree's paths are returned anyway, so a result is no proof that
// the folders exist.
DataRoots findDataRoots(const char* argv0) {
    auto ok = [](const fs::path& root) {
        return fs::exists(root / "data" / "scenes") && fs::exists(root / "assets" / "pictures");
    };
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("TUMBO_ROOT")) candidates.emplace_back(env);
    // The executable's own folder: SDL asks the system (it follows a symlink and a
    // lookup in PATH), argv[0] is the fallback.
    fs::path exeDir;
    // The string from SDL belongs to the caller and must go back through SDL_free(); fs::path has
    // its own copy by then.
    if (char* base = SDL_GetBasePath()) {
        exeDir = fs::path(base);
        SDL_free(base);
    } else if (argv0) {
        std::error_code ec;
        // On an error weakly_canonical() returns an empty path, so the test below skips these
        // candidates.
        exeDir = fs::weakly_canonical(fs::path(argv0), ec).parent_path();
    }
    if (!exeDir.empty()) {
        // SDL's path ends in a separator, and parent_path() of "/opt/game/bin/" is only
        // "/opt/game/bin". Without this step the parent candidate below would be the same folder
        // again.
        if (!exeDir.has_filename()) exeDir = exeDir.parent_path();  // "bin/" -> "bin"
        candidates.push_back(exeDir);
        candidates.push_back(exeDir.parent_path());
        // An installed game: P/bin/tumbo with its data in P/share/tumbo.
        candidates.push_back((exeDir / TUMBO_INSTALL_DATA_RELATIVE).lexically_normal());
    }
    candidates.emplace_back(TUMBO_SOURCE_ROOT);
    for (auto& c : candidates)
        if (ok(c)) return {c / "data", c / "assets" / "pictures"};
    return {fs::path(TUMBO_SOURCE_ROOT) / "data", fs::path(TUMBO_SOURCE_ROOT) / "assets" / "pictures"};
}

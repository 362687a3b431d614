#pragma once
// Loads scenes and templates from JSON files under data/ into a World,
// checking everything: unknown keys, component types, fields and operations,
// missing pictures and sounds, bad values. Every error names the file, the
// object path and the field.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.h"

class World;
class SoundBank;

struct DataRoots {
    std::filesystem::path data;      // data/ (scenes/, templates/)
    std::filesystem::path pictures;  // assets/pictures/
};

class DataLoader {
public:
    DataLoader(World& world, DataRoots roots, const SoundBank* sounds = nullptr);

    // Loads every template file, then every scene file, then checks what names
    // objects across files (binding targets, object fields of templates) and
    // reads every picture once (unless the caller checks them later, with a
    // PictureCheck). Returns the errors found (empty on success); nothing is
    // half-added on failure of one object.
    enum class PictureFiles { CheckNow, CheckLater };
    std::vector<std::string> loadAll(PictureFiles pictures = PictureFiles::CheckNow);
    // A process that starts many games on the same data (the unit tests) may
    // read it once: a later loadAll() into an empty world, of files that are
    // byte for byte those of the last load without errors, copies that load's
    // objects instead of reading them again. Off unless turned on.
    static void reuseLoads(bool on);
    // The same in steps, for a caller that spreads the load over several
    // tasks: begin(), then loadNext() (one file, or one check across files)
    // until it returns false, then takeErrors(). The steps and the errors are
    // loadAll's, in its order.
    void begin(PictureFiles pictures = PictureFiles::CheckNow);
    bool loadNext();
    std::vector<std::string> takeErrors();
    std::vector<std::string> loadTemplateText(const std::string& text, const std::string& fileName);
    std::vector<std::string> loadSceneText(const std::string& text, const std::string& fileName);

    // Pictures and sounds named anywhere in the data (for the asset check).
    const std::set<std::string>& picturesUsed() const { return pictures_; }

private:
    struct Impl;
    void loadFile(const std::filesystem::path& file, bool scene);
    void checkAcrossFiles();
    std::deque<std::function<void()>> steps_;  // what the load has still to do
    std::vector<std::string> errors_;          // what it found so far
    World& world_;
    DataRoots roots_;
    const SoundBank* sounds_;
    std::set<std::string> pictures_;
    std::vector<std::pair<std::string, std::string>> templateRefs_;     // (where, name) seen in template files
    std::vector<std::pair<std::string, std::string>> laterObjectRefs_;  // (where, object name) checked at the end
    // Every object of the loaded scenes and templates by name; a template also as "T(Clone)".
    std::map<std::string, std::vector<const GameObject*>> objectsByName_;
    // Bindings that run on another object, checked at the end against the objects of that name.
    std::vector<std::pair<std::string, Binding>> laterBindings_;
    std::vector<std::string> loadFiles(PictureFiles pictures);
    friend struct Impl;
};

// Where data/ and assets/ are: $TUMBO_ROOT, the executable's folder or the one
// above it, the install's data folder relative to the executable (P/bin and
// P/share/tumbo), or the source tree the game was built from.
DataRoots findDataRoots(const char* argv0);

#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/CachePruner.h"
#include "platform/audio/SoundClip.h"

// Sound definitions (data/sounds.json) turned into clips. Loading reads and
// checks every definition; the samples are rendered later, when first needed
// or by prepareNext(), so start-up does no synthesis.
class SoundBank {
public:
    // Returns "" on success or a message naming the file, the sound and the field.
    std::string loadFile(const std::string& path);
    std::string loadJsonText(const std::string& text, const std::string& fileNameForErrors);
    const SoundClip* get(const std::string& name) const;  // null when unknown
    bool has(const std::string& name) const { return get(name) != nullptr; }
    std::vector<std::string> names() const;

    // Keeps rendered clips in `folder` (made when missing), one file per
    // definition, named after a hash of the definition and the synthesis
    // version; later runs read them instead of synthesising. A damaged file is
    // reported on stderr and rebuilt. Takes effect for clips not yet rendered.
    // Empty (the default): no cache, every clip is synthesised when needed.
    void setCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
    // Readies clips not yet rendered, one call a frame: a slice of `budget` of
    // the synthesis of a long clip the mixer is waiting for; else one clip
    // from the cache or one short clip; else a slice of a long loop not played
    // yet, ahead of its first play. Returns false when nothing was left to do.
    static constexpr std::chrono::milliseconds SliceBudget{6};
    bool prepareNext(std::chrono::steady_clock::duration budget = SliceBudget);
    // What the cache reported (damaged files, folders it could not write).
    const std::vector<std::string>& cacheMessages() const { return cacheMessages_; }

    // The user's folder for the sound cache: $XDG_CACHE_HOME/tumbo/sounds or
    // ~/.cache/tumbo/sounds; empty when neither is set, and in the browser.
    static std::filesystem::path defaultCacheFolder();
    // How the window prunes that folder: clips of another synthesis version,
    // unused for 30 days or past 32 MB (least recently used first).
    static CachePolicy cachePrunePolicy();

private:
    std::vector<float> renderCached(const std::string& name);
    bool readCached(const std::string& name, std::vector<float>& samples);
    void writeCached(const std::string& name, const std::vector<float>& samples);
    bool cached(const std::string& name) const;
    void synthesiseSome(const std::string& name, const SoundClip& clip, std::chrono::steady_clock::duration budget);
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::string> cacheKeys_;                    // sound name -> cache file stem
    std::map<std::string, SoundClip::Synthesis> synthesis_;           // sound name -> its synthesis
    std::map<std::string, std::unique_ptr<SynthesisSteps>> inSteps_;  // long clips synthesised a slice a frame
    std::filesystem::path cacheFolder_;
    std::vector<std::string> cacheMessages_;
    bool cacheWriteFailed_ = false;
    CacheUse cacheUses_;  // clips read from the cache in this run, their times refreshed
};

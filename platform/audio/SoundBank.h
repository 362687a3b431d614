#pragma once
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
    // Makes ready one clip that is not yet rendered: first a long clip the
    // mixer is waiting for, then any clip in the cache, then short clips by
    // synthesis (a long loop nobody plays yet is left until it is played).
    // Returns false when nothing was left to do.
    bool prepareNext();
    // What the cache reported (damaged files, folders it could not write).
    const std::vector<std::string>& cacheMessages() const { return cacheMessages_; }

    // The user's folder for the sound cache: $XDG_CACHE_HOME/tumbo/sounds or
    // ~/.cache/tumbo/sounds; empty when neither is set, and in the browser.
    static std::filesystem::path defaultCacheFolder();
    // How the window prunes that folder: clips of another synthesis version,
    // unused for 30 days or past 32 MB (least recently used first).
    static CachePolicy cachePrunePolicy();

private:
    std::vector<float> renderCached(const std::string& name, const std::string& key,
                                    const std::function<std::vector<float>()>& synthesise);
    std::map<std::string, std::unique_ptr<SoundClip>> clips_;
    std::map<std::string, std::string> cacheKeys_;  // sound name -> cache file stem
    std::set<std::string> deferred_;                // long loops prepareNext() leaves to their first play
    std::filesystem::path cacheFolder_;
    std::vector<std::string> cacheMessages_;
    bool cacheWriteFailed_ = false;
    CacheUse cacheUses_;  // clips read from the cache in this run, their times refreshed
};

// The sound bank: the definitions of data/sounds.json (SoundDefinition.h) as
// clips, their samples synthesised (Synthesiser.h) when first needed or a
// slice a frame ahead of use, and kept in the sound cache (SoundCacheFile.h).
#include "platform/audio/SoundBank.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/CacheFolder.h"
#include "platform/audio/SoundCacheFile.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundDefinition.h"
#include "platform/audio/Synthesiser.h"

using nlohmann::json;

bool SoundBank::readCached(const std::string& name, std::vector<float>& samples) {
    if (cacheFolder_.empty()) return false;
    const std::filesystem::path path = cacheFolder_ / (cacheKeys_[name] + ".pcm");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    const SoundClip* clip = get(name);
    const std::string problem = sound::readCacheFile(path, cacheKeys_[name], clip ? clip->frames() : 0, samples);
    if (problem.empty()) {
        cacheUses_.mark(path);
        return true;
    }
    cacheMessages_.push_back("sound cache: " + path.string() + " (sound \"" + name + "\") is damaged: " + problem +
                             "; synthesising the sound again");
    std::fprintf(stderr, "tumbo: %s\n", cacheMessages_.back().c_str());
    return false;
}

void SoundBank::writeCached(const std::string& name, const std::vector<float>& samples) {
    if (cacheFolder_.empty()) return;
    if (!sound::writeCacheFile(cacheFolder_ / (cacheKeys_[name] + ".pcm"), cacheKeys_[name], samples) &&
        !cacheWriteFailed_) {
        cacheWriteFailed_ = true;  // said once: a read-only cache just means synthesis at every start
        cacheMessages_.push_back("sound cache: cannot write in " + cacheFolder_.string() +
                                 "; sounds are synthesised at every start");
        std::fprintf(stderr, "tumbo: %s\n", cacheMessages_.back().c_str());
    }
}

std::vector<float> SoundBank::renderCached(const std::string& name) {
    std::vector<float> samples;
    if (readCached(name, samples)) return samples;
    samples = sound::synthesiseAll(synthesis_.at(name));
    if (const SoundClip* clip = get(name)) samples.resize(clip->frames(), 0.0f);
    writeCached(name, samples);
    return samples;
}

bool SoundBank::cached(const std::string& name) const {
    std::error_code ec;
    return !cacheFolder_.empty() && std::filesystem::exists(cacheFolder_ / (cacheKeys_.at(name) + ".pcm"), ec);
}

void SoundBank::synthesiseSome(const std::string& name, const SoundClip& clip,
                               std::chrono::steady_clock::duration budget) {
    if (cached(name)) {
        clip.samples();
        return;
    }
    std::unique_ptr<SynthesisSteps>& steps = inSteps_[name];
    if (!steps) steps = synthesis_.at(name)();
    const auto until = std::chrono::steady_clock::now() + budget;
    bool complete = false;
    do complete = steps->step();
    while (!complete && std::chrono::steady_clock::now() < until);
    if (!complete) return;
    std::vector<float> samples = steps->take();
    inSteps_.erase(name);
    samples.resize(clip.frames(), 0.0f);
    writeCached(name, samples);
    clip.setSamples(std::move(samples));
}

bool SoundBank::prepareNext(std::chrono::steady_clock::duration budget) {
    // A clip made whole meanwhile (its first use) needs its steps no more.
    std::erase_if(inSteps_, [this](const auto& job) { return get(job.first)->rendered(); });
    for (const auto& [name, clip] : clips_)
        if (!clip->rendered() && clip->wanted()) {
            synthesiseSome(name, *clip, budget);
            return true;
        }
    for (const auto& [name, clip] : clips_)
        if (!clip->rendered() && (!clip->isLong() || cached(name))) {
            clip->samples();
            return true;
        }
    // The long loops last, ahead of their first play, a slice a frame.
    for (const auto& [name, clip] : clips_)
        if (!clip->rendered()) {
            synthesiseSome(name, *clip, budget);
            return true;
        }
    return false;
}

std::filesystem::path SoundBank::defaultCacheFolder() {
    const std::filesystem::path user = userCacheFolder();
    return user.empty() ? user : user / "sounds";
}

CachePolicy SoundBank::cachePrunePolicy() { return sound::cachePolicy(); }

std::string SoundBank::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the file";
    std::stringstream text;
    text << in.rdbuf();
    return loadJsonText(text.str(), path);
}

std::string SoundBank::loadJsonText(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        return file + ": not valid JSON: " + e.what();
    }
    if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_object())
        return file + ": expected an object {\"sounds\": {\"Name\": definition, ...}}";
    for (const auto& [key, value] : root.items())
        if (key != "sounds") return file + ": unknown top-level field \"" + key + "\" (only \"sounds\")";

    // Everything is checked first, so a broken file leaves the bank as it was.
    std::map<std::string, std::unique_ptr<SoundClip>> loaded;
    std::map<std::string, std::string> keys;
    std::map<std::string, SoundClip::Synthesis> synthesis;
    for (const auto& [name, def] : root["sounds"].items()) {
        const std::string where = file + ": sound \"" + name + "\": ";
        if (name.empty()) return file + ": a sound has an empty name";
        if (!def.is_object())
            return where + "expected an object with \"layers\" or \"tracks\", got " + sound::describe(def);
        try {
            sound::Prepared p = sound::prepare(def);
            auto render = [this, clipName = name] { return renderCached(clipName); };
            const auto gain = static_cast<float>(std::pow(10.0, p.loudness / 20));
            loaded[name] = std::make_unique<SoundClip>(name, p.frames, std::move(render), gain, p.copies);
            keys[name] = sound::synthesisKey(def);
            synthesis[name] = std::move(p.synthesis);
        } catch (const sound::FieldError& e) {
            return where + "field \"" + e.field + "\": " + e.problem;
        }
    }
    for (auto& [name, clip] : loaded) {
        clips_[name] = std::move(clip);
        cacheKeys_[name] = keys[name];
        synthesis_[name] = std::move(synthesis[name]);
        inSteps_.erase(name);
    }
    return "";
}

const SoundClip* SoundBank::get(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}
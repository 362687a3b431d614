#include "app/DailyRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "app/GameHost.h"
#include "app/ScriptWords.h"
#include "common/SavedKeys.h"
#include "platform/Prefs.h"
#include "platform/Sha256.h"
#include "round/Appear.h"

namespace daily {

int todayUtc() {
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return static_cast<int>(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
}

unsigned seedFor(int day) {
    // splitmix64 of the day: neighbouring days get unrelated seeds.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::int64_t>(day)) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<unsigned>(z & 0xffffffffU);
}

bool parseDay(const std::string& text, int& day) { return script::parseDate(text, day); }

void writeStartState(Prefs& store, const Prefs* player) {
    // Looks and the player's settings; an assist speed is written into the
    // recording, and the server refuses such a run.
    const SavedKey kept[] = {keys::CurrentSkin, keys::Sound,    keys::Music,     keys::ReducedMotion,
                             keys::TextSize,    keys::LeftHand, keys::GameSpeed, keys::SoundCuesSeen,
                             keys::ColourMarks, keys::Language};
    std::vector<std::pair<std::string, int>> keep;
    if (player)
        for (const SavedKey& k : kept)
            if (player->hasKey(std::string(k.name))) keep.emplace_back(k.name, player->getInt(std::string(k.name)));
    store.deleteAll();
    store.setInt(std::string(keys::TutorialCheck.name), 1);
    for (const auto& [key, value] : keep) store.setInt(key, value);
}

void begin(GameHost& host, Prefs& store, int day, const Prefs* player) {
    writeStartState(store, player);
    host.world().random().seed(seedFor(day));
    roundState().DailyRun = 1;
    host.setDailyDay(day);
    host.fixedClock()->setDay(day);
    host.video().readyAnswer = false;
}

bool active() { return roundState().DailyRun == 1; }
bool roundOver() { return active() && roundState().timerend == 1; }
int score() { return roundState().Score; }

}  // namespace daily

namespace {

std::string computeDataHash(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    Sha256 h;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string content = bytes.str();
        if (f.extension() == ".json") {
            // The compact form: indentation and key order do not count, values do.
            auto j = nlohmann::json::parse(content, nullptr, false);
            if (!j.is_discarded()) content = j.dump();
        }
        const std::string name = f.lexically_relative(root).generic_string();
        h.add(name);
        h.add(std::string(1, '\0'));
        h.add(std::to_string(content.size()));
        h.add(std::string(1, '\0'));
        h.add(content);
    }
    return h.hex();
}

}  // namespace

std::string dataHash(const DataRoots& roots) {
    // Read once per folder: the server asks for every run it checks.
    static std::mutex m;
    static std::map<std::string, std::string> known;
    std::lock_guard<std::mutex> lock(m);
    auto [it, fresh] = known.try_emplace(roots.data.string());
    if (fresh) it->second = computeDataHash(roots.data);
    return it->second;
}

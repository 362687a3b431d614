#include "sharing/SendQueue.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/AtomicFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* FormatTag = "tumbo-send-queue";
constexpr int FormatVersion = 1;

// What is wrong with the file's text, or "" with `runs` filled.
std::string decode(const std::string& text, std::vector<QueuedRun>& runs) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object() || doc.value("format", "") != FormatTag) return "it is not a send queue";
    if (doc.value("version", 0) != FormatVersion) return "its version is not " + std::to_string(FormatVersion);
    const auto list = doc.find("runs");
    if (list == doc.end() || !list->is_array()) return "\"runs\" is not a list";
    for (const json& r : *list) {
        const auto day = r.find("day");
        const auto recording = r.find("recording");
        if (!r.is_object() || day == r.end() || !day->is_number_integer() || recording == r.end() ||
            !recording->is_string())
            return "a run is not a day and a recording";
        runs.push_back({day->get<int>(), recording->get<std::string>()});
    }
    return "";
}

fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + std::to_string(std::time(nullptr));
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) && n < 10000; ++n) candidate = base + "-" + std::to_string(n);
    return candidate;
}

}  // namespace

SendQueue::SendQueue(fs::path file, std::function<void()> afterWrite)
    : file_(std::move(file)), afterWrite_(std::move(afterWrite)) {}

std::string SendQueue::load() {
    runs_.clear();
    if (file_.empty()) return "";
    std::error_code ec;
    if (!fs::exists(file_, ec)) return "";
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string problem = in ? decode(text.str(), runs_) : "it cannot be read";
    if (problem.empty()) return "";
    runs_.clear();
    const fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    const std::string where = ec ? "it could not be moved aside (" + ec.message() + ") and will be replaced"
                                 : "it was kept as " + aside.string();
    if (!ec && afterWrite_) afterWrite_();
    return "the daily runs waiting to be sent (" + file_.string() + ") are damaged: " + problem + "; " + where +
           "; no run waits now";
}

std::string SendQueue::add(QueuedRun run) {
    runs_.push_back(std::move(run));
    if (runs_.size() > MostRuns) runs_.erase(runs_.begin());
    return save();
}

std::string SendQueue::dropFirst() {
    if (!runs_.empty()) runs_.erase(runs_.begin());
    return save();
}

std::string SendQueue::save() {
    if (file_.empty()) return "";
    json list = json::array();
    for (const QueuedRun& r : runs_) list.push_back({{"day", r.day}, {"recording", r.recording}});
    const std::string text = json{{"format", FormatTag}, {"version", FormatVersion}, {"runs", list}}.dump() + "\n";
    if (auto failure = writeFileAtomically(file_, {text}, StoreWrite))
        return "cannot write the daily runs waiting to be sent: " + failure->what;
    if (afterWrite_) afterWrite_();
    return "";
}

#include "platform/Prefs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileKind.h"
#include "platform/Translations.h"

namespace fs = std::filesystem;
using nlohmann::json;
using ValueMap = std::unordered_map<std::string, std::variant<int, float, std::string>>;

namespace {

constexpr const char* FormatTag = "tumbo-prefs";
constexpr int FormatVersion = 1;

std::string errnoText(int err) { return std::strerror(err); }

// Keys and parser messages may carry arbitrary bytes from a damaged file;
// keep messages printable.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return out;
}

// A key or value quoted in a message is cut to a readable length.
std::string shortened(const std::string& s) {
    constexpr size_t Limit = 40;
    return s.size() <= Limit ? s : s.substr(0, Limit) + "...";
}

std::string quoted(const std::string& key) { return "\"" + shortened(printable(key)) + "\""; }

// nlohmann messages start with "[json.exception.xxx] "; the rest is the useful part.
std::string jsonErrorText(const json::exception& e) {
    std::string what = e.what();
    auto end = what.find("] ");
    return printable(end == std::string::npos ? what : what.substr(end + 2));
}

// What a file's text gave: a problem of the whole file (not JSON, not the
// store's shape), or the keys whose values were unusable. Those keys are left
// out of the values; every other key is in them.
struct Decoded {
    std::optional<std::string> wholeFile;
    std::vector<std::string> badKeys;  // each with what is wrong with it
};

// Checks the parsed document and fills `values`.
Decoded decode(const json& doc, ValueMap& values) {
    auto whole = [](std::string why) { return Decoded{std::move(why), {}}; };
    if (!doc.is_object()) return whole("the top level is not an object");
    for (const auto& [key, _] : doc.items())
        if (key != "format" && key != "version" && key != "ints" && key != "reals" && key != "texts")
            return whole("unknown key " + quoted(key));

    auto format = doc.find("format");
    if (format == doc.end()) return whole("\"format\" is missing");
    if (!format->is_string() || format->get<std::string>() != FormatTag)
        return whole(std::string("\"format\" is not \"") + FormatTag + "\"");

    auto version = doc.find("version");
    if (version == doc.end()) return whole("\"version\" is missing");
    if (!version->is_number_integer() || version->get<std::int64_t>() != FormatVersion)
        return whole("unsupported \"version\" " + shortened(printable(version->dump())));

    // "ints", "reals" and "texts" may be left out (a hand-edited file, or one
    // saved before the store kept texts); an absent section simply holds nothing.
    auto ints = doc.find("ints");
    auto reals = doc.find("reals");
    auto texts = doc.find("texts");
    if (ints != doc.end() && !ints->is_object()) return whole("\"ints\" is not an object");
    if (reals != doc.end() && !reals->is_object()) return whole("\"reals\" is not an object");
    if (texts != doc.end() && !texts->is_object()) return whole("\"texts\" is not an object");

    // One value the game cannot use (another version's type or range) costs
    // only its own key.
    Decoded result;
    if (ints != doc.end()) {
        for (const auto& [key, v] : ints->items()) {
            if (!v.is_number_integer()) {
                result.badKeys.push_back("int " + quoted(key) + " is not an integer");
                continue;
            }
            bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                result.badKeys.push_back("int " + quoted(key) + " is out of the 32-bit range");
                continue;
            }
            values[key] = static_cast<int>(v.get<std::int64_t>());
        }
    }
    if (reals != doc.end()) {
        for (const auto& [key, v] : reals->items()) {
            // A key in both sections has no one type: neither value is taken.
            if (ints != doc.end() && ints->contains(key)) {
                values.erase(key);
                result.badKeys.push_back("key " + quoted(key) + " is both an int and a real");
                continue;
            }
            if (!v.is_number()) {
                result.badKeys.push_back("real " + quoted(key) + " is not a number");
                continue;
            }
            double d = v.get<double>();
            if (!std::isfinite(d)) {
                result.badKeys.push_back("real " + quoted(key) + " is not finite");
                continue;
            }
            if (std::fabs(d) > std::numeric_limits<float>::max()) {
                result.badKeys.push_back("real " + quoted(key) + " is out of the float range");
                continue;
            }
            values[key] = static_cast<float>(d);
        }
    }
    if (texts != doc.end()) {
        for (const auto& [key, v] : texts->items()) {
            if (values.count(key) || (ints != doc.end() && ints->contains(key)) ||
                (reals != doc.end() && reals->contains(key))) {
                values.erase(key);
                result.badKeys.push_back("key " + quoted(key) + " is both a text and a number");
                continue;
            }
            if (!v.is_string()) {
                result.badKeys.push_back("text " + quoted(key) + " is not a string");
                continue;
            }
            if (v.get_ref<const std::string&>().size() > Prefs::MaxTextBytes) {
                result.badKeys.push_back("text " + quoted(key) + " is longer than " +
                                         std::to_string(Prefs::MaxTextBytes) + " bytes");
                continue;
            }
            values[key] = v.get<std::string>();
        }
    }
    return result;
}

// The bad keys for a message: the first few, and how many more.
std::string listed(const std::vector<std::string>& badKeys) {
    constexpr size_t Named = 5;
    std::string text;
    for (size_t i = 0; i < badKeys.size() && i < Named; ++i) text += (i ? "; " : "") + badKeys[i];
    if (badKeys.size() > Named) text += "; and " + std::to_string(badKeys.size() - Named) + " more";
    return text;
}

// "<name>.damaged-YYYYMMDD-HHMMSS", with "-2", "-3"... if that name is taken.
fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = file.string() + ".damaged-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)) && n < 10000; ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// True when arrays and objects nest deeper than `limit` (brackets inside
// strings do not count). Checked before parsing, so a damaged file cannot
// exhaust the stack of anything that walks the parsed document.
bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Parses and checks the file's text, filling `values`.
Decoded readValues(const std::string& text, ValueMap& values) {
    if (text.empty()) return {std::string("the file is empty"), {}};
    if (nestsDeeperThan(text, Prefs::MaxNesting))
        return {"nested deeper than " + std::to_string(Prefs::MaxNesting) + " levels", {}};
    try {
        return decode(json::parse(text), values);
    } catch (const json::exception& e) {
        return {"not valid JSON: " + jsonErrorText(e), {}};
    }
}

// The file a path names once symlinks are followed (the path itself if it is
// no link). A loop ends after a few rounds; opening the result then fails.
fs::path followLinks(const fs::path& path) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(current, ec))) break;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) break;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current;
}

bool processRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes "<file>.tmp-<pid>-<n>" files that a save killed midway left beside
// the store. Only regular files of that exact pattern go, and none of a
// process still running (this process is never mid-save while it loads).
void removeStaleTemps(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const char* p = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        pid_t pid = 0;
        unsigned long counter = 0;
        auto [afterPid, pidError] = std::from_chars(p, last, pid);
        if (pidError != std::errc() || pid <= 0 || afterPid == last || *afterPid != '-') continue;
        auto [afterCounter, counterError] = std::from_chars(afterPid + 1, last, counter);
        if (counterError != std::errc() || afterCounter != last) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != fs::file_type::regular) continue;
        if (pid != ::getpid() && processRunning(pid)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

// Reads the regular file `target` without ever blocking on a FIFO. Returns
// what stopped it, if anything.
std::optional<std::string> readRegularFile(const fs::path& target, std::string& out) {
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        return "it cannot be opened: " + errnoText(err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::string("it changed while it was opened");
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            int err = errno;
            ::close(fd);
            return "it cannot be read: " + errnoText(err);
        }
    }
    ::close(fd);
    return std::nullopt;
}

// The file's text, written in one pass in the layout of a two-space indented
// dump (building it as an ordered JSON document would search the keys once
// per key). Throws a JSON exception for a key that is not valid UTF-8.
std::string encode(const ValueMap& values) {
    std::string ints, reals, texts;
    auto add = [](std::string& section, const std::string& key, const std::string& value) {
        section += section.empty() ? "\n    " : ",\n    ";
        section += json(key).dump();
        section += ": ";
        section += value;
    };
    // In key order, so the file reads the same whatever order the keys came in.
    std::vector<const ValueMap::value_type*> sorted;
    sorted.reserve(values.size());
    for (const auto& entry : values) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : sorted) {
        const std::string& key = entry->first;
        const auto& value = entry->second;
        if (const int* i = std::get_if<int>(&value)) {
            add(ints, key, std::to_string(*i));
        } else if (const std::string* t = std::get_if<std::string>(&value)) {
            add(texts, key, json(*t).dump());
        } else {
            // JSON has no NaN or infinity; such a value lives in memory only,
            // so the file stays loadable.
            float f = std::get<float>(value);
            if (std::isfinite(f)) add(reals, key, json(static_cast<double>(f)).dump());
        }
    }
    auto object = [](const std::string& body) { return body.empty() ? std::string("{}") : "{" + body + "\n  }"; };
    return std::string("{\n  \"format\": ") + json(FormatTag).dump() +
           ",\n  \"version\": " + std::to_string(FormatVersion) + ",\n  \"ints\": " + object(ints) +
           ",\n  \"reals\": " + object(reals) +
           // A store without texts keeps the layout of the files saved before them.
           (texts.empty() ? std::string() : ",\n  \"texts\": " + object(texts)) + "\n}\n";
}

// Keeps the file's bytes under `aside` while the file itself stays where it is:
// a second name for the same file where the file system allows it, else a copy.
std::optional<WriteFailure> keepCopy(const fs::path& file, const fs::path& aside, const std::string& bytes) {
    if (::link(file.c_str(), aside.c_str()) == 0) return std::nullopt;
    return writeNewFile(aside, bytes);
}

}  // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) {}

Prefs::~Prefs() { flush(); }

std::string Prefs::load() {
    values_.clear();
    dirty_ = false;
    dirtySince_ = -1;
    refusal_.clear();
    saveProblem_.clear();
    failureReported_ = false;
    if (file_.empty()) return "";

    const fs::path target = followLinks(file_);
    const std::string name = "prefs file " + file_.string();
    const std::string linked = target == file_ ? "" : "; the link leads to " + target.string();
    // Nothing is moved or written: whatever is there may be the player's.
    auto refuse = [&](const std::string& why, const std::string& problem) {
        refusal_ = problem;
        return name + " " + why + linked + "; it is left as it is; starting with defaults and not saving changes";
    };

    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        int err = errno;
        if (err != ENOENT && err != ENOTDIR)
            return refuse("cannot be examined (" + errnoText(err) + ")", "save file can't be read");
        // No file yet (a dangling link gets the file it names on the first save).
        removeStaleTemps(target);
        if (target != file_) removeStaleTemps(file_);
        return "";
    }
    if (!S_ISREG(st.st_mode))
        return refuse("is not a regular file (" + fileKindText(st.st_mode) + ")", "save path is not a file");

    removeStaleTemps(target);
    if (target != file_) removeStaleTemps(file_);

    std::string text;
    if (auto readError = readRegularFile(target, text))
        return refuse("cannot be read (" + *readError + ")", "save file can't be read");

    Decoded read = readValues(text, values_);
    if (!read.wholeFile && read.badKeys.empty()) return "";
    fs::path aside = asideName(target);

    if (!read.wholeFile) {
        // Only some values are unusable: the rest of the player's progress stays.
        const size_t kept = values_.size();
        const std::string keptText = "the other " + std::to_string(kept) + (kept == 1 ? " key is" : " keys are") +
                                     " kept and those keys start from their defaults";
        std::string message = name + " is partly damaged (" + listed(read.badKeys) + ")" + linked + "; ";
        // The file stays in place until the store without those keys replaces
        // it: a stop between the two steps loses nothing.
        if (auto failure = keepCopy(target, aside, text)) {
            refusal_ = "save file is damaged";
            return message + "a copy could not be kept as " + aside.string() + " (" + failure->what +
                   "), so it will not be written over; " + keptText + ", and changes are not saved";
        }
        if (afterWrite_) afterWrite_();
        markDirty();
        flush();  // a failure is reported and retried like any other save
        return message + "it was kept as " + aside.string() + "; " + keptText;
    }

    values_.clear();
    std::string message = name + " is damaged (" + *read.wholeFile + ")" + linked + "; ";
    std::error_code ec;
    fs::rename(target, aside, ec);
    if (ec) {
        // Writing defaults now would destroy whatever is left of the player's
        // progress, so this store stays read-only until the next load.
        refusal_ = "save file is damaged";
        message += "it could not be moved aside to " + aside.string() + " (" + ec.message() +
                   "), so it will not be written over; starting with defaults and not saving changes";
    } else {
        message += "it was kept as " + aside.string() + "; starting with defaults";
        if (afterWrite_) afterWrite_();
    }
    return message;
}

int Prefs::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Prefs::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Prefs::getText(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::setText(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old && *old == value) return;
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    markDirty();
}

void Prefs::setInt(const std::string& key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        const int* old = std::get_if<int>(&it->second);
        if (old && *old == value) return;  // unchanged: no write needed
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    markDirty();
}

namespace {
// A float's bits (std::bit_cast is missing from some C++ libraries we build with).
std::uint32_t floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}  // namespace

void Prefs::setFloat(const std::string& key, float value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compared bit for bit so 0.0 vs -0.0 counts as a change and NaN does not.
        const float* old = std::get_if<float>(&it->second);
        if (old && floatBits(*old) == floatBits(value)) return;
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    markDirty();
}

void Prefs::deleteAll() {
    values_.clear();
    markDirty();
}

bool Prefs::eraseAllNow() {
    deleteAll();
    return flush();
}

void Prefs::markDirty() {
    dirty_ = true;
    if (onChange_) onChange_();
}

double Prefs::wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Prefs::tick(double realSeconds) {
    if (!dirty_) return;
    // The first frame that sees the change starts the wait.
    if (dirtySince_ < 0) dirtySince_ = realSeconds;
    if (realSeconds - dirtySince_ < DelaySeconds) return;
    // After a failure, wait another delay before retrying instead of every frame.
    if (!flush()) dirtySince_ = realSeconds;
}

std::string Prefs::saveNotice() const {
    const std::string& problem = saveProblem();
    return problem.empty() ? std::string() : Translations::fill(SaveNoticeText, {problem});
}

std::string Prefs::saveProblemFor(int err) {
    switch (err) {
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EROFS:
            return "disk read-only";
        case EACCES:
        case EPERM:
            return "folder read-only";
        case EFBIG:
            return "file too large";
        case EIO:
            return "disk error";
        case ENOENT:
        case ENOTDIR:
        case EEXIST:
            return "folder missing";
        case ENAMETOOLONG:
            return "name too long";
        default:
            return "write error";
    }
}

bool Prefs::failed(const std::string& message, const std::string& problem) {
    lastError_ = message;
    saveProblem_ = problem;
    if (!failureReported_) {
        failureReported_ = true;
        if (report_)
            report_(message);
        else
            std::fprintf(stderr, "tumbo: %s\n", message.c_str());
    }
    return false;
}

bool Prefs::flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        dirtySince_ = -1;
        return true;
    }
    if (!refusal_.empty()) return failed("not writing prefs file " + file_.string() + ": " + refusal_, refusal_);

    std::string text;
    try {
        text = encode(values_);
    } catch (const json::exception& e) {
        // A key that is not valid UTF-8 cannot be written as JSON.
        return failed("cannot write prefs file " + file_.string() + ": " + jsonErrorText(e), "a key can't be written");
    }
    if (auto failure = writeFileAtomically(followLinks(file_), {text}, StoreWrite))
        return failed("cannot write prefs file " + file_.string() + ": " + failure->what, saveProblemFor(failure->err));

    ++savesWritten_;
    dirty_ = false;
    dirtySince_ = -1;
    lastError_.clear();
    saveProblem_.clear();
    failureReported_ = false;
    if (afterWrite_) afterWrite_();
    return true;
}

#include "platform/Prefs.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* FormatTag = "tumbo-prefs";
constexpr int FormatVersion = 1;

// Temp files get a per-process counter so two writes never share a name.
unsigned tempCounter = 0;

std::string errnoText(int err) { return std::strerror(err); }

// Keys and parser messages may carry arbitrary bytes from a damaged file;
// keep messages printable.
std::string printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    return out;
}

std::string quoted(const std::string& key) { return "\"" + printable(key) + "\""; }

// nlohmann messages start with "[json.exception.xxx] "; the rest is the useful part.
std::string jsonErrorText(const json::exception& e) {
    std::string what = e.what();
    auto end = what.find("] ");
    return printable(end == std::string::npos ? what : what.substr(end + 2));
}

// Reads the whole file. Returns the error text on failure.
std::optional<std::string> readFile(const fs::path& file, std::string& out) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        int err = errno;
        return "cannot be opened: " + errnoText(err);
    }
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool failed = std::ferror(f);
    int err = errno;
    std::fclose(f);
    if (failed) return "cannot be read: " + errnoText(err);
    return std::nullopt;
}

// Checks the parsed document and fills `values`. Returns what is wrong, if anything.
std::optional<std::string> decode(const json& doc, std::map<std::string, std::variant<int, float>>& values) {
    if (!doc.is_object()) return std::string("the top level is not an object");
    for (const auto& [key, _] : doc.items())
        if (key != "format" && key != "version" && key != "ints" && key != "reals")
            return "unknown key " + quoted(key);

    auto format = doc.find("format");
    if (format == doc.end()) return std::string("\"format\" is missing");
    if (!format->is_string() || format->get<std::string>() != FormatTag)
        return std::string("\"format\" is not \"") + FormatTag + "\"";

    auto version = doc.find("version");
    if (version == doc.end()) return std::string("\"version\" is missing");
    if (!version->is_number_integer() || version->get<std::int64_t>() != FormatVersion)
        return "unsupported \"version\" " + printable(version->dump());

    // "ints" and "reals" may be left out of a hand-edited file; an absent
    // section simply holds nothing.
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) return std::string("\"ints\" is not an object");
        for (const auto& [key, v] : ints->items()) {
            if (!v.is_number_integer()) return "int " + quoted(key) + " is not an integer";
            bool fits = v.is_number_unsigned()
                ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return "int " + quoted(key) + " is out of the 32-bit range";
            values[key] = static_cast<int>(v.get<std::int64_t>());
        }
    }
    if (auto reals = doc.find("reals"); reals != doc.end()) {
        if (!reals->is_object()) return std::string("\"reals\" is not an object");
        for (const auto& [key, v] : reals->items()) {
            if (!v.is_number()) return "real " + quoted(key) + " is not a number";
            double d = v.get<double>();
            if (!std::isfinite(d)) return "real " + quoted(key) + " is not finite";
            if (std::fabs(d) > std::numeric_limits<float>::max())
                return "real " + quoted(key) + " is out of the float range";
            if (values.count(key)) return "key " + quoted(key) + " is both an int and a real";
            values[key] = static_cast<float>(d);
        }
    }
    return std::nullopt;
}

// Reads and checks the prefs file, filling `values`. Returns what is wrong, if anything.
std::optional<std::string> findProblem(const fs::path& file, const fs::file_status& status,
                                       const std::error_code& statusError,
                                       std::map<std::string, std::variant<int, float>>& values) {
    if (statusError) return "cannot be examined: " + statusError.message();
    if (fs::is_directory(status)) return std::string("it is a folder");
    std::string text;
    if (auto readError = readFile(file, text)) return readError;
    if (text.empty()) return std::string("the file is empty");
    try {
        return decode(json::parse(text), values);
    } catch (const json::exception& e) {
        return "not valid JSON: " + jsonErrorText(e);
    }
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

// fsync of a folder: makes a rename inside it durable.
std::optional<std::string> syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        int err = errno;
        return "cannot open folder " + dir.string() + ": " + errnoText(err);
    }
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename is then as
    // durable as that file system allows, which is not a write failure.
    if (rc != 0 && err != EINVAL && err != ENOTSUP)
        return "cannot sync folder " + dir.string() + ": " + errnoText(err);
    return std::nullopt;
}

} // namespace

Prefs::Prefs(fs::path file) : file_(std::move(file)) {}

Prefs::~Prefs() { flush(); }

std::string Prefs::load() {
    values_.clear();
    dirty_ = false;
    dirtySince_ = -1;
    writable_ = true;
    if (file_.empty()) return "";

    std::error_code ec;
    auto status = fs::status(file_, ec);
    if (status.type() == fs::file_type::not_found) return "";

    std::optional<std::string> problem = findProblem(file_, status, ec, values_);
    if (!problem) return "";

    values_.clear();
    std::string message = "prefs file " + file_.string() + " is damaged (" + *problem + "); ";
    fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    if (ec) {
        // Writing defaults now would destroy whatever is left of the player's
        // progress, so this store stays read-only until the next load.
        writable_ = false;
        message += "it could not be moved aside to " + aside.string() + " (" + ec.message() +
                   "), so it will not be written over; starting with defaults and not saving changes";
    } else {
        message += "it was kept as " + aside.string() + "; starting with defaults";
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

bool Prefs::hasKey(const std::string& key) const { return values_.count(key) != 0; }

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

void Prefs::setFloat(const std::string& key, float value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Compared bit for bit so 0.0 vs -0.0 counts as a change and NaN does not.
        const float* old = std::get_if<float>(&it->second);
        if (old && std::bit_cast<std::uint32_t>(*old) == std::bit_cast<std::uint32_t>(value)) return;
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

void Prefs::markDirty() { dirty_ = true; }

void Prefs::tick(double realSeconds) {
    if (!dirty_) return;
    // The first frame that sees the change starts the wait.
    if (dirtySince_ < 0) dirtySince_ = realSeconds;
    if (realSeconds - dirtySince_ < DelaySeconds) return;
    // After a failure, wait another delay before retrying instead of every frame.
    if (!flush()) dirtySince_ = realSeconds;
}

bool Prefs::flush() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        dirtySince_ = -1;
        return true;
    }
    if (!writable_) {
        lastError_ = "not writing prefs file " + file_.string() +
                     ": it is damaged and could not be moved aside";
        return false;
    }

    std::string text;
    try {
        nlohmann::ordered_json doc;
        doc["format"] = FormatTag;
        doc["version"] = FormatVersion;
        doc["ints"] = nlohmann::ordered_json::object();
        doc["reals"] = nlohmann::ordered_json::object();
        for (const auto& [key, value] : values_) {
            if (const int* i = std::get_if<int>(&value)) {
                doc["ints"][key] = *i;
            } else {
                // JSON has no NaN or infinity; such a value lives in memory only,
                // so the file stays loadable.
                float f = std::get<float>(value);
                if (std::isfinite(f)) doc["reals"][key] = static_cast<double>(f);
            }
        }
        text = doc.dump(2) + "\n";
    } catch (const nlohmann::ordered_json::exception& e) {
        // A key that is not valid UTF-8 cannot be written as JSON.
        lastError_ = "cannot write prefs file " + file_.string() + ": " + jsonErrorText(e);
        return false;
    }

    auto fail = [this](const std::string& what) {
        lastError_ = "cannot write prefs file " + file_.string() + ": " + what;
        return false;
    };

    fs::path dir = file_.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create folder " + dir.string() + ": " + ec.message());
    } else {
        dir = ".";
    }

    fs::path temp = file_.string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(++tempCounter);
    // "x": never reuse a file someone else created under this name.
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f) {
        int err = errno;
        return fail("cannot create " + temp.string() + ": " + errnoText(err));
    }

    std::optional<std::string> error;
    auto failedTo = [&](const char* step) {
        int err = errno;
        error = std::string("cannot ") + step + " " + temp.string() + ": " + errnoText(err);
    };
    if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0)
        failedTo("write");
    else if (::fsync(::fileno(f)) != 0)
        failedTo("sync");
    if (std::fclose(f) != 0 && !error) failedTo("close");
    if (!error && std::rename(temp.c_str(), file_.c_str()) != 0) failedTo("rename");
    if (error) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail(*error);
    }
    if (auto syncError = syncFolder(dir)) return fail(*syncError);

    dirty_ = false;
    dirtySince_ = -1;
    lastError_.clear();
    return true;
}

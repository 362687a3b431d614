#include "app/Recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <variant>

#include "app/DailyRun.h"
#include "app/GameHost.h"
#include "common/SavedKeys.h"
#include "common/Settings.h"
#include "platform/FileKind.h"
#include "platform/StaticFields.h"

namespace {

// A real number that reads back as the same float.
std::string realText(double v) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001 and reads back as 0.1f. With fewer digits a replay could drift from the run.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// What the script runner does with a number it reads: a double, then a float.
float readBack(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

std::string clockText(int day, int hour, int minute) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute);
    return daily::dateText(day) + " " + buf;
}

// Any type other than Int is read as a float. begin and finish both go through here, so the
// starting and the expected values have the same form.
std::string savedValue(Prefs& p, const SavedKey& k) {
    const std::string key(k.name);
    return k.type == KeyType::Int ? std::to_string(p.getInt(key)) : realText(p.getFloat(key));
}

}  // namespace

Recorder::~Recorder() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Recorder::open(const std::string& path) {
    path_ = path;
    if (path.empty()) return "--record needs a file path";
    const std::string notAFile = "--record: " + path + " is not a regular file (";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return notAFile + fileKindText(st.st_mode) + ")";
    // Not blocking: a FIFO put there since the look is refused, never waited on.
    // Emptied only once it is known to be a regular file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return "--record: cannot write " + path + ": " + std::strerror(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notAFile + fileKindText(st.st_mode) + ")";
    }
    if (::ftruncate(fd, 0) != 0) {
        int err = errno;
        ::close(fd);
        return "--record: cannot write " + path + ": " + std::strerror(err);
    }
    fd_ = fd;
    return "";
}

void Recorder::openInMemory() {
    path_ = "the daily run's recording";
    text_.clear();
    writeError_.clear();
    frames_ = 0;
    inMemory_ = true;
}

void Recorder::writeFailed(int err) {
    writeError_ = std::strerror(err);
    // Said at once: the player may still be playing a run that will not replay.
    std::fprintf(stderr, "tumbo: --record: cannot write %s (%s): the recording stops here\n", path_.c_str(),
                 writeError_.c_str());
}

// Each line reaches the file at once: a run that ends badly still leaves its script.
void Recorder::line(const std::string& text) {
    if (inMemory_) {
        text_ += text;
        text_ += '\n';
        return;
    }
    if (fd_ < 0 || !writeError_.empty()) return;
    const std::string whole = text + "\n";
    size_t done = 0;
    while (done < whole.size()) {
        ssize_t n = ::write(fd_, whole.data() + done, whole.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            writeFailed(n < 0 ? errno : EIO);
            return;
        }
    }
}

void Recorder::flushFrames() {
    // A `frames` line holds at most a day of frames; a longer stretch takes several.
    constexpr long MostPerLine = 86400L * 60;
    // A count of 6000000 becomes "frames 5184000" and "frames 816000". A count of zero writes
    // nothing, so events in the same frame follow each other directly.
    while (frames_ > 0) {
        const long n = std::min(frames_, MostPerLine);
        line("frames " + std::to_string(n));
        frames_ -= n;
    }
}

void Recorder::begin(GameHost& host, unsigned seed, const std::string& scene) {
    World& w = host.world();
    startTime_ = w.time();
    const int width = w.screenWidth(), height = w.screenHeight();
    line("recording");
    line("# A run of tumbo, recorded with --record. Play it back with");
    line("#   tumbo --headless --script THIS_FILE");
    line("size " + std::to_string(width) + "x" + std::to_string(height));
    if (dailyDay_ >= 0) {
        // Inputs only from here on: the day names the seed and the start state.
        line("daily " + daily::dateText(dailyDay_) + " data " + dataHash_);
        // The settings that change play, which the replay obeys (the server
        // refuses a run at an assist speed).
        if (settings::assisted()) line("speed " + std::to_string(settings::gameSpeedPercent(settings::gameSpeed())));
        if (settings::leftHand()) line("hand left");
    } else {
        line("seed " + std::to_string(seed));
    }
    const Clock& c = w.clock();
    day_ = c.day();
    hour_ = c.hour();
    minute_ = c.minute();
    line("clock " + clockText(day_, hour_, minute_));
    if (dailyDay_ < 0) {
        // The built-in video answers "is ready" by itself, as in the window.
        line("ad ready auto");
        line("# the saved progress the run started from");
        Prefs& p = host.prefs();
        for (const SavedKey& k : keys::all)
            if (k.type != KeyType::Text && p.hasKey(std::string(k.name)))
                line("pref " + std::string(k.name) + " " + savedValue(p, k));
    }
    line("scene " + scene);
}

void Recorder::clock(int day, int hour, int minute) {
    // Can be called as often as wanted: a line is written only when the minute, hour or day
    // differs from the last one written.
    if (day == day_ && hour == hour_ && minute == minute_) return;
    day_ = day;
    hour_ = hour;
    minute_ = minute;
    flushFrames();
    line("clock " + clockText(day, hour, minute));
}

// `x` and `y` are changed: they come in as the screen point and go out as the point the game must
// use. Passing the original point on instead could differ from the replay by a rounding step,
// enough to change a hit at an edge.
void Recorder::pointer(World& world, World::PointerAction action, float& x, float& y) {
    Vec3 at = world.screenToWorld(x, y, 0);
    const std::string wx = realText(at.x), wy = realText(at.y);
    // The game takes the point exactly as the replay will: from the written numbers.
    world.worldToScreen(Vec3(readBack(wx), readBack(wy), 0), x, y);
    const char* verb = action == World::PointerAction::Down   ? "down"
                       : action == World::PointerAction::Move ? "move"
                                                              : "up";
    flushFrames();
    line(std::string("pointer ") + verb + " " + wx + " " + wy);
}

void Recorder::away(bool away) {
    flushFrames();
    line(away ? "focus lost" : "focus gained");
}

// An answer comes during a step: the line goes before that step.
void Recorder::urlAnswer(bool handled) {
    // Only a change from the last remembered answer is written, so repeated equal answers add no
    // lines and do not split the frame count.
    if (handled == urlHandled_) return;
    urlHandled_ = handled;
    flushFrames();
    line(std::string("answer url ") + (handled ? "1" : "0"));
}

void Recorder::clipboardAnswer(bool copied) {
    if (copied == clipboardWorks_) return;
    clipboardWorks_ = copied;
    flushFrames();
    line(std::string("answer clipboard ") + (copied ? "1" : "0"));
}

std::string Recorder::finish(GameHost& host) {
    if (!active()) return "";
    flushFrames();
    World& w = host.world();
    line("# the state the run ended in");
    line("expect clock == " + realText(w.time() - startTime_));
    if (dailyDay_ >= 0) {
        line("expect state Score == " + std::to_string(daily::score()));
        return close();
    }
    Prefs& p = host.prefs();
    for (const SavedKey& k : keys::all) {
        const std::string key(k.name);
        if (k.type != KeyType::Text && p.hasKey(key)) line("expect pref " + key + " == " + savedValue(p, k));
    }
    for (const auto& [name, ptr] : w.staticFields().all()) {
        std::string value = std::visit(
            [](auto* v) -> std::string {
                using T = std::remove_pointer_t<decltype(v)>;
                if constexpr (std::is_same_v<T, Vec3>)
                    return "";
                else if constexpr (std::is_same_v<T, float>)
                    return realText(*v);
                else
                    return std::to_string(static_cast<int>(*v));
            },
            ptr);
        if (!value.empty()) line("expect state " + name + " == " + value);
    }
    return close();
}

std::string Recorder::close() {
    line("end");
    if (inMemory_) {
        inMemory_ = false;
        return "";
    }
    if (writeError_.empty() && ::fsync(fd_) != 0) writeError_ = std::strerror(errno);
    if (::close(fd_) != 0 && writeError_.empty()) writeError_ = std::strerror(errno);
    fd_ = -1;
    if (writeError_.empty()) return "";
    return "could not write all of " + path_ + " (" + writeError_ + "): the recording is incomplete";
}

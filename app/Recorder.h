#pragma once
// Writes what happens in a window run as a scenario script that the headless
// runner (`tumbo --headless --script FILE`) plays back to the same end: the
// screen size, the seed, the local date and time, what the rewarded video and
// the system services answer, the saved keys the run started from, then the
// frames run, the pointer's presses, moves and releases at world points, the
// window going away and coming back, and at the end `expect` lines for the
// state it ended in (score, level, lives, every saved key, the shared round
// state and the game clock). The window run is deterministic given these: the
// game runs fixed steps, the inputs land between steps, and the clock the game
// reads changes only between steps, each change written down.
//
// The file starts with a `recording` line and ends with an `end` line, so a
// recording cut short (a run that died, a disk that filled up) replays as a
// failure. Every line goes to the file as it is written, and every write, the
// final sync and the close are checked: a recording that could not be written
// whole says so.
#include <string>
#include <utility>

#include "platform/Services.h"
#include "platform/World.h"

class GameHost;

class Recorder {
public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the file for writing: "" on success, else what is wrong, naming it.
    // Only a regular file or a new path is taken; a folder, FIFO, socket or
    // device is refused without waiting on it.
    std::string open(const std::string& path);
    // Keeps the recording in memory instead (the daily round started from the
    // title, which the game may send): take() hands it over once finished.
    void openInMemory();
    bool active() const { return fd_ >= 0 || inMemory_; }
    std::string take() { return std::exchange(text_, {}); }

    // The run is the daily round of `day`, played with the data files of this
    // hash: the head names them instead of the seed and the saved keys (its
    // start state follows from the day), and the end checks only the clock and
    // the score. Call before begin().
    void setDaily(int day, std::string dataHash) {
        dailyDay_ = day;
        dataHash_ = std::move(dataHash);
    }
    // The script's head, written just before the first scene starts: size,
    // seed, clock, the services' answers, the saved keys, the scene.
    void begin(GameHost& host, unsigned seed, const std::string& scene);
    // Between steps: the local time the game will see from the next step on,
    // written when it changed.
    void clock(int day, int hour, int minute);
    // A pointer event going into the game, in screen pixels. Moves it onto the
    // world point written down, so the run and its replay see the same point.
    void pointer(World& world, World::PointerAction action, float& x, float& y);
    // The app went away or came back.
    void away(bool away);
    // What the system answered when the game opened an address or copied a text.
    void urlAnswer(bool handled);
    void clipboardAnswer(bool copied);
    // One step of the game ran.
    void stepped() { ++frames_; }
    // Writes the end state as checks and the closing line, syncs and closes the
    // file. "" or what went wrong, naming the file.
    std::string finish(GameHost& host);

private:
    void line(const std::string& text);
    std::string close();  // the closing line, the sync and the close
    void flushFrames();
    void writeFailed(int err);

    int fd_ = -1;
    bool inMemory_ = false;
    std::string text_;      // the recording kept in memory
    double startTime_ = 0;  // the game clock at begin(): a replay's clock starts at 0
    std::string path_;
    std::string writeError_;  // the first failed write's reason; nothing is written after it
    long frames_ = 0;         // steps run since the last line
    int day_ = -1, hour_ = -1, minute_ = -1;
    int dailyDay_ = -1;  // the daily round's day, -1 for any other run
    std::string dataHash_;
    bool urlHandled_ = true, clipboardWorks_ = true;  // what the replay's stand-ins answer so far
};

// The system services of a recorded run: the real ones, with each answer
// written down.
class RecordedUrlOpener : public UrlOpener {
public:
    RecordedUrlOpener(UrlOpener& real, Recorder& rec) : real_(real), rec_(rec) {}
    bool open(const std::string& url) override {
        bool handled = real_.open(url);
        rec_.urlAnswer(handled);
        return handled;
    }

private:
    UrlOpener& real_;
    Recorder& rec_;
};

class RecordedClipboard : public Clipboard {
public:
    RecordedClipboard(Clipboard& real, Recorder& rec) : real_(real), rec_(rec) {}
    bool setText(const std::string& text) override {
        bool copied = real_.setText(text);
        rec_.clipboardAnswer(copied);
        return copied;
    }

private:
    Clipboard& real_;
    Recorder& rec_;
};

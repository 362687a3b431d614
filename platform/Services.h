#pragma once
// System services behind small interfaces, each with a test double.
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Local date and time of day. The date is a day number (days since
// 1970-01-01 in the local calendar), so "a later day" is a plain comparison.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int hour() const = 0;
    virtual int minute() const = 0;
    virtual int day() const = 0;
};

class SystemClock : public Clock {
public:
    int hour() const override;
    int minute() const override;
    int day() const override;
};

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
int dayNumber(int year, int month, int day);

class FixedClock : public Clock {
public:
    FixedClock(int h = 12, int m = 0) : h_(h), m_(m) {}
    void set(int h, int m) {
        h_ = h;
        m_ = m;
    }
    void setDay(int day) { day_ = day; }
    int hour() const override { return h_; }
    int minute() const override { return m_; }
    int day() const override { return day_; }

private:
    int h_, m_;
    int day_ = dayNumber(2026, 1, 1);
};

// Hands an address to the system's handler (browser, text-message composer).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when no handler took the address.
    virtual bool open(const std::string& url) = 0;
};

class SdlUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
};

// Records addresses instead of opening them (scripts, tests).
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override {
        opened.push_back(url);
        return handlerPresent;
    }
    std::vector<std::string> opened;
    bool handlerPresent = true;  // false plays a system with no handler for the address
};

// The system clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // False when the text could not be copied.
    virtual bool setText(const std::string& text) = 0;
};

class SdlClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override;
};

// Keeps the text instead (scripts, tests, headless runs).
class RecordingClipboard : public Clipboard {
public:
    bool setText(const std::string& text) override {
        copied.push_back(text);
        return works;
    }
    std::vector<std::string> copied;
    bool works = true;  // false plays a system whose clipboard refuses the text
};

std::string percentEncode(const std::string& text);

// The address of the page the game runs in (a browser: the page's own address,
// without its query; "" anywhere else).
std::string pageAddress();

// The rewarded-video service: a listener, initialisation, readiness of a
// placement, showing it and a finished notification with the result.
enum class VideoResult { Finished, Skipped, Failed };

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onVideoFinished(const std::string& placement, VideoResult result) = 0;
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual void setListener(RewardedVideoListener* l) { listener_ = l; }
    RewardedVideoListener* listener() const { return listener_; }
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(const std::string& placement) const = 0;
    // Never reports back from inside the call: a result comes later, through the
    // listener. False when the show is refused (a video is already showing): then
    // nothing is shown and nothing will be reported.
    virtual bool show(const std::string& placement) = 0;
    // Once a frame, with the real clock (a video plays while game time stands still).
    virtual void update(double realTime) { (void)realTime; }
    // The video being shown ends now with this result; false when none is showing.
    virtual bool endVideo(VideoResult result) {
        (void)result;
        return false;
    }
    // Videos shown since the app started.
    virtual int shows() const { return 0; }
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }

protected:
    RewardedVideoListener* listener_ = nullptr;
    bool initialized_ = false;
    std::string gameId_;
};

// Test double: ready once initialised; show() reports the result set in `next`.
class FakeRewardedVideo : public RewardedVideoService {
public:
    void initialize(const std::string& gameId, bool testMode) override {
        gameId_ = gameId;
        initialized_ = true;
        (void)testMode;
    }
    bool isReady(const std::string&) const override { return initialized_ && ready; }
    bool show(const std::string& placement) override {
        if (due_) return false;  // one video at a time
        shown.push_back(placement);
        due_ = true;
        return true;
    }
    // The result comes at the next frame.
    void update(double) override {
        if (!due_) return;
        due_ = false;
        if (listener_) listener_->onVideoFinished(shown.back(), next);
    }
    int shows() const override { return static_cast<int>(shown.size()); }
    bool ready = true;
    VideoResult next = VideoResult::Finished;
    std::vector<std::string> shown;

private:
    bool due_ = false;
};

// The languages the system's user prefers, most wanted first ("de-DE", "en"):
// the desktop's locale settings, the browser's navigator.languages.
std::vector<std::string> preferredLocales();

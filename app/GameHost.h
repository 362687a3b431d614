#pragma once
// One run of the app: the world with the game's data, preferences, sounds and
// services. The window, the headless driver, scripts, tests and benchmarks all
// run the game through it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LanguageChoice.h"
#include "app/Recorder.h"
#include "platform/DataLoader.h"
#include "platform/Prefs.h"
#include "platform/RewardedVideo.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBank.h"
#include "sharing/DailySharing.h"
#include "sharing/SendQueue.h"

struct HostOptions {
    std::string prefsPath;  // empty: memory only
    int width = 1080, height = 1920;
    unsigned seed = 1;
    bool fixedClock = true;  // scripts and tests see a fixed local time
    // The store's save wait counts the frames' time instead of the wall clock:
    // scripts, whose saves must fall on the same frame every run.
    bool savesOnFrameTime = false;
    // load() leaves the check of every picture file to the caller (PictureCheck).
    bool picturesCheckedLater = false;
    std::string argv0;
    // The system's languages, most wanted first ("de-DE", "en"): the labels'
    // language while the saved "Language" is 0. None: English, as scripts and tests see it.
    std::vector<std::string> systemLocales;
    // The daily runs waiting to be sent live in this file ("": in memory).
    std::string sendQueuePath;
    // The score server's address, when the command line gives one ("" sends
    // nothing); else the data's "scoreServer" field (data/sharing.json) names it.
    std::optional<std::string> scoreServer;
    // The way to the server (tests stand one in); null: this platform's.
    std::function<std::unique_ptr<ScoreLink>(const std::string& server)> openLink;
};

class GameHost {
public:
    explicit GameHost(HostOptions opts);
    ~GameHost();

    // Loads sounds, templates and scenes. Returns the errors (empty on success).
    std::vector<std::string> load();
    // The same in steps (the page spreads them over several tasks): after
    // startLoading(), each loadNext() reads the sounds or one data file or
    // runs one check across them, until it returns false; finishLoading()
    // ends the load and returns its errors.
    void startLoading();
    bool loadNext();
    std::vector<std::string> finishLoading();
    // Message about a damaged preferences file found at start ("" if none).
    const std::string& prefsMessage() const { return prefsMessage_; }
    // The same for the daily runs waiting to be sent.
    const std::string& sendQueueMessage() const { return sendQueueMessage_; }
    DailySharing& sharing() { return *sharing_; }

    World& world() { return *world_; }
    Prefs& prefs() { return *prefs_; }
    Mixer& mixer() { return mixer_; }
    const SoundBank& sounds() const { return sounds_; }
    FixedClock* fixedClock() { return fixedClock_.get(); }
    RecordingUrlOpener* recordedUrls() { return recordingUrls_.get(); }
    RecordingClipboard* recordedClipboard() { return recordingClipboard_.get(); }
    BuiltInRewardedVideo& video() { return *video_; }
    const DataRoots& roots() const { return roots_; }

    // Scene by name ("title", "game") or index; false when unknown.
    bool loadScene(const std::string& nameOrIndex);
    // Advances one frame of 1/60 s (or `seconds`), pumping the audio output.
    // While the app is away no frame runs: game time stands still.
    void frame(double seconds = 1.0 / 60.0);
    // Tops up the sound output without running a frame (a window pass that ran no step).
    void pumpAudio() {
        if (output_) output_->pump(mixer_);
    }
    // The app goes away (window hidden, minimised or unfocused, app in the
    // background) or comes back. Going away runs the components' app-pause
    // handlers (a round in play opens its pause menu; the store is saved) and
    // silences the sound; coming back lets time and sound run again, and a
    // paused round stays paused until the player resumes it.
    void setAway(bool away);
    bool away() const { return away_; }
    // An output that plays the sound also gets the sound cache and has the
    // clips prepared one a frame from the second frame on.
    void setAudioOutput(std::unique_ptr<AudioOutput> out);

    // The round controller of the game scene, if it is running.
    GameObject* roundController() const;

    // The player's own store: prefs() unless the world plays on another from
    // the start (the --daily window's). The best of the day and the sharing
    // switch, name and identity live there.
    void setPlayerStore(Prefs* player) {
        player_ = player;
        sharing_->setPlayer(playerStore());
    }
    Prefs& playerStore() { return player_ ? *player_ : *prefs_; }
    // Watches the pointer's events as they go into the game (a recording);
    // the daily round's own recording sees them too.
    void setPointerWatcher(std::function<void(World::PointerAction, float&, float&)> watcher) {
        pointerWatcher_ = std::move(watcher);
    }
    // The last daily round's recording, once its game over showed ("" before),
    // in the format `--daily --record` writes; taking it clears it.
    const std::string& dailyRecording() const { return dailyRecording_; }
    // A desktop's keyboard typing into the name keyboard page, when it is
    // open: a letter, digit or " ", or "Delete" and "Done".
    // False when no name keyboard page is open to take it.
    bool typeOnKeyboard(const std::string& key);
    bool nameKeyboardOpen();
    // The day of the daily round being played (daily::begin sets it).
    void setDailyDay(int day) { dailyPlayDay_ = day; }
    int dailyPlayDay() const { return dailyPlayDay_; }

private:
    HostOptions opts_;
    DataRoots roots_;
    std::unique_ptr<Prefs> prefs_;
    std::string prefsMessage_;
    std::unique_ptr<SendQueue> sendQueue_;
    std::string sendQueueMessage_;
    std::unique_ptr<DailySharing> sharing_;
    void connectSharing();
    SoundBank sounds_;
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    std::unique_ptr<FixedClock> fixedClock_;
    std::unique_ptr<SystemClock> systemClock_;
    std::unique_ptr<RecordingUrlOpener> recordingUrls_;
    std::unique_ptr<RecordingClipboard> recordingClipboard_;
    std::unique_ptr<BuiltInRewardedVideo> video_;
    std::unique_ptr<World> world_;
    std::unique_ptr<DataLoader> loader_;  // while loading in steps
    std::unique_ptr<LanguageChoice> language_;
    void followLanguage();
    std::vector<std::string> loadErrors_;
    bool soundsRead_ = false;
    // The day's round started from the title page plays on this store; the
    // player's comes back when the round is left.
    std::unique_ptr<Prefs> dailyStore_;
    bool dailyLoaded_ = false;  // the daily round's game scene has loaded
    bool dailyBestNoted_ = false;
    Prefs* player_ = nullptr;
    int dailyPlayDay_ = 0;
    std::function<void(World::PointerAction, float&, float&)> pointerWatcher_;
    // Every daily round is recorded in memory, whichever way it started.
    Recorder dailyRecorder_;
    std::string dailyRecording_;
    void startDailyRecording();
    void endDaily();
    std::optional<bool> videoReadyBefore_;
    // A scene load: the daily round's store, the game speed and the text size.
    void onSceneLoad(int index);
    void swapDailyStore(int index);
    void noteDailyBest();
    int dailyDay();
    bool away_ = false;
    mutable ObjectId roundControllerId_ = 0;
    long framesPumped_ = 0;
};

// Registers every component type the data may name (engine and game).
void registerAllComponents();

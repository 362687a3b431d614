#include "app/GameHost.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/DailyRun.h"
#include "app/ScoreLinks.h"
#include "common/BackControls.h"
#include "common/ColourMarks.h"
#include "common/SavedKeys.h"
#include "common/SceneHelpers.h"
#include "common/Settings.h"
#include "common/TitleScene.h"
#include "menus/ControlClick.h"
#include "menus/DailyControl.h"
#include "menus/RegisterMenus.h"
#include "platform/Builtins.h"
#include "powerups/RegisterPowerUps.h"
#include "round/Appear.h"
#include "round/RegisterRound.h"
#include "scoring/RegisterScoring.h"
#include "sharing/NameKeyboard.h"
#include "sharing/RegisterSharing.h"
#include "shop/RegisterShop.h"
#include "tutorial/GuidedRound.h"

// Each folder registers its own components; this runs them all once, whichever
// thread's host comes first.
void registerAllComponents() {
    static const bool done = [] {
        registerPlatformComponents();
        TypeBuilder<Appear> appear = registerRoundComponents();
        registerScoringComponents(appear);
        registerPowerUpComponents(appear);
        registerShopComponents();
        registerMenuComponents();
        registerTutorialComponents(appear);
        registerSharingComponents();
        return true;
    }();
    (void)done;
}

GameHost::GameHost(HostOptions opts) : opts_(std::move(opts)) {
    registerAllComponents();
    roots_ = findDataRoots(opts_.argv0.empty() ? nullptr : opts_.argv0.c_str());
    prefs_ = std::make_unique<Prefs>(opts_.prefsPath);
    prefsMessage_ = prefs_->load();
    sendQueue_ = std::make_unique<SendQueue>(opts_.sendQueuePath, [] { Prefs::filesWritten(); });
    sendQueueMessage_ = sendQueue_->load();
    sharing_ = std::make_unique<DailySharing>(*prefs_, *sendQueue_);
    sharing_->makeCurrent();
    fixedClock_ = std::make_unique<FixedClock>(12, 0);
    systemClock_ = std::make_unique<SystemClock>();
    recordingUrls_ = std::make_unique<RecordingUrlOpener>();
    recordingClipboard_ = std::make_unique<RecordingClipboard>();
    video_ = std::make_unique<BuiltInRewardedVideo>();
    // A new run of the app: its world starts from the program-start values of every class.
    world_ = std::make_unique<World>();
    world_->makeCurrent();
    world_->setScreenSize(opts_.width, opts_.height);
    world_->random().seed(opts_.seed);
    world_->setPrefs(prefs_.get());
    if (opts_.savesOnFrameTime) prefs_->setRealClock([w = world_.get()] { return w->realTime(); });
    world_->setAudio(&mixer_, &sounds_);
    if (opts_.fixedClock)
        world_->setClock(fixedClock_.get());
    else
        world_->setClock(systemClock_.get());
    world_->setUrlOpener(recordingUrls_.get());
    world_->setClipboard(recordingClipboard_.get());
    world_->setRewardedVideo(video_.get());
    world_->setPressHook(clickOnControlPress);
    world_->keyFocus().setBackControls(back_controls::all());
    world_->setPointerWatcher([this](World::PointerAction a, float& x, float& y) {
        if (pointerWatcher_) pointerWatcher_(a, x, y);
        if (dailyRecorder_.active()) dailyRecorder_.pointer(*world_, a, x, y);
    });
    world_->setSceneLoadHook([this](int index) { onSceneLoad(index); });
    output_ = std::make_unique<NullAudioOutput>();
    language_ = std::make_unique<LanguageChoice>(roots_.data, opts_.systemLocales);
    followLanguage();
}

// The player's own store holds the choice, also while a daily round plays on its own.
void GameHost::followLanguage() { language_->follow(*world_, prefs_->getInt(std::string(keys::Language.name))); }

GameHost::~GameHost() {
    loader_.reset();
    world_->makeCurrent();
    endDaily();
    playerStore().flush();
    world_.reset();
}

std::vector<std::string> GameHost::load() {
    startLoading();
    while (loadNext()) {
    }
    return finishLoading();
}

void GameHost::startLoading() {
    loadErrors_.clear();
    soundsRead_ = false;
    loader_ = std::make_unique<DataLoader>(*world_, roots_, &sounds_);
    loader_->begin(opts_.picturesCheckedLater ? DataLoader::PictureFiles::CheckLater
                                              : DataLoader::PictureFiles::CheckNow);
}

bool GameHost::loadNext() {
    if (!loader_) return false;
    // The sounds first: the data's checks look up the sounds it names.
    if (!soundsRead_) {
        soundsRead_ = true;
        std::string soundFile = (roots_.data / "sounds.json").string();
        if (std::string e = sounds_.loadFile(soundFile); !e.empty()) loadErrors_.push_back(e);
        return true;
    }
    return loader_->loadNext();
}

std::vector<std::string> GameHost::finishLoading() {
    auto e = loader_->takeErrors();
    loader_.reset();
    loadErrors_.insert(loadErrors_.end(), e.begin(), e.end());
    // The title names what its code spawns; the round spawns from any template
    // (planets, storms, effects, the guided round's steps), so it has no list.
    std::vector<std::string> titleSpawns{video_->cardTemplate};
    for (const TemplateName* t : title::SpawnedByCode) titleSpawns.push_back(*t);
    world_->setSpawnedByCode("title", std::move(titleSpawns));
    world_->setShownByCode("title", {{obj::Start_Broken, title::StartBrokenScale}});
    connectSharing();
    world_->setPictureMarks(colour_marks::table());
    return std::exchange(loadErrors_, {});
}

bool GameHost::nameKeyboardOpen() {
    world_->makeCurrent();
    return NameKeyboard::open() != nullptr;
}

bool GameHost::typeOnKeyboard(const std::string& key) {
    world_->makeCurrent();
    NameKeyboard* page = NameKeyboard::open();
    if (page) page->press(key);
    return page != nullptr;
}

// The command line's address, else the data's; none: nothing is ever sent.
void GameHost::connectSharing() {
    std::string server;
    if (opts_.scoreServer) {
        server = *opts_.scoreServer;
    } else {
        const auto file = roots_.data / "sharing.json";
        std::ifstream in(file);
        auto j = nlohmann::json::parse(in, nullptr, false);
        const auto field = j.is_object() ? j.find("scoreServer") : j.end();
        if (!in || !j.is_object() || field == j.end() || !field->is_string())
            return loadErrors_.push_back(file.string() +
                                         ": not a JSON object with a \"scoreServer\" text (\"\" for none)");
        server = field->get<std::string>();
    }
    while (!server.empty() && server.back() == '/') server.pop_back();
    if (server.empty()) return;
    if (server.rfind("http://", 0) != 0 && server.rfind("https://", 0) != 0)
        return loadErrors_.push_back("the score server \"" + server + "\" is not an http:// or https:// address");
    sharing_->connect(server, opts_.openLink ? opts_.openLink(server) : openScoreLink(server));
}

bool GameHost::loadScene(const std::string& nameOrIndex) {
    world_->makeCurrent();
    const SceneData* s = world_->sceneByName(nameOrIndex);
    // An index is all digits: "1abc" names no scene, and a number past an int none either.
    if (!s && !nameOrIndex.empty() && std::isdigit(static_cast<unsigned char>(nameOrIndex[0]))) {
        int index = 0;
        const char* end = nameOrIndex.data() + nameOrIndex.size();
        auto [stop, ec] = std::from_chars(nameOrIndex.data(), end, index);
        if (ec == std::errc() && stop == end) s = world_->scene(index);
    }
    if (!s) return false;
    world_->loadScene(s->index);
    return true;
}

void GameHost::frame(double seconds) {
    world_->makeCurrent();
    sharing_->makeCurrent();
    if (!away_) {
        // A round that starts in this frame (the scene loads at its end) records from the next.
        const bool recording = dailyRecorder_.active();
        if (recording) {
            const Clock& c = world_->clock();
            dailyRecorder_.clock(c.day(), c.hour(), c.minute());
        }
        world_->frame(seconds);
        if (recording && dailyRecorder_.active()) dailyRecorder_.stepped();
    }
    followLanguage();
    // The world saves the store it plays on; the player's, while a daily round
    // plays on another, is saved here.
    if (Prefs& player = playerStore(); &player != &world_->prefs()) player.tick();
    if (daily::roundOver() && !dailyBestNoted_) {
        noteDailyBest();
        if (dailyRecorder_.active()) {
            dailyRecorder_.finish(*this);
            dailyRecording_ = dailyRecorder_.take();
            // A run at an assist speed is the player's own: never sent. The
            // speed is the one the round was played at, whatever the settings say now.
            const bool assisted = world_->pace() != 1;
            sharing_->runFinished(dailyPlayDay_, dailyRecording_, assisted);
        }
    }
    sharing_->tick(opts_.savesOnFrameTime ? world_->realTime() : Prefs::wallSeconds());
    if (output_) output_->pump(mixer_);
    // After the first frame is shown, the clips not yet needed are made ready
    // one a frame, so a sound's first play does not wait for its synthesis.
    if (output_ && output_->playsSound() && framesPumped_++ > 0) sounds_.prepareNext();
}

void GameHost::setAudioOutput(std::unique_ptr<AudioOutput> out) {
    output_ = std::move(out);
    if (output_ && output_->playsSound()) sounds_.setCacheFolder(SoundBank::defaultCacheFolder());
}

void GameHost::setAway(bool away) {
    if (away == away_) return;
    world_->makeCurrent();
    away_ = away;
    if (dailyRecorder_.active()) dailyRecorder_.away(away);
    if (away)
        world_->appPause();
    else
        world_->appResume();
    mixer_.setPaused(away);
}

GameObject* GameHost::roundController() const {
    // The one found last time, while it lives: objects are only ever added
    // after it, so it is still the first.
    if (GameObject* o = world_->byId(roundControllerId_))
        if (auto* a = o->get<Appear>(); a && a->roundController) return o;
    for (GameObject* o : world_->objects())
        if (auto* a = o->get<Appear>(); a && a->roundController) {
            roundControllerId_ = o->id();
            return o;
        }
    return nullptr;
}

// A daily round starts when the title's control asked for it and the game
// scene loads; any later load leaves it (its game over's way back, or "play
// again", which plays a normal round).
void GameHost::onSceneLoad(int index) {
    swapDailyStore(index);
    // Read from the store the scene plays on: a daily round keeps the player's settings.
    world_->setPace(index == 1 ? settings::gameSpeedOf(settings::gameSpeed()) : 1);
    world_->setTextScale(settings::textScale());
}

void GameHost::swapDailyStore(int index) {
    if (DailyControl::takeRequest() && index == 1) {
        dailyStore_ = std::make_unique<Prefs>(std::string());
        world_->setPrefs(dailyStore_.get());
        videoReadyBefore_ = video_->readyAnswer;
        daily::begin(*this, *dailyStore_, dailyDay(), prefs_.get());
    }
    if (!daily::active()) return;
    if (!dailyLoaded_) {
        dailyLoaded_ = true;
        dailyBestNoted_ = false;
        startDailyRecording();
        return;
    }
    endDaily();
}

void GameHost::startDailyRecording() {
    dailyRecording_.clear();
    dailyRecorder_.openInMemory();
    dailyRecorder_.setDaily(dailyPlayDay_, dataHash(roots_));
    dailyRecorder_.begin(*this, daily::seedFor(dailyPlayDay_), "game");
}

// The daily round is left (its game over's way back, "play again", the pause
// menu's way out, the app's end): a round left before its game over still
// counts for the best of the day, and its recording, which no server could
// check to its end, goes.
void GameHost::endDaily() {
    if (!daily::active()) return;
    if (!dailyBestNoted_) noteDailyBest();
    if (dailyRecorder_.active()) {
        dailyRecorder_.finish(*this);
        dailyRecorder_.take();
    }
    roundState().DailyRun = 0;
    dailyLoaded_ = false;
    if (dailyStore_) {
        world_->setPrefs(prefs_.get());
        dailyStore_.reset();
        video_->readyAnswer = videoReadyBefore_;
    }
}

// The UTC date, or the one a script set on the game's fixed clock.
int GameHost::dailyDay() { return &world_->clock() == fixedClock_.get() ? fixedClock_->day() : daily::todayUtc(); }

// The player's best of the day is kept in the player's own store; the game
// over shows it under the run's score.
void GameHost::noteDailyBest() {
    dailyBestNoted_ = true;
    const int day = dailyPlayDay_, score = daily::score();
    Prefs& player = playerStore();
    const std::string bestKey(keys::DailyBest.name), dayKey(keys::DailyBestDay.name);
    if (player.getInt(dayKey) != day || !player.hasKey(bestKey) || player.getInt(bestKey) < score) {
        player.setInt(dayKey, day);
        player.setInt(bestKey, score);
    }
    scene::setText(obj::GameOverBest, "Best today: " + std::to_string(player.getInt(bestKey)));
}

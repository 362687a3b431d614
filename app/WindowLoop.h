#pragma once
// The game in a window, one pass at a time. step() reads the window's events,
// runs the game, draws and presents, and never waits: the desktop's driver
// (runWindowLoop) calls it in a loop and does the waiting between passes; a
// browser calls it from its own main loop once per animation frame.
#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/AppPresence.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/FrameTiming.h"
#include "app/GameHost.h"
#include "app/KeyInput.h"
#include "app/Recorder.h"
#include "platform/CachePruner.h"
#include "platform/PictureCheck.h"
#include "platform/SdlHandles.h"
#include "platform/Services.h"

class Renderer;

class WindowLoop {
public:
    WindowLoop(const CommandLine& cl, std::string argv0, bool autoplay);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Starts SDL, loads the game, opens the window and the first scene.
    // 0 when ready to step, else the exit status (the message is printed).
    int open();
    // The two halves of open(): SDL and the game's data, then the window, its
    // renderer and the first scene (the page runs them in separate tasks).
    int openGame();
    int openWindow();
    bool windowOpen() const { return renderer_ != nullptr; }
    // openGame() in steps, for the page: beginGame() starts SDL and the host,
    // loadSome() loads the data for about `seconds` (true while more is left),
    // finishGame() ends the load and checks it. Each returns what openGame does.
    int beginGame();
    bool loadSome(double seconds);
    int finishGame();
    bool gameOpen() const { return gameOpen_; }
    // One pass: the events, as many fixed game steps as the real time since the
    // last pass calls for (FixedSteps), drawing and presenting. While the app is
    // away nothing runs and nothing is drawn, unless the window needs its
    // picture again. False once the app should end (the window was closed, a
    // timed autoplay is over).
    bool step();
    // A pass with one game step now, whatever time is owed (the browser runs
    // one inside a gesture's handler, so the game takes the release while the
    // gesture lasts); the next passes run one step fewer, so game time keeps
    // to real time.
    bool stepNow();
    // Takes the events waiting now, without a game step (the page hidden: the
    // browser runs no more passes until it shows again, so the game goes away now).
    void takeEvents();
    // The page covers the game or uncovers it (web/hooks): covered, the app is
    // away, and the events waiting are taken now.
    void setCovered(bool covered);
    // Ends the run: the recording's end state, the components' quit handlers,
    // the autoplay's report. Returns the exit status.
    int close();

    // For the driver: nothing to do until an event comes (the app is away).
    bool waitingForEvents() const { return host_ && host_->away(); }
    // The frame rate the game asks for.
    int targetFrameRate() const;
    // --unpaced: the driver waits for nothing between passes.
    bool unpaced() const { return cl_.unpaced; }

    GameHost& host() { return *host_; }
    // Why the run could not start or stopped, as the player is told ("": it did not).
    const std::string& problem() const { return problem_; }
    // --hold: its frame is reached (no more steps run).
    bool held() const { return holdStepsLeft_ == 0; }

private:
    // Unpaced, each pass is owed a second, of which FixedSteps pays the most steps a pass may run.
    static Uint64 unpacedCounts() { return SDL_GetPerformanceFrequency(); }
    // The start or the run fails: the message on stderr and kept as problem(); returns `status`.
    int stopWith(int status, const std::string& why);
    void handleEvent(const SDL_Event& e);
    // Keys and gamepads move and press the menu focus.
    void handleKeyOrPad(const SDL_Event& e);
    // Gamepads are looked for once the first frame is up (desktop only).
    void openGamepads();
    void notePresence(PresenceChange c);
    void runStep();
    // Writes the recording's end, once; false when it could not be written whole.
    bool finishRecording();
    bool recordingWritten_ = true;
    void present();
    // The window wants its picture again (shown, uncovered): drawn now, once there is one.
    void redrawShown();
    // One bounded piece of the caches' pruning, from a few seconds after the
    // first present (off the start's path) until both folders are done.
    void pruneCaches();
    // A file of the picture files' check a pass, once the scene's pictures are
    // made, where the start leaves it to the passes (the page); a broken file
    // ends the run with the message the desktop's start gives.
    void checkSomePictures();

    CommandLine cl_;
    std::string argv0_;
    bool autoplay_;
    bool sdlStarted_ = false;
    std::unique_ptr<GameHost> host_;
    // A daily round plays on a store of its own; the player's store, for its skin and sound switches.
    std::unique_ptr<Prefs> playerPrefs_;
    std::string firstScene_;
    unsigned seed_ = 0;
    SdlUrlOpener opener_;
    SdlClipboard clipboard_;
    Recorder recorder_;
    std::unique_ptr<RecordedUrlOpener> recordedOpener_;
    std::unique_ptr<RecordedClipboard> recordedClipboard_;
    SystemClock localTime_;  // read between steps by a recorded run
    WindowHandle window_;
    RendererHandle sdl_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<GamepadHandle> gamepads_;
    StickSteps stick_;
    AppPresence presence_;
    Autoplay player_;
    std::unique_ptr<FixedSteps> steps_;
    bool gameOpen_ = false;              // finishGame() has run
    bool picturesCheckedLater_ = false;  // the passes check the picture files (pictureCheck_)
    bool running_ = true;
    std::string problem_;
    bool closed_ = false;
    bool redraw_ = false;  // while away: the window wants its picture again
    // --hold: the steps still to run before the frame holds; -1 no hold.
    long holdStepsLeft_ = -1;
    Uint64 last_ = 0;
    bool presented_ = false;  // the first frame has been presented (then the sound output opens)
    static constexpr Uint64 PruneDelayMs = 5000;
    static constexpr double FirstFrameSlice = 0.04;  // s of the first frame's making per pass (the page)
    static constexpr double CatchUpSlice = 0.1;  // s a frame of a scene's readying after its first second (the page)
    std::vector<CachePruner> pruners_;
    Uint64 pruneAt_ = 0;
    bool pruneProblemSaid_ = false;
    std::unique_ptr<PictureCheck> pictureCheck_;      // the files still to check; null: none
    std::chrono::system_clock::time_point openedAt_;  // before the caches are first read
};

// The desktop's driver: opens the window, steps it until the app ends and
// paces it: presents at most the game's frame rate (FramePacer), measured
// between presents, and while the app is away it sleeps until an event comes.
// Returns the exit status.
int runWindowLoop(const CommandLine& cl, const char* argv0, bool autoplay);

#pragma once
// The game in a window, one pass at a time. step() reads the window's events,
// runs the game, draws and presents, and never waits: the desktop's driver
// (runWindowLoop) calls it in a loop and does the waiting between passes; a
// browser calls it from its own main loop once per animation frame.
#include <SDL.h>

#include <memory>
#include <string>

#include "app/AppPresence.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameHost.h"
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
    // One pass: events, the game, drawing and presenting. False once the app
    // should end (the window was closed, a timed autoplay is over).
    bool step();
    // Ends the run: the components' quit handlers, the autoplay's report.
    // Returns the exit status.
    int close();

    // For the driver: nothing to draw until an event comes (the app is away).
    bool waitingForEvents() const { return host_ && host_->away(); }
    // The frame rate the game asks for.
    int targetFrameRate() const;
    // Whether presenting waits for the display by itself.
    bool vsync() const { return vsync_; }
    // Performance counter at the start of the last pass's game time.
    Uint64 passStart() const { return passStart_; }

    GameHost& host() { return *host_; }

private:
    void handleEvent(const SDL_Event& e);
    void notePresence(PresenceChange c);

    CommandLine cl_;
    std::string argv0_;
    bool autoplay_;
    bool sdlStarted_ = false;
    std::unique_ptr<GameHost> host_;
    SdlUrlOpener opener_;
    SdlClipboard clipboard_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool vsync_ = false;
    AppPresence presence_;
    Autoplay player_;
    bool running_ = true;
    bool closed_ = false;
    Uint64 last_ = 0, passStart_ = 0;
    double freq_ = 1;
};

// The desktop's driver: opens the window, steps it until the app ends and
// paces the passes. Returns the exit status.
int runWindowLoop(const CommandLine& cl, const char* argv0, bool autoplay);

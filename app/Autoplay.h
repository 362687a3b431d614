#pragma once
// The game playing itself, like a good player: it taps planets before they
// crowd the board, clears the path of a rescue run first, goes for combo and
// gold planets, chases aliens away, drags drag-block halves together and the
// steel planet into asteroids, never taps the empty background, and presses
// the continue and explore controls (and the continue offer's coin button
// when it can pay). After every second game over it goes back to the title
// and starts the next round from there.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/TimeHistogram.h"
#include "platform/Math.h"

class GameHost;
class GameObject;
class World;

struct AutoplayReport {
    double seconds = 0;
    long frames = 0;
    int score = 0, bestScore = 0;
    int level = 0;
    int setsCompleted = 0;
    int environmentReached = 0;
    int tumbonautsSaved = 0;
    double livesLost = 0;
    int roundsLost = 0;
    int titleVisits = 0;  // times the run went back to the title scene
    int storms = 0;
    int videosShown = 0;          // rewarded videos watched (extra lives and doubled coins)
    int guidedTaps = 0;           // lesson taps of the guided first round
    bool guidedFinished = false;  // the guided round ran to its last control
    size_t mostObjectsAlive = 0;
    double logicMsMedian = 0, logicMsP99 = 0;
    double longestStallSeconds = 0;                     // longest game time without progress
    size_t objectsEarlyMost = 0, objectsLateLeast = 0;  // live objects, first and last quarter
    std::string json() const;
};

class Autoplay {
public:
    // Taps at most every `reactionFrames` frames.
    explicit Autoplay(int reactionFrames = 6) : reaction_(reactionFrames) {}

    // Decides and sends this frame's pointer events; call before the frame.
    void beforeFrame(GameHost& host);
    // Bookkeeping; call after the frame with the time its logic took.
    void afterFrame(GameHost& host, double logicSeconds);

    AutoplayReport report(GameHost& host) const;
    double gameSeconds() const { return seconds_; }

    // For long unattended runs: what went wrong, or "" when the run was sound.
    // A run fails when play stalls (no score, set, rescue or new round) for
    // StallLimitSeconds, when the live objects keep growing, or when the game
    // named an operation that its target lacks (platform/WrongOperation.h).
    std::string soakProblem(GameHost& host) const;
    static constexpr double StallLimitSeconds = 300;

private:
    GameObject* chooseButton(GameHost& host);
    GameObject* choosePlanet(GameHost& host);
    bool dragSomething(GameHost& host);
    bool usePowerUp(GameHost& host);
    bool buyOnMissionScreen(GameHost& host);
    void scanBoard(World& w);
    void tap(GameHost& host, const GameObject& target);
    void drag(GameHost& host, Vec3 from, Vec3 to, int frames);

    // A gesture is a list of pointer events, one a frame.
    struct Step {
        enum Kind { Down, Move, Up, Idle } kind;
        Vec3 at;
    };
    std::deque<Step> gesture_;
    int heldFrames_ = 0;  // frames the next press has waited for its control

    // This frame's board, gathered once before the board choices.
    struct Board {
        std::vector<GameObject*> planets, players, asteroids;  // by tag, creation order
        GameObject* trail = nullptr;                           // the first active rescue run
    } board_;

    std::string wantedPowerUp_;  // the menu button to press once the menu is open
    int powerUpCooldown_ = 0;    // frames before another power-up is considered
    int reaction_;
    int cooldown_ = 0;
    // Buttons are pressed after a moment, as a person reads the screen first.
    std::string waitingFor_;
    int buttonWait_ = 0;

    long frames_ = 0;
    double seconds_ = 0;
    TimeHistogram logicTimes_;  // the logic time of every frame
    int lastMissionCount_ = 0, sets_ = 0;
    int lastSaved_ = 0, saved_ = 0;
    float lastHeart_ = 6;
    double livesLost_ = 0;
    int lastGameOverCheck_ = 0, roundsLost_ = 0;
    int gameOvers_ = 0, lastTimerend_ = 0;  // game-over screens built
    int titleVisits_ = 0;
    bool lastOnTitle_ = false;
    int envReached_ = 0, bestScore_ = 0;
    int lastStorm_ = 0, storms_ = 0;
    // progress and object-count samples
    int lastScore_ = 0, lastLevel_ = 0;
    int lastTutorialScore_ = 0, guidedTaps_ = 0;
    bool guidedFinished_ = false;
    double lastProgress_ = 0, longestStall_ = 0;
    double nextSample_ = 0;
    std::vector<size_t> objectSamples_;  // every 10 s of game time
};

#pragma once
// The game playing itself, like a good player: it taps planets before they
// crowd the board, clears the path of a rescue run first, goes for combo and
// gold planets, never taps the empty background, and presses the continue
// controls (and the continue offer's coin button when it can pay).
#include <string>
#include <vector>

#include "platform/Math.h"

class GameHost;
class GameObject;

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
    size_t mostObjectsAlive = 0;
    double logicMsMedian = 0, logicMsP99 = 0;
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

private:
    GameObject* chooseButton(GameHost& host);
    GameObject* choosePlanet(GameHost& host);
    void tap(GameHost& host, const GameObject& target);

    int reaction_;
    int cooldown_ = 0;
    bool releasePending_ = false;
    float releaseX_ = 0, releaseY_ = 0;
    // Buttons are pressed after a moment, as a person reads the screen first.
    std::string waitingFor_;
    int buttonWait_ = 0;

    long frames_ = 0;
    double seconds_ = 0;
    std::vector<double> logicMs_;
    int lastMissionCount_ = 0, sets_ = 0;
    int lastSaved_ = 0, saved_ = 0;
    float lastHeart_ = 6;
    double livesLost_ = 0;
    int lastGameOverCheck_ = 0, roundsLost_ = 0;
    int envReached_ = 0, bestScore_ = 0;
};

#pragma once
// Sharing the daily run's score, the player's choice: the switch (off until
// the player turns it on) and the name live in the player's own store; a
// finished daily run is queued when the switch is on and the run was played at
// the game's own speed, then sent in the background, one request at a time,
// and retried later when no answer came or the server is busy. The server's
// answer removes a run from the queue: accepted, or refused for a reason that
// sending again would not change. Nothing is sent while the switch is off or
// the build names no server, and nothing but the player's name and the daily
// runs' recordings ever leaves the device.
//
// The game over of a daily run also shows the day's top 10 and the player's
// rank once they are known: asked for after each answer to a run, and when
// the game over asks.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sharing/ScoreLink.h"
#include "sharing/SendQueue.h"

class Prefs;

struct BoardLine {
    int rank = 0;
    std::string name;
    int score = 0;
};

class DailySharing {
public:
    DailySharing(Prefs& player, SendQueue& queue);
    // The score server's address and the way there. Until then, or with ""
    // (the build names no server) or no link, nothing is ever sent.
    void connect(std::string server, std::unique_ptr<ScoreLink> link);
    // The player's store, when it changes (the --daily window's).
    void setPlayer(Prefs& player) { player_ = &player; }
    ~DailySharing();

    // The one the running game's controls use (set by the game host).
    static DailySharing* current();
    void makeCurrent();

    bool serverSet() const { return !server_.empty() && link_ != nullptr; }
    const std::string& server() const { return server_; }
    bool on() const;
    void setOn(bool on);
    std::string name() const;
    // Keeps the name when it is one ("" returned), else says what is wrong
    // with it and keeps the old one.
    std::string setName(const std::string& name);

    // A daily run reached its game over. Queued when sharing is on and the
    // run was not played at an assist speed; else kept until the switch is
    // turned on (for this run of the game).
    void runFinished(int day, std::string recording, bool assisted);
    // Each frame: takes a reply that came, or starts the next request that is
    // due. `now` is the wall clock in seconds.
    void tick(double now);
    // The game over of the day's run wants the board of `day`.
    void wantBoard(int day);

    size_t waiting() const { return queue_.runs().size(); }
    bool sending() const { return asked_ == Asked::Run; }
    bool asking() const { return asked_ != Asked::Nothing; }  // a request is under way
    bool hasPlayer() const;
    // The day of the last daily run that reached its game over (-1 before).
    int lastRunDay() const { return lastRunDay_; }
    // The day's board as the server last gave it; empty until then.
    int boardDay() const { return boardDay_; }
    const std::vector<BoardLine>& top() const { return top_; }
    std::optional<int> rank() const { return rank_; }
    // Why the last run was not kept on the board, or the queue could not be
    // written ("" when nothing went wrong).
    const std::string& problem() const { return problem_; }
    // Changes to what the game over shows (the board, the switch, the name).
    int version() const { return version_; }

    static constexpr double FirstRetrySeconds = 30, LongestRetrySeconds = 600;

private:
    enum class Asked { Nothing, Player, Rename, Run, Top, Rank };
    Prefs* player_;
    SendQueue& queue_;
    std::string server_;
    std::unique_ptr<ScoreLink> link_;
    Asked asked_ = Asked::Nothing;
    double retryAt_ = 0, retryWait_ = FirstRetrySeconds;
    bool renameDue_ = false;
    std::string refusedName_;          // the server refused it: not asked again
    std::optional<QueuedRun> unsent_;  // finished while sharing was off
    int wantedBoard_ = -1;
    int lastRunDay_ = -1;
    int boardDay_ = -1;
    std::vector<BoardLine> top_;
    std::optional<int> rank_;
    std::string problem_;
    int version_ = 0;

    void queueRun(QueuedRun run);
    void ask(Asked what, const ScoreRequest& request);
    void answered(const ScoreReply& reply, double now);
    void later(double now);
};

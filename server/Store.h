#pragma once
// The score server's database: players (their token kept hashed), every
// accepted run with its recording, each player's best of the day, and the
// request counts of the rate limits. The server keeps nothing else between
// requests, so several instances can share one database.
//
// Every call is one transaction and may come from any thread; a failure
// throws StoreError.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AcceptedRun {
    std::string player, day;
    int score = 0;
    double gameSeconds = 0;
    bool finished = false;
    std::string recording;
    long long submitted = 0;  // Unix seconds
};

struct BoardLine {
    long long rank = 0;
    std::string player, name;
    int score = 0;
};

class Store {
public:
    virtual ~Store() = default;
    virtual void addPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                           long long created) = 0;
    // The player's stored token hash, if the player exists.
    virtual std::optional<std::string> tokenHash(const std::string& id) = 0;
    virtual void rename(const std::string& id, const std::string& name) = 0;
    // Counts one request against `key` in time slot `slot`; returns the count so far.
    virtual int hit(const std::string& key, long long slot) = 0;
    // Stores the run and, when it beats it, the player's best of the day, in
    // one transaction: a kill leaves the run either whole or absent.
    virtual long long addRun(const AcceptedRun& run) = 0;
    // The day's board: each player's best, the highest first; equal scores
    // in the order they were reached.
    virtual std::vector<BoardLine> top(const std::string& day, int limit) = 0;
    virtual std::optional<BoardLine> rank(const std::string& day, const std::string& player) = 0;
};

// "sqlite:PATH" or a "postgresql://" address. Creates the tables when missing.
// Throws StoreError naming what is wrong.
std::unique_ptr<Store> openStore(const std::string& address, int connections);

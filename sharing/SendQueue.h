#pragma once
// The daily runs waiting to be sent, oldest first, in one file beside the
// saved progress. Every change replaces the file whole (platform/AtomicFile):
// a game killed at any moment finds the queue as it was before or after the
// change, never a part. A damaged file is set aside with a message, as the
// store does, and the queue starts empty.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct QueuedRun {
    int day = 0;  // the UTC day the run was played
    std::string recording;
};

class SendQueue {
public:
    // An empty path keeps the queue in memory only. `afterWrite` runs after
    // each write that reached the file (the page copies it to lasting storage).
    explicit SendQueue(std::filesystem::path file = {}, std::function<void()> afterWrite = {});

    // Reads the file: "" when it is fine or missing, else what was wrong and
    // where the damaged file now is.
    std::string load();
    const std::vector<QueuedRun>& runs() const { return runs_; }
    bool empty() const { return runs_.empty(); }
    // Adds at the end / removes the first, writing the file at once: "" or why
    // the file could not be written (the change still holds in memory, and
    // the next change writes it again).
    std::string add(QueuedRun run);
    std::string dropFirst();

    // The server takes runs of today and yesterday only; a player offline for
    // long keeps the latest few (each up to a few hundred KB, in the page too).
    static constexpr size_t MostRuns = 8;

private:
    std::filesystem::path file_;
    std::function<void()> afterWrite_;
    std::vector<QueuedRun> runs_;
    std::string save();
};

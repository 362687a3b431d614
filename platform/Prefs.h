#pragma once
// The preferences store: integers, reals and short texts by key, persisted to
// one file. A file saved before texts were kept (no "texts" section) loads as
// it is.
//
// Reads of absent keys give the caller's default; writes are seen at once.
// The file is written atomically (temporary file beside it, fsync, rename,
// fsync of the folder) shortly after a change and at once on flush(). A
// symlink at the path is followed: the file it names is the one replaced.
// A regular file that cannot be parsed is set aside under a new name and
// reported. A file whose values are unusable only in some keys (another
// version's type or range) keeps every other key: a copy of it is kept under
// the new name, those keys read their defaults, and the store without them
// replaces the file. Defaults are never written over a file that failed to
// read, and
// anything that is not a regular file (a folder, a FIFO, a device) is left
// alone and never written. A save that fails is reported once, shown to the
// player through saveNotice(), and retried until it succeeds.
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>

class Prefs {
public:
    // An empty path keeps everything in memory (tests, scripts without --prefs).
    explicit Prefs(std::filesystem::path file = {});
    ~Prefs();
    // One store per file: a copy would save over the original's changes.
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Loads the file, after removing temporary files that killed saves left
    // beside it. Returns an empty string on success or when the file does not
    // exist yet; otherwise a message naming the file and what is wrong (a
    // damaged file has then been moved aside, a partly damaged one copied aside
    // and saved again without its bad keys, which it names, or the store
    // refuses to write).
    std::string load();

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getText(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setText(const std::string& key, const std::string& value);
    void deleteAll();
    // Erasing all progress: every key goes and the empty store is written at
    // once, like a scene change. False (and retried later) if the write failed.
    bool eraseAllNow();

    // Called every frame: writes the file when changes have waited DelaySeconds
    // of real (wall) time, and retries a failed write as often. The wait is
    // real time because that is what a player loses when the game dies; a run
    // that advances game time faster than real time (headless) still saves only
    // a few times a second.
    void tick() { tick(realClock_()); }
    // The same with the real clock's reading given, in seconds.
    void tick(double realSeconds);
    // The clock tick() reads, in seconds (steady, monotonic wall time unless
    // replaced: scripts replace it with their frames' time to stay exact).
    void setRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
    static double wallSeconds();
    // Files written so far (every successful save that reached the disk).
    long savesWritten() const { return savesWritten_; }
    // Writes now if anything changed. Returns false (and sets lastError) on failure.
    bool flush();

    const std::string& lastError() const { return lastError_; }
    const std::filesystem::path& path() const { return file_; }
    bool dirty() const { return dirty_; }

    // While saves fail: the player's notice, "Progress can't be saved: <reason>";
    // "" once a save succeeds (and always for a store in memory).
    std::string saveNotice() const;
    // The notice's text with the reason's place, and the reason alone ("" while saves work).
    static constexpr const char* SaveNoticeText = "Progress can't be saved: {0}";
    const std::string& saveProblem() const { return saveProblem_.empty() ? copyProblem_ : saveProblem_; }
    // The copy of the files that lasts (the browser's IndexedDB) cannot be
    // written: the notice gives this reason ("storage full") while the file
    // itself saves; "" once the copy is written again.
    void setCopyProblem(std::string problem) { copyProblem_ = std::move(problem); }
    // The reason part of the notice for a failed system call's errno.
    static std::string saveProblemFor(int err);
    // Where the first failure of a run of failed saves is reported (the full
    // message, naming the file); stderr unless replaced.
    void setReporter(std::function<void(const std::string&)> report) { report_ = std::move(report); }
    // Runs after each write that changed the files on disk: a save, or a damaged
    // file set aside. The browser build copies its files to lasting storage then.
    static void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }
    // The same hook, for another file kept beside the store (the daily runs waiting to be sent).
    static void filesWritten() {
        if (afterWrite_) afterWrite_();
    }
    // Runs after every change of a value (a write that changes it, an erase),
    // once the new value is in: what shows the keys can follow them at once.
    void setOnChange(std::function<void()> hook) { onChange_ = std::move(hook); }

    static constexpr double DelaySeconds = 0.3;
    // Deeper nesting of arrays and objects marks a file as damaged; the store's
    // own files nest two levels.
    static constexpr int MaxNesting = 16;
    // A longer text marks its key as damaged: the store keeps names and ids.
    static constexpr size_t MaxTextBytes = 256;

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    // Read every frame by the game (store::getInt and the like): hashed.
    std::unordered_map<std::string, Value> values_;
    bool dirty_ = false;
    double dirtySince_ = -1;
    std::string lastError_;
    // Set when the store must never write: why, in the player's words.
    std::string refusal_;
    std::string saveProblem_;
    std::string copyProblem_;
    bool failureReported_ = false;
    std::function<void(const std::string&)> report_;
    std::function<double()> realClock_ = &Prefs::wallSeconds;
    long savesWritten_ = 0;
    static inline std::function<void()> afterWrite_;
    std::function<void()> onChange_;

    void markDirty();
    bool failed(const std::string& message, const std::string& problem);
};

#pragma once
// The preferences store: integers and reals by key, persisted to one file.
//
// Reads of absent keys give the caller's default; writes are seen at once.
// The file is written atomically (temporary file beside it, fsync, rename,
// fsync of the folder) shortly after a change and at once on flush(). A file
// that cannot be read is set aside under a new name and reported; defaults are
// never written over a file that failed to read.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

class Prefs {
public:
    // An empty path keeps everything in memory (tests, scripts without --prefs).
    explicit Prefs(std::filesystem::path file = {});
    ~Prefs();

    // Loads the file. Returns an empty string on success or when the file does
    // not exist yet; otherwise a message naming the file and what is wrong
    // (the damaged file has then been moved aside, or the store refuses to
    // write if it could not be moved).
    std::string load();

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void deleteAll();

    // Called every frame with the real (wall) clock in seconds: writes the file
    // when changes have waited DelaySeconds.
    void tick(double realSeconds);
    // Writes now if anything changed. Returns false (and sets lastError) on failure.
    bool flush();

    const std::string& lastError() const { return lastError_; }
    const std::filesystem::path& path() const { return file_; }
    bool dirty() const { return dirty_; }

    static constexpr double DelaySeconds = 0.3;

private:
    using Value = std::variant<int, float>;
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool writable_ = true;
    double dirtySince_ = -1;
    std::string lastError_;
    void markDirty();
};

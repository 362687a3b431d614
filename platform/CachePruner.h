#pragma once
// Keeps a cache folder in bounds. Entries are keyed by content, so every
// changed picture or sound and every new window size leaves files that are
// never read again; the pruner removes, in this order of reasons:
//   - entries of an older format (the cache's own check of a file's header),
//   - entries not used for a while: an entry's last use is the later of its
//     access and modification times (a read sets the access time, see
//     CacheUse, even where the file system does not keep it by itself),
//   - past the size cap, the least recently used entries first,
//   - markers whose entries are all gone, once they are as old as an unused entry,
//   - temporary files a writer left behind (older than an hour).
// Only plain files directly in the folder whose names the cache calls its own
// are looked at: no symbolic link is followed or removed, no other file is
// touched, no sub-folder is entered. A folder that cannot be read or written
// is left as it is, with one message.
//
// The work is cut into steps of a few file operations each, so the game's
// single thread runs it between frames without a long pause.
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct CachePolicy {
    enum class Kind {
        Foreign,    // not the cache's: never touched
        Entry,      // a cached item
        Marker,     // a note about a group of entries (kept while any of them is)
        Temporary,  // a file being written, or left by a writer that stopped
    };
    // What a file name in the folder is.
    std::function<Kind(std::string_view name)> kind;
    // The group an entry or marker belongs to ("" for none).
    std::function<std::string(std::string_view name)> group;
    // Whether an entry is of the cache's current format, from the first
    // `headerBytes` bytes of the file (fewer when it is shorter); empty means
    // every entry is.
    std::function<bool(std::string_view header)> current;
    size_t headerBytes = 0;
    std::uintmax_t maxBytes = 64u << 20;
    std::chrono::hours maxUnused{24 * 30};
    std::chrono::minutes temporaryAge{60};
};

class CachePruner {
public:
    using Time = std::chrono::system_clock::time_point;
    // `now` is read once, when the pruning starts (tests pass their own).
    CachePruner(
        std::filesystem::path folder, CachePolicy policy,
        std::function<Time()> now = [] { return std::chrono::system_clock::now(); });

    // Does at most `budget` file operations (a listed file, a header read, a
    // removal). True while there is more to do.
    bool step(int budget = 32);
    void runToEnd() {
        while (step()) {
        }
    }
    bool done() const { return stage_ == Stage::Done; }
    // Entries used at or after `t` (this run's) stay whatever the size cap:
    // pruning them would only make them again at the next start.
    void keepUsedSince(Time t) { keepUsedSince_ = t; }

    long removed() const { return removed_; }
    std::uintmax_t bytesRemoved() const { return bytesRemoved_; }
    std::uintmax_t bytesKept() const { return bytesKept_; }
    // What went wrong ("" when nothing did): the folder could not be read or
    // written. Said once; the pruning then stops.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    struct File {
        std::string name;
        CachePolicy::Kind kind;
        std::uintmax_t bytes;
        Time time;
        timespec accessed;
        bool remove = false;
    };
    enum class Stage { Open, List, Check, Remove, Done };
    // A plain file's size and last use; false for anything else (a symbolic
    // link is not followed) or a file that is gone.
    static bool plainFile(const std::filesystem::path& file, std::uintmax_t& bytes, Time& lastUse,
                          timespec* accessed = nullptr);
    // The file's header as the policy asks for it, read without counting as a use.
    bool isCurrent(const File& f) const;
    void open();
    void listSome(int& budget);
    void checkSome(int& budget);
    void decide();
    void removeSome(int& budget);
    void stop(std::string problem);

    std::filesystem::path folder_;
    CachePolicy policy_;
    std::function<Time()> nowFn_;
    Time now_{};
    Time keepUsedSince_ = Time::max();
    Stage stage_ = Stage::Open;
    std::filesystem::directory_iterator it_;
    std::vector<File> files_;
    size_t next_ = 0;
    long removed_ = 0;
    std::uintmax_t bytesRemoved_ = 0, bytesKept_ = 0;
    std::string problem_;
};

// Sets a cache file's access time to now when it is read, once per run per
// file, so the pruner sees when it was last used. The modification time stays
// the time it was written.
class CacheUse {
public:
    // False when the file was already marked in this run (nothing done).
    bool mark(const std::filesystem::path& file);

private:
    std::unordered_set<std::string> marked_;
};

// Whether `name` is `stem` followed by ".tmp-" and a process number: the
// temporary file a cache writes beside an entry before renaming it into place.
bool isTemporaryOf(std::string_view name, const std::function<bool(std::string_view)>& isEntry);
// Whether `s` is exactly `n` lower-case hexadecimal digits.
bool isHex(std::string_view s, size_t n);

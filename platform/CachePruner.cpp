#include "platform/CachePruner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fs = std::filesystem;

namespace {
// A removal counts as this many operations of a step: freeing a large file's
// blocks costs several times a listing or a header read.
constexpr int RemoveCost = 4;
}  // namespace

bool isHex(std::string_view s, size_t n) {
    return s.size() == n &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The last ".tmp-" is the one that counts, and 5 is its length. "ab.tmp-12" passes if "ab" is an
// entry; "ab.tmp-" is refused explicitly, since all_of accepts an empty number.
bool isTemporaryOf(std::string_view name, const std::function<bool(std::string_view)>& isEntry) {
    const size_t at = name.rfind(".tmp-");
    if (at == std::string_view::npos || at + 5 == name.size()) return false;
    const std::string_view pid = name.substr(at + 5);
    return std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           isEntry(name.substr(0, at));
}

CachePruner::CachePruner(fs::path folder, CachePolicy policy, std::function<Time()> now)
    : folder_(std::move(folder)), policy_(std::move(policy)), nowFn_(std::move(now)) {}

void CachePruner::stop(std::string problem) {
    problem_ = std::move(problem);
    stage_ = Stage::Done;
}

void CachePruner::open() {
    now_ = nowFn_();
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(folder_, ec);
    if (ec || !fs::exists(s)) {  // no cache yet: nothing to prune, nothing to say
        stage_ = Stage::Done;
        return;
    }
    if (fs::is_symlink(s)) return stop(folder_.string() + " is a symbolic link; not pruning it");
    if (!fs::is_directory(s)) return stop(folder_.string() + " is not a folder; not pruning it");
    // Judged as the removals will be: by the effective user (access() asks
    // for the real one, which differs under seteuid).
    if (::faccessat(AT_FDCWD, folder_.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) != 0)
        return stop(folder_.string() + " cannot be read or written; not pruning it");
    it_ = fs::directory_iterator(folder_, ec);
    if (ec) return stop(folder_.string() + " cannot be read (" + ec.message() + "); not pruning it");
    stage_ = Stage::List;
}

void CachePruner::listSome(int& budget) {
    std::error_code ec;
    for (; budget > 0 && it_ != fs::directory_iterator(); it_.increment(ec)) {
        if (ec) break;
        // Foreign names cost one too, so a folder full of other files cannot make a step long.
        --budget;
        std::string name = it_->path().filename().string();
        const CachePolicy::Kind kind = policy_.kind(name);
        if (kind == CachePolicy::Kind::Foreign) continue;
        std::uintmax_t bytes = 0;
        Time time;
        timespec accessed{};
        // Anything but a plain file is left out of files_, so the later stages do not see it.
        if (plainFile(it_->path(), bytes, time, &accessed))
            files_.push_back({std::move(name), kind, bytes, time, accessed});
    }
    // Must come before the end test: a failed increment also leaves the iterator at the end, and
    // half a listing would pass for a whole one.
    if (ec) return stop(folder_.string() + " could not be listed (" + ec.message() + "); not pruning it");
    if (it_ == fs::directory_iterator()) {
        stage_ = Stage::Check;
        next_ = 0;
    }
}

// Only header reads use up budget here; the age tests work on the listed times. Markers wait for
// decide(), which knows the surviving entries.
void CachePruner::checkSome(int& budget) {
    for (; budget > 0 && next_ < files_.size(); ++next_) {
        File& f = files_[next_];
        if (f.kind == CachePolicy::Kind::Temporary) {
            f.remove = now_ - f.time > policy_.temporaryAge;
        } else if (f.kind == CachePolicy::Kind::Entry) {
            // Age comes first, as it spares reading the header of a file that goes anyway.
            if (now_ - f.time > policy_.maxUnused) {
                f.remove = true;
            } else if (policy_.current) {
                --budget;  // the header is read
                f.remove = !isCurrent(f);
            }
        }
    }
    if (next_ == files_.size()) decide();
}

// The entries left, newest first, fill the size cap; the rest go, then the
// markers none of whose entries is left.
void CachePruner::decide() {
    std::vector<File*> entries;
    for (File& f : files_)
        if (f.kind == CachePolicy::Kind::Entry && !f.remove) entries.push_back(&f);
    std::stable_sort(entries.begin(), entries.end(), [](const File* a, const File* b) { return a->time > b->time; });
    std::uintmax_t total = 0;
    bool full = false;
    std::unordered_set<std::string> kept;
    for (File* f : entries) {
        // Once one entry does not fit, all older ones go, even small ones: with a cap of 100 and
        // sizes 60, 50 and 30, newest first, only the 60 stays. Entries used since keepUsedSince_
        // cannot set this off, so they may take the total past the cap; its default, the latest
        // possible time, exempts practically nothing.
        full = full || (total + f->bytes > policy_.maxBytes && f->time < keepUsedSince_);
        if (full) {
            f->remove = true;
            continue;
        }
        total += f->bytes;
        if (policy_.group) kept.insert(policy_.group(f->name));
    }
    // A marker goes only if no kept entry shares its group and it is too old; without a group
    // function, age alone decides.
    for (File& f : files_)
        if (f.kind == CachePolicy::Kind::Marker)
            f.remove = !(policy_.group && kept.contains(policy_.group(f.name))) && now_ - f.time > policy_.maxUnused;
    // Markers and temporary files that stay count as well, not just entries.
    for (const File& f : files_)
        if (!f.remove) bytesKept_ += f.bytes;
    stage_ = Stage::Remove;
    next_ = 0;
}

void CachePruner::removeSome(int& budget) {
    for (; budget > 0 && next_ < files_.size(); ++next_) {
        File& f = files_[next_];
        if (!f.remove) continue;
        // May take the budget below zero, which simply ends the step: 32 allows eight removals.
        budget -= RemoveCost;
        const fs::path file = folder_ / f.name;
        // Still the plain file it was when listed: one used or rewritten since stays.
        std::uintmax_t bytes = 0;
        Time time;
        if (!plainFile(file, bytes, time)) continue;
        // Used or rewritten since the listing, so it stays and is counted with its present size.
        if (time != f.time) {
            bytesKept_ += bytes;
            continue;
        }
        std::error_code ec;
        // False without an error means the file was already gone: not a problem, but not counted
        // as removed either.
        if (!fs::remove(file, ec) || ec) {
            if (ec) return stop("could not remove " + file.string() + " (" + ec.message() + "); not pruning further");
            continue;
        }
        ++removed_;
        bytesRemoved_ += f.bytes;
    }
    if (next_ == files_.size()) stage_ = Stage::Done;
}

bool CachePruner::isCurrent(const File& f) const {
    const fs::path file = folder_ / f.name;
    // With O_NOFOLLOW, a link put in the file's place since the listing fails to open, and the
    // entry is then left alone.
    int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
#ifdef O_NOATIME
    int fd = ::open(file.c_str(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM) fd = ::open(file.c_str(), flags);  // not the file's owner
#else
    int fd = ::open(file.c_str(), flags);
#endif
    if (fd < 0) return true;  // gone or unreadable: nothing to judge
    std::string head(policy_.headerBytes, '\0');
    size_t got = 0;
    // One read may return less than asked for; the loop ends at a full header, the end of the file
    // or an error.
    while (got < head.size()) {
        const ssize_t n = ::read(fd, head.data() + got, head.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    head.resize(got);
    // Where reading counted as a use after all, the file's last use is put back.
    struct stat st {};
    // Otherwise this check would make the entry look freshly used, and removeSome() would spare an
    // outdated one because its time had changed. The modification time is left as it is.
    if (::fstat(fd, &st) == 0 && (st.st_atim.tv_sec != f.accessed.tv_sec || st.st_atim.tv_nsec != f.accessed.tv_nsec)) {
        const timespec times[2] = {f.accessed, {0, UTIME_OMIT}};
        ::futimens(fd, times);
    }
    ::close(fd);
    return policy_.current(head);
}

bool CachePruner::plainFile(const fs::path& file, std::uintmax_t& bytes, Time& lastUse, timespec* accessed) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    auto time = [](const timespec& t) {
        return Time(std::chrono::duration_cast<Time::duration>(std::chrono::seconds(t.tv_sec) +
                                                               std::chrono::nanoseconds(t.tv_nsec)));
    };
    bytes = static_cast<std::uintmax_t>(st.st_size);
    // The later of the two, so a file written but not read since counts as used when it was
    // written.
    lastUse = std::max(time(st.st_atim), time(st.st_mtim));
    if (accessed) *accessed = st.st_atim;
    return true;
}

// One call may cross several stages with what is left of the budget. The loop ends because each
// pass spends budget or moves to another stage.
bool CachePruner::step(int budget) {
    while (budget > 0 && stage_ != Stage::Done) {
        switch (stage_) {
            case Stage::Open:
                --budget;
                open();
                break;
            case Stage::List:
                listSome(budget);
                break;
            case Stage::Check:
                checkSome(budget);
                break;
            case Stage::Remove:
                removeSome(budget);
                break;
            case Stage::Done:
                break;
        }
    }
    return stage_ != Stage::Done;
}

bool CacheUse::mark(const fs::path& file) {
    // The path is remembered as spelled, so two spellings of one file count as two.
    if (!marked_.insert(file.string()).second) return false;
    // The access time now, the modification time as it is, on the file itself
    // (a symbolic link in its place is not followed).
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return true;
}

#pragma once
// Replacing a file whole: the new bytes go to a temporary file beside it,
// which is then renamed over it. A reader, or the next run after the process
// was killed at any moment, finds the old file or the new one, never a part.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct WriteFailure {
    std::string what;  // the step, the file or folder, and the system's reason
    int err = 0;       // errno of the step that failed
};

// How a file is replaced.
struct AtomicWrite {
    // fsync of the temporary file before the rename and of the folder after
    // it: once the write returns, the new file outlives a power cut.
    bool durable;
    // "<target>.tmp-<pid>-<n>", made only when no file has that name (never a
    // file someone else put there); else "<target>.tmp-<pid>", reused.
    bool numberedTemp;
};
// The store: durable, and its leftover temporaries are known by their number.
inline constexpr AtomicWrite StoreWrite{true, true};
// A cache entry: a crash may lose it but never leaves half of one, and every
// entry is checked when read, so no fsync is worth its cost.
inline constexpr AtomicWrite CacheWrite{false, false};

// Replaces `target` with `pieces` one after another, making its folder when
// missing. On failure the old file is untouched and no temporary is left.
std::optional<WriteFailure> writeFileAtomically(const std::filesystem::path& target,
                                                std::initializer_list<std::string_view> pieces, AtomicWrite how);

// Writes `bytes` to a file of that name that does not exist yet, and syncs
// it. On failure no file of that name is left.
std::optional<WriteFailure> writeNewFile(const std::filesystem::path& path, std::string_view bytes);

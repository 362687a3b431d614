#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Numbered temporaries get a per-process counter so two writes never share a
// name, whichever threads they run on.
std::atomic<unsigned> tempCounter = 0;

std::string errnoText(int err) { return std::strerror(err); }

// fsync of a folder: makes a rename inside it durable.
std::optional<WriteFailure> syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        int err = errno;
        return WriteFailure{"cannot open folder " + dir.string() + ": " + errnoText(err), err};
    }
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder at all; the rename is then as
    // durable as that file system allows, which is not a write failure.
    if (rc != 0 && err != EINVAL && err != ENOTSUP)
        return WriteFailure{"cannot sync folder " + dir.string() + ": " + errnoText(err), err};
    return std::nullopt;
}

// Writes the pieces to `path`: a new file ("x": never one someone else
// created under this name) or, unless `exclusive`, one made anew. On failure
// no file of that name is left.
std::optional<WriteFailure> writePieces(const fs::path& path, std::initializer_list<std::string_view> pieces,
                                        bool exclusive, bool sync) {
    std::FILE* f = std::fopen(path.c_str(), exclusive ? "wbx" : "wb");
    if (!f) {
        int err = errno;
        return WriteFailure{"cannot create " + path.string() + ": " + errnoText(err), err};
    }
    std::optional<WriteFailure> failure;
    auto failedTo = [&](const char* step) {
        int err = errno;
        failure = WriteFailure{std::string("cannot ") + step + " " + path.string() + ": " + errnoText(err), err};
    };
    bool written = true;
    for (std::string_view piece : pieces)
        if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) written = false;
    if (!written || std::fflush(f) != 0)
        failedTo("write");
    else if (sync && ::fsync(::fileno(f)) != 0)
        failedTo("sync");
    if (std::fclose(f) != 0 && !failure) failedTo("close");
    if (failure) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    return failure;
}

}  // namespace

std::optional<WriteFailure> writeNewFile(const fs::path& path, std::string_view bytes) {
    return writePieces(path, {bytes}, true, true);
}

std::optional<WriteFailure> writeFileAtomically(const fs::path& target, std::initializer_list<std::string_view> pieces,
                                                AtomicWrite how) {
    fs::path dir = target.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) return WriteFailure{"cannot create folder " + dir.string() + ": " + ec.message(), ec.value()};
    } else {
        dir = ".";
    }

    std::string temp = target.string() + ".tmp-" + std::to_string(::getpid());
    if (how.numberedTemp) temp += "-" + std::to_string(++tempCounter);
    if (auto failure = writePieces(temp, pieces, how.numberedTemp, how.durable)) return failure;
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        int err = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        return WriteFailure{"cannot rename " + temp + ": " + errnoText(err), err};
    }
    if (how.durable) return syncFolder(dir);
    return std::nullopt;
}

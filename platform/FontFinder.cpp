#include "platform/FontFinder.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

// The file fontconfig picks for `pattern`, "" when none. Run as a fixed
// program with a fixed argument list, no shell: nothing from outside shapes
// the command.
std::string fcMatch(const char* pattern) {
#ifdef __EMSCRIPTEN__
    (void)pattern;
    return "";  // the page has no programs to run; its fonts are where findFont looks first
#else
    static constexpr const char* Program = "/usr/bin/fc-match";
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::array<char*, 5> argv{const_cast<char*>("fc-match"), const_cast<char*>("-f"), const_cast<char*>("%{file}"),
                              const_cast<char*>(pattern), nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, Program, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string file;
    if (started) {
        std::array<char, 512> buf;
        for (ssize_t n; (n = read(out[0], buf.data(), buf.size())) != 0;) {
            if (n > 0)
                file.append(buf.data(), static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(out[0]);
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec) ? file : "";
#endif
}

}  // namespace

std::string findFont(bool bold) {
    if (const char* env = std::getenv(bold ? "TUMBO_FONT_BOLD" : "TUMBO_FONT"); env && *env) return env;
    fs::path dejavu = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                           : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (fs::is_regular_file(dejavu, ec)) return dejavu.string();
    return fcMatch(bold ? "sans-serif:bold" : "sans-serif");
}

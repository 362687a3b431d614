#include "server/VerifyChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <new>
#include <vector>

extern char** environ;

namespace {

Verdict refused(std::string reason) {
    Verdict v;
    v.reason = std::move(reason);
    return v;
}

// The child starts and loads the game's data before the run's own time starts.
constexpr double StartSeconds = 10;

}  // namespace

Verdict verifyInChild(const std::string& exe, const std::string& recording, int today, const ChildLimits& limits) {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) return refused("the server could not start a verification");
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return refused("the server could not start a verification");
    }
    const std::vector<std::string> args = {exe,
                                           "--verify-child",
                                           std::to_string(today),
                                           std::to_string(limits.run.mostBytes),
                                           std::to_string(limits.run.mostGameSeconds),
                                           std::to_string(limits.run.mostWallSeconds),
                                           std::to_string(limits.mostMemoryBytes)};
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return refused("the server could not start a verification");
    }
    // The recording fits well within what the child reads before it starts;
    // a child that died early makes the write fail (EPIPE), not the server.
    size_t done = 0;
    while (done < recording.size()) {
        ssize_t n = ::write(toChild[1], recording.data() + done, recording.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(toChild[1]);

    std::string answer;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.run.mostWallSeconds + StartSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fromChild[0], POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(fromChild[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (answer.size() < 65536) answer.append(buf, static_cast<size_t>(n));
    }
    ::close(fromChild[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) return refused("the replay took longer than its time limit and was stopped");
    Verdict v;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && parseVerdict(answer, v)) return v;
    if (WIFSIGNALED(status)) return refused("the replay went past its memory or time limit and was stopped");
    return refused("the replay failed without a verdict");
}

int verifyChildMain(int argc, char** argv, int i) {
    if (argc != i + 6) {
        std::fprintf(stderr, "--verify-child takes: TODAY MOST_BYTES MOST_GAME_S MOST_WALL_S MOST_MEMORY\n");
        return 2;
    }
    const int today = std::atoi(argv[i + 1]);
    VerifyLimits limits;
    limits.mostBytes = std::strtoull(argv[i + 2], nullptr, 10);
    limits.mostGameSeconds = std::strtod(argv[i + 3], nullptr);
    limits.mostWallSeconds = std::strtod(argv[i + 4], nullptr);
    const rlim_t memory = std::strtoull(argv[i + 5], nullptr, 10);
#if !defined(__SANITIZE_ADDRESS__)
    // (AddressSanitizer's shadow memory takes terabytes of address space: its builds go unbounded.)
    const rlimit as{memory, memory};
    ::setrlimit(RLIMIT_AS, &as);
#else
    (void)memory;
#endif
    // Processor time as a second guard, should the wall clock's check never come.
    const auto cpu = static_cast<rlim_t>(limits.mostWallSeconds + StartSeconds);
    const rlimit cpuLimit{cpu, cpu + 1};
    ::setrlimit(RLIMIT_CPU, &cpuLimit);
    std::string recording;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        recording.append(buf, static_cast<size_t>(n));
        if (recording.size() > limits.mostBytes) break;  // enough to refuse it for its size
    }
    Verdict v;
    try {
        v = verifyDailyRun(recording, today, limits, argv[0]);
    } catch (const std::bad_alloc&) {
        v = refused("the replay went past its memory limit");
    }
    std::cout << verdictJson(v) << std::endl;
    return 0;
}

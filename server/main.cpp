// tumbo-scores: the daily run's score server.
//   tumbo-scores --db sqlite:scores.db --port 8080
//   tumbo-scores --db postgresql://user@host/db --port 8080
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "server/ScoreServer.h"
#include "server/Store.h"
#include "server/VerifyChild.h"

namespace {

const char* const Usage =
    "usage: tumbo-scores --db sqlite:PATH|postgresql://... [options]\n"
    "  --db ADDRESS          the database: an SQLite file (sqlite:scores.db) or a PostgreSQL address\n"
    "  --host H              the address to listen on (127.0.0.1)\n"
    "  --port N              the port (8080; 0 picks a free one)\n"
    "  --verifiers N         runs verified at once (2)\n"
    "  --queue N             runs waiting for a verifier before more are answered 429 (8)\n"
    "  --most-bytes N        the largest recording taken (524288)\n"
    "  --most-game-seconds S game time a run may last (10800)\n"
    "  --most-wall-seconds S real time a verification may take (30)\n"
    "  --most-memory-mb N    memory a verification may use (1024)\n"
    "  --address-limit N     requests per minute from one address (120)\n"
    "  --player-limit N      runs per minute from one player (10)\n"
    "  --connections N       database connections shared by the requests (8)\n"
    "  --cors-origin ORIGIN  the page allowed to call the server (*)\n";

bool number(const char* s, long long& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc() && *r.ptr == '\0' && out >= 0;
}

std::string thisProgram() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--verify-child") == 0) return verifyChildMain(argc, argv, i);

    ServerOptions o;
    std::string db;
    int connections = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tumbo-scores: %s needs a value\n\n%s", a.c_str(), Usage);
            return 2;
        }
        const char* v = argv[++i];
        long long n = 0;
        const bool isNumber = number(v, n);
        auto needNumber = [&](long long low, long long high) {
            if (isNumber && n >= low && n <= high) return true;
            std::fprintf(stderr, "tumbo-scores: %s: \"%s\" is not a number from %lld to %lld\n", a.c_str(), v, low,
                         high);
            return false;
        };
        if (a == "--db") {
            db = v;
        } else if (a == "--host") {
            o.host = v;
        } else if (a == "--port") {
            if (!needNumber(0, 65535)) return 2;
            o.port = static_cast<int>(n);
        } else if (a == "--verifiers") {
            if (!needNumber(1, 256)) return 2;
            o.verifiers = static_cast<int>(n);
        } else if (a == "--queue") {
            if (!needNumber(0, 10000)) return 2;
            o.queue = static_cast<int>(n);
        } else if (a == "--most-bytes") {
            if (!needNumber(1024, 64 << 20)) return 2;
            o.limits.run.mostBytes = static_cast<size_t>(n);
        } else if (a == "--most-game-seconds") {
            if (!needNumber(1, 86400)) return 2;
            o.limits.run.mostGameSeconds = static_cast<double>(n);
        } else if (a == "--most-wall-seconds") {
            if (!needNumber(1, 3600)) return 2;
            o.limits.run.mostWallSeconds = static_cast<double>(n);
        } else if (a == "--most-memory-mb") {
            if (!needNumber(64, 65536)) return 2;
            o.limits.mostMemoryBytes = static_cast<size_t>(n) << 20;
        } else if (a == "--address-limit") {
            if (!needNumber(1, 1000000000)) return 2;
            o.addressPerMinute = static_cast<int>(n);
        } else if (a == "--player-limit") {
            if (!needNumber(1, 1000000000)) return 2;
            o.playerRunsPerMinute = static_cast<int>(n);
        } else if (a == "--connections") {
            if (!needNumber(1, 1000)) return 2;
            connections = static_cast<int>(n);
        } else if (a == "--cors-origin") {
            o.corsOrigin = v;
        } else {
            std::fprintf(stderr, "tumbo-scores: unknown argument \"%s\"\n\n%s", a.c_str(), Usage);
            return 2;
        }
    }
    if (db.empty()) {
        std::fprintf(stderr, "tumbo-scores: --db is needed\n\n%s", Usage);
        return 2;
    }
    o.verifierExe = thisProgram();

    // A child that dies while it is given its recording must not take the server with it.
    ::signal(SIGPIPE, SIG_IGN);
    // Stopped by a signal, the server finishes the requests it has and closes the database.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);

    std::unique_ptr<Store> store;
    try {
        store = openStore(db, connections);
    } catch (const StoreError& e) {
        std::fprintf(stderr, "tumbo-scores: %s\n", e.what());
        return 2;
    }
    ScoreServer server(*store, o);
    std::string error;
    if (!server.bind(error)) {
        std::fprintf(stderr, "tumbo-scores: %s\n", error.c_str());
        return 2;
    }
    std::atomic<bool> served{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stops, &sig);
        // A stop asked for before the server runs would be lost: ask until it has stopped.
        while (!served) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::printf("tumbo-scores: listening on http://%s:%d\n", o.host.c_str(), server.port());
    std::fflush(stdout);
    server.serve();
    served = true;
    // Stopped some other way than by a signal: let the waiting thread end too.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    return 0;
}

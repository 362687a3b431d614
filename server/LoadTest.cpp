// tumbo-scores-load: a load test of a running tumbo-scores on loopback (a
// measuring tool, not a test of the suite). Many clients, each a player of
// its own, send real recordings and forged copies of them, and read the top
// 10 between runs; at the end it prints whether every real run was ranked
// and every forged one refused, the latencies of both requests, and the
// server's memory as it went.
//   tumbo-scores-load --port N --server-pid PID [--clients 100] [--submissions 10000]
//                     [--forged 0.3] RUN.tumbo...
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Forged copies: a better score claimed, a press moved, a field set.
std::vector<std::string> forgeries(const std::string& run) {
    std::vector<std::string> out;
    const std::string mark = "expect state Score == ";
    if (size_t at = run.find(mark); at != std::string::npos) {
        const size_t end = run.find('\n', at);
        const int score = std::stoi(run.substr(at + mark.size()));
        out.push_back(run.substr(0, at) + mark + std::to_string(score + 100) + run.substr(end));
    }
    if (size_t at = run.find("pointer down"); at != std::string::npos)
        out.push_back(run.substr(0, at) + "pointer down 0 -20" + run.substr(run.find('\n', at)));
    if (size_t at = run.find("scene game\n"); at != std::string::npos)
        out.push_back(run.substr(0, at) + "scene game\nset Score 99999\n" + run.substr(at + 11));
    return out;
}

long rssKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int run(int argc, char** argv) {
    int port = 0, pid = 0, clients = 100, submissions = 10000;
    double forgedShare = 0.3;
    std::vector<std::string> runs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string("0"); };
        if (a == "--port")
            port = std::stoi(next());
        else if (a == "--server-pid")
            pid = std::stoi(next());
        else if (a == "--clients")
            clients = std::stoi(next());
        else if (a == "--submissions")
            submissions = std::stoi(next());
        else if (a == "--forged")
            forgedShare = std::stod(next());
        else
            runs.push_back(readFile(a));
    }
    if (!port || runs.empty()) {
        std::fprintf(stderr,
                     "usage: tumbo-scores-load --port N [--server-pid PID] [--clients C] [--submissions S] "
                     "[--forged SHARE] RUN.tumbo...\n");
        return 2;
    }
    std::vector<std::string> forged;
    for (const std::string& r : runs)
        for (std::string& f : forgeries(r)) forged.push_back(std::move(f));
    // The board the runs land on: today's, in UTC.
    char day[16];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(day, sizeof day, "%Y-%m-%d", &utc);

    std::atomic<int> reconnected{0}, next{0}, realRanked{0}, realRefused{0}, forgedRefused{0}, forgedAccepted{0},
        busy{0}, failed{0};
    std::mutex m;
    std::map<std::string, int> failures;  // what went wrong, by kind
    auto failure = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(m);
        ++failures[what];
        ++failed;
    };
    std::vector<double> submitMs, topMs;
    std::vector<long> rss;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done)
            if (pid) {
                rss.push_back(rssKb(pid));
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            } else {
                break;
            }
    });
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(120, 0);
            std::mt19937 rng(static_cast<unsigned>(c));
            // A connection the server's short listen backlog dropped in the first
            // burst is made again, as the game's send queue would; counted apart.
            const std::string who = json{{"name", "Load " + std::to_string(c)}}.dump();
            auto p = http.Post("/v1/players", who, "application/json");
            for (int tries = 0; !p && tries < 5; ++tries) {
                ++reconnected;
                p = http.Post("/v1/players", who, "application/json");
            }
            if (!p || p->status != 201) {
                failure(p ? "player " + std::to_string(p->status) : "player: " + httplib::to_string(p.error()));
                return;
            }
            const json player = json::parse(p->body);
            const httplib::Headers auth{{"Authorization", "Bearer " + player["token"].get<std::string>()}};
            std::vector<double> mySubmit, myTop;
            for (int n; (n = next++) < submissions;) {
                const bool fake = std::uniform_real_distribution<double>(0, 1)(rng) < forgedShare;
                const std::string& rec = fake ? forged[rng() % forged.size()] : runs[rng() % runs.size()];
                const std::string body = json{{"player", player["id"]}, {"recording", rec}}.dump();
                for (;;) {
                    auto t0 = Clock::now();
                    auto r = http.Post("/v1/runs", auth, body, "application/json");
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                    if (!r) {
                        failure("run: " + httplib::to_string(r.error()));
                        break;
                    }
                    if (r->status == 429) {  // a full queue: send it again shortly, as the game would
                        ++busy;
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        continue;
                    }
                    mySubmit.push_back(ms);
                    const bool accepted = r->status == 200;
                    if (fake)
                        ++(accepted ? forgedAccepted : forgedRefused);
                    else
                        ++(accepted ? realRanked : realRefused);
                    break;
                }
                auto t0 = Clock::now();
                auto top = http.Get("/v1/daily/" + std::string(day) + "/top?limit=10");
                myTop.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!top || top->status != 200)
                    failure(top ? "top " + std::to_string(top->status) : "top: " + httplib::to_string(top.error()));
            }
            std::lock_guard<std::mutex> lock(m);
            submitMs.insert(submitMs.end(), mySubmit.begin(), mySubmit.end());
            topMs.insert(topMs.end(), myTop.begin(), myTop.end());
        });
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    watcher.join();
    json report = {{"submissions", submissions},
                   {"clients", clients},
                   {"seconds", seconds},
                   {"realRanked", realRanked.load()},
                   {"realRefused", realRefused.load()},
                   {"forgedRefused", forgedRefused.load()},
                   {"forgedAccepted", forgedAccepted.load()},
                   {"answered429", busy.load()},
                   {"failedRequests", failed.load()},
                   {"failures", failures},
                   {"playersSentAgain", reconnected.load()},
                   {"submitMs", {{"p50", percentile(submitMs, 0.5)}, {"p99", percentile(submitMs, 0.99)}}},
                   {"top10Ms", {{"p50", percentile(topMs, 0.5)}, {"p99", percentile(topMs, 0.99)}}}};
    if (!rss.empty())
        report["serverRssKb"] = {
            {"first", rss.front()}, {"most", *std::max_element(rss.begin(), rss.end())}, {"last", rss.back()}};
    std::printf("%s\n", report.dump(2).c_str());
    return realRefused == 0 && forgedAccepted == 0 && failed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    // A bad number on the command line or an answer that is not JSON ends the run with its reason.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbo-scores-load: %s\n", e.what());
        return 2;
    }
}

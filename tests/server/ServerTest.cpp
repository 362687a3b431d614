// tumbo-scores as the game meets it: real daily runs recorded by the autoplay
// are sent over HTTP and ranked; forged, broken and unauthorised ones are
// refused with nothing stored; a killed server keeps its store whole; two
// servers on one PostgreSQL database rank the same runs the same way.
// TUMBO_SCORES names the server binary; TUMBO_TEST_POSTGRES a database
// (tests/server/with-postgres.sh) for the PostgreSQL cases.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/DailyRun.h"
#include "app/ScoreLinks.h"
#include "platform/Prefs.h"
#include "sharing/DailySharing.h"
#include "tests/unit/DailyRecordings.h"
#include "tests/unit/TempFolder.h"

extern char** environ;

namespace fs = std::filesystem;
using daily_recordings::claimedScore;
using daily_recordings::firstPressMoved;
using daily_recordings::replaced;
using nlohmann::json;

namespace {

std::string recordToday(double seconds, const std::string& dataRoot = "") {
    return daily_recordings::record(daily::todayUtc(), seconds, dataRoot);
}

// One running tumbo-scores, stopped (killed, if need be) at the end.
class ScoreServerProcess {
public:
    explicit ScoreServerProcess(const std::string& db, std::vector<std::string> extra = {}) {
        const char* exe = std::getenv("TUMBO_SCORES");
        EXPECT_NE(exe, nullptr) << "TUMBO_SCORES names the server binary";
        if (!exe) return;
        std::vector<std::string> args = {exe,      "--db",           db,      "--port", "0", "--address-limit",
                                         "100000", "--player-limit", "100000"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        EXPECT_EQ(posix_spawn(&pid_, exe, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // The server says where it listens once it does.
        std::string said;
        char c;
        while (said.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) said += c;
        ::close(out[0]);
        const std::string mark = "127.0.0.1:";
        EXPECT_NE(said.find(mark), std::string::npos) << "the server did not start: " << said;
        if (said.find(mark) != std::string::npos) port_ = std::stoi(said.substr(said.find(mark) + mark.size()));
    }
    ~ScoreServerProcess() { stop(SIGTERM); }
    ScoreServerProcess(const ScoreServerProcess&) = delete;
    ScoreServerProcess& operator=(const ScoreServerProcess&) = delete;

    void stop(int sig) {
        if (pid_ <= 0) return;
        ::kill(pid_, sig);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", port_);
        c.set_read_timeout(60, 0);
        return c;
    }

private:
    pid_t pid_ = 0;
    int port_ = 0;
};

struct Player {
    std::string id, token;
};

Player newPlayer(const ScoreServerProcess& s, const std::string& name) {
    auto r = s.client().Post("/v1/players", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 201) << r->body;
    json j = json::parse(r->body);
    return {j["id"], j["token"]};
}

struct Answer {
    int status = 0;
    json body;
};

Answer submit(const ScoreServerProcess& s, const Player& p, const std::string& recording,
              const std::string& token = "use the player's") {
    httplib::Headers h;
    const std::string t = token == "use the player's" ? p.token : token;
    if (!t.empty()) h.emplace("Authorization", "Bearer " + t);
    auto r =
        s.client().Post("/v1/runs", h, json{{"player", p.id}, {"recording", recording}}.dump(), "application/json");
    if (!r) return {};
    return {r->status, json::parse(r->body, nullptr, false)};
}

json get(const ScoreServerProcess& s, const std::string& path) {
    auto r = s.client().Get(path.c_str());
    EXPECT_TRUE(r) << path;
    return r ? json::parse(r->body, nullptr, false) : json();
}

std::string today() { return daily::dateText(daily::todayUtc()); }

// The store as a file: rows of a query, each row's columns joined by '|'.
std::vector<std::string> rows(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    std::vector<std::string> out;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_exec(
        h, sql.c_str(),
        [](void* o, int n, char** v, char**) {
            std::string row;
            for (int i = 0; i < n; ++i) row += (i ? "|" : "") + std::string(v[i] ? v[i] : "NULL");
            static_cast<std::vector<std::string>*>(o)->push_back(row);
            return 0;
        },
        &out, nullptr);
    sqlite3_close(h);
    return out;
}

// Runs of two lengths: the longer one scores more.
const std::string& shortRun() {
    static const std::string r = recordToday(20);
    return r;
}
const std::string& longRun() {
    static const std::string r = recordToday(45);
    return r;
}

}  // namespace

TEST(ScoresSqlite, RealRunsAreRankedByTheirReplayedScore) {
    TempFolder folder("scores");
    const fs::path db = folder.path() / "scores.db";
    ScoreServerProcess server("sqlite:" + db.string());
    const Player ann = newPlayer(server, "Ann"), bob = newPlayer(server, "Bob 2");
    ASSERT_LT(claimedScore(shortRun()), claimedScore(longRun()));

    Answer a = submit(server, ann, shortRun());
    ASSERT_EQ(a.status, 200) << a.body.dump();
    EXPECT_EQ(a.body["accepted"], true);
    EXPECT_EQ(a.body["score"], claimedScore(shortRun()));
    EXPECT_EQ(a.body["day"], today());
    EXPECT_EQ(a.body["rank"], 1);
    Answer b = submit(server, bob, longRun());
    ASSERT_EQ(b.status, 200) << b.body.dump();
    EXPECT_EQ(b.body["rank"], 1);
    // A worse run later keeps the player's best.
    Answer worse = submit(server, bob, shortRun());
    EXPECT_EQ(worse.body["score"], claimedScore(shortRun()));
    EXPECT_EQ(worse.body["best"], claimedScore(longRun()));
    EXPECT_EQ(worse.body["rank"], 1);

    json top = get(server, "/v1/daily/" + today() + "/top?limit=10");
    ASSERT_EQ(top["top"].size(), 2u) << top.dump();
    EXPECT_EQ(top["top"][0]["name"], "Bob 2");
    EXPECT_EQ(top["top"][0]["score"], claimedScore(longRun()));
    EXPECT_EQ(top["top"][1]["name"], "Ann");
    EXPECT_EQ(get(server, "/v1/daily/" + today() + "/rank?player=" + ann.id)["rank"], 2);
    EXPECT_EQ(get(server, "/v1/daily/" + today() + "/top?limit=1")["top"].size(), 1u);
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM runs"), std::vector<std::string>{"3"});
    // Every run is kept with its recording, to be checked again later.
    EXPECT_EQ(rows(db, "SELECT recording FROM runs WHERE id = 1"), std::vector<std::string>{shortRun()});
    // The token is kept only hashed.
    EXPECT_TRUE(rows(db, "SELECT id FROM players WHERE token_hash = '" + ann.token + "'").empty());
}

// The game's own way to the server (a worker thread with cpp-httplib): with
// no server there the run waits, untouched; with one, the first answer makes
// the player and the run is ranked under the chosen name, once.
TEST(ScoresSqlite, TheGameSendsAQueuedRunThroughItsOwnLink) {
    TempFolder dir("game-link");
    const std::string run = recordToday(20);
    Prefs player;
    SendQueue queue(dir.path() / "daily-runs.json");
    DailySharing sharing(player, queue);
    ASSERT_EQ(sharing.setName("Link Test"), "");
    sharing.setOn(true);
    // Played until the line goes silent: the run is not lost for want of an answer.
    auto tickUntil = [&](DailySharing& s, const std::function<bool()>& done) {
        for (double now = 0; now < 600 && !done(); now += 0.05) {
            s.tick(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    };
    {
        ScoreServerProcess gone("sqlite:" + (dir.path() / "gone.db").string());
        const std::string url = gone.url();
        gone.stop(SIGTERM);
        sharing.connect(url, openScoreLink(url));
        sharing.runFinished(daily::todayUtc(), run, false);
        sharing.tick(0);
        ASSERT_TRUE(sharing.asking());
        ASSERT_TRUE(tickUntil(sharing, [&] { return !sharing.asking(); }));
        EXPECT_EQ(sharing.waiting(), 1u);
        EXPECT_EQ(player.getText("SharePlayer"), "");
    }
    ScoreServerProcess s("sqlite:" + (dir.path() / "scores.db").string());
    sharing.connect(s.url(), openScoreLink(s.url()));
    ASSERT_TRUE(tickUntil(sharing, [&] { return sharing.waiting() == 0; })) << sharing.problem();
    EXPECT_EQ(sharing.problem(), "");
    EXPECT_EQ(player.getText("SharePlayer").size(), 16u);
    auto top = s.client().Get("/v1/daily/" + daily::dateText(daily::todayUtc()) + "/top");
    ASSERT_TRUE(top);
    const json board = json::parse(top->body)["top"];
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["name"], "Link Test");
    EXPECT_EQ(board[0]["score"], claimedScore(run));
    // The day's board follows the ranked run.
    ASSERT_TRUE(tickUntil(sharing, [&] { return sharing.rank().has_value(); }));
    EXPECT_EQ(sharing.rank(), 1);
    ASSERT_EQ(sharing.top().size(), 1u);
    EXPECT_EQ(sharing.top()[0].name, "Link Test");
}

TEST(ScoresSqlite, RefusedRequestsStoreNothing) {
    TempFolder folder("scores");
    const fs::path db = folder.path() / "scores.db";
    ScoreServerProcess server("sqlite:" + db.string());
    const Player ann = newPlayer(server, "Ann");
    const std::string& run = shortRun();

    // The game's files with one value changed: the recording names their hash.
    const fs::path root = folder.path() / "changed";
    const DataRoots source = findDataRoots(nullptr);
    fs::create_directories(root);
    fs::copy(source.data, root / "data", fs::copy_options::recursive);
    fs::create_directories(root / "assets");
    fs::create_directory_symlink(source.pictures, root / "assets" / "pictures");
    json sounds = json::parse(test_files::readBytes(root / "data" / "sounds.json"));
    sounds["sounds"]["Thump"]["loudness"] = -8;
    test_files::writeBytes(root / "data" / "sounds.json", sounds.dump(2));
    const std::string changedData = recordToday(20, root.string());
    ASSERT_NE(changedData.find(" data "), std::string::npos);

    const struct {
        const char* what;
        std::string recording;
        const char* reason;
    } forged[] = {
        {"score line edited",
         replaced(run, "Score == " + std::to_string(claimedScore(run)),
                  "Score == " + std::to_string(claimedScore(run) + 50)),
         "the replay reaches a score of"},
        {"one press moved", firstPressMoved(run), "the replay reaches a score of"},
        {"another day's seed", replaced(run, "daily " + today(), "daily 2020-01-01"),
         "it is the daily run of 2020-01-01"},
        {"a changed data file", changedData, "another build's data files"},
        {"a field set", replaced(run, "scene game\n", "scene game\nset Score 90000\n"), "\"set\" is not an input"},
        // what the game writes for a round at 80 % of the game clock
        {"an assist speed", replaced(run, "\nclock ", "\nspeed 80\nclock "),
         "played at an assist speed (80 % of the game clock); assisted rounds do not enter the daily leaderboard"},
    };
    for (const auto& f : forged) {
        Answer a = submit(server, ann, f.recording);
        EXPECT_EQ(a.status, 422) << f.what << ": " << a.body.dump();
        EXPECT_EQ(a.body["accepted"], false) << f.what;
        EXPECT_NE(a.body.value("reason", "").find(f.reason), std::string::npos) << f.what << ": " << a.body.dump();
    }

    httplib::Headers auth{{"Authorization", "Bearer " + ann.token}};
    const struct {
        const char* what;
        std::string body;
        int status;
    } broken[] = {
        {"garbage", "\x01\x02garbage{", 400},
        {"no recording", json{{"player", ann.id}}.dump(), 400},
        {"oversized", json{{"player", ann.id}, {"recording", std::string(3 << 20, 'x')}}.dump(), 413},
    };
    for (const auto& b : broken) {
        auto r = server.client().Post("/v1/runs", auth, b.body, "application/json");
        ASSERT_TRUE(r) << b.what;
        EXPECT_EQ(r->status, b.status) << b.what << ": " << r->body;
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("error")) << b.what << ": " << r->body;
    }
    EXPECT_EQ(submit(server, ann, run, "").status, 401);
    EXPECT_EQ(submit(server, ann, run, "0123456789abcdef0123456789abcdef").status, 401);
    Player stranger{"0000000000000000", ann.token};
    EXPECT_EQ(submit(server, stranger, run).status, 401);
    for (const char* bad : {"{\"name\": \"No\"}", "{\"name\": \"<script>\"}", "[]"}) {
        auto r = server.client().Post("/v1/players", bad, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << bad << ": " << r->body;
    }

    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM runs"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM best"), std::vector<std::string>{"0"});
    EXPECT_EQ(rows(db, "SELECT COUNT(*) FROM players"), std::vector<std::string>{"1"});
    EXPECT_EQ(get(server, "/v1/daily/" + today() + "/top")["top"].size(), 0u);
}

// A server killed while runs are being sent: each run is whole or absent,
// every run it accepted is still there, and a new server serves them.
TEST(ScoresSqlite, AKilledServerKeepsItsStoreWhole) {
    TempFolder folder("scores");
    const fs::path db = folder.path() / "scores.db";
    std::vector<Player> players;
    std::atomic<int> accepted{0};
    {
        ScoreServerProcess server("sqlite:" + db.string(), {"--verifiers", "4", "--queue", "64"});
        for (int i = 0; i < 8; ++i) players.push_back(newPlayer(server, "Player " + std::to_string(i)));
        std::vector<std::thread> senders;
        std::atomic<int> answered{0};
        for (int i = 0; i < 24; ++i)
            senders.emplace_back([&, i] {
                Answer a = submit(server, players[i % players.size()], i % 2 ? shortRun() : longRun());
                if (a.status == 200) ++accepted;
                ++answered;
            });
        // Killed once some runs are in and others are on their way (a busy
        // machine may answer the first ones "try later": wait for accepted ones).
        while (accepted.load() < 3 && answered.load() < 24) std::this_thread::yield();
        server.stop(SIGKILL);
        for (auto& t : senders) t.join();
    }
    ASSERT_GE(accepted.load(), 3);
    const int runs = std::stoi(rows(db, "SELECT COUNT(*) FROM runs")[0]);
    EXPECT_GE(runs, accepted.load());
    // Each player's best is one of their stored runs, and the highest of them.
    EXPECT_TRUE(rows(db,
                     "SELECT b.player FROM best b LEFT JOIN runs r ON r.id = b.run "
                     "WHERE r.id IS NULL OR r.score != b.score OR b.score < "
                     "(SELECT MAX(score) FROM runs x WHERE x.player = b.player AND x.day = b.day)")
                    .empty());
    EXPECT_EQ(rows(db, "SELECT COUNT(DISTINCT player) FROM runs"), rows(db, "SELECT COUNT(*) FROM best"));
    EXPECT_EQ(rows(db, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    ScoreServerProcess again("sqlite:" + db.string());
    json top = get(again, "/v1/daily/" + today() + "/top?limit=100");
    EXPECT_EQ(top["top"].size(), std::stoul(rows(db, "SELECT COUNT(*) FROM best")[0]));
}

// Two servers on one database: runs sent to either are ranked the same by both.
TEST(ScoresPostgres, TwoServersRankTheSameRunsTheSameWay) {
    const char* address = std::getenv("TUMBO_TEST_POSTGRES");
    ASSERT_NE(address, nullptr) << "run under tests/server/with-postgres.sh";
    ScoreServerProcess one(address), two(address);
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) players.push_back(newPlayer(i % 2 ? two : one, "Pilot " + std::to_string(i)));
    const std::string* runs[] = {&shortRun(), &longRun(), &longRun(), &shortRun()};
    for (int i = 0; i < 4; ++i) {
        Answer a = submit(i % 2 ? one : two, players[i], *runs[i]);
        ASSERT_EQ(a.status, 200) << a.body.dump();
    }
    const std::string day = today();
    json topOne = get(one, "/v1/daily/" + day + "/top?limit=10"),
         topTwo = get(two, "/v1/daily/" + day + "/top?limit=10");
    ASSERT_EQ(topOne["top"].size(), 4u) << topOne.dump();
    EXPECT_EQ(topOne, topTwo);
    // Equal scores rank in the order they were reached: Pilot 1 sent first.
    EXPECT_EQ(topOne["top"][0]["name"], "Pilot 1");
    EXPECT_EQ(topOne["top"][1]["name"], "Pilot 2");
    EXPECT_EQ(topOne["top"][2]["name"], "Pilot 0");
    EXPECT_EQ(topOne["top"][3]["name"], "Pilot 3");
    for (const Player& p : players)
        EXPECT_EQ(get(one, "/v1/daily/" + day + "/rank?player=" + p.id),
                  get(two, "/v1/daily/" + day + "/rank?player=" + p.id));
    EXPECT_EQ(get(two, "/v1/daily/" + day + "/rank?player=" + players[3].id)["rank"], 4);
}

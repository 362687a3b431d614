#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Prefs.h"
#include "sharing/DailySharing.h"
#include "sharing/SendQueue.h"
#include "tests/unit/TempFolder.h"

namespace {

// A score server stood in by hand: it keeps every request it was sent, and
// answers the one under way only when the test says so.
struct StubServer {
    std::vector<ScoreRequest> requests;
    bool waiting = false;  // a request is under way, unanswered
};

class StubLink : public ScoreLink {
public:
    explicit StubLink(StubServer& s) : s_(s) {}
    void start(const ScoreRequest& r) override {
        s_.requests.push_back(r);
        s_.waiting = true;
    }
    std::optional<ScoreReply> take() override {
        if (replies.empty()) return std::nullopt;
        ScoreReply r = replies.front();
        replies.pop_front();
        s_.waiting = false;
        return r;
    }
    std::deque<ScoreReply> replies;

private:
    StubServer& s_;
};

constexpr int Day = 20822;  // 2027-01-04
const std::string Recording = "recording\ndaily 2027-01-04 data abc\nscene game\nframes 60\nend\n";

struct Sharing : ::testing::Test {
    TempFolder dir{"sharing"};
    Prefs player;
    StubServer server;
    StubLink* link = nullptr;
    std::unique_ptr<SendQueue> queue;
    std::unique_ptr<DailySharing> sharing;
    double now = 100;

    void SetUp() override { start(); }
    // The game starting (again): the queue read back from its file.
    void start() {
        sharing.reset();
        queue = std::make_unique<SendQueue>(dir.path() / "daily-runs.json");
        EXPECT_EQ(queue->load(), "");
        sharing = std::make_unique<DailySharing>(player, *queue);
        auto l = std::make_unique<StubLink>(server);
        link = l.get();
        sharing->connect("http://scores.test", std::move(l));
    }
    void answer(int status, const std::string& body) { link->replies.push_back({status, body}); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) sharing->tick(now += 1.0 / 60);
    }
    void sharingOnAs(const std::string& name) {
        EXPECT_EQ(sharing->setName(name), "");
        sharing->setOn(true);
        player.setText("SharePlayer", "00112233aabbccdd");
        player.setText("ShareToken", "secret");
    }
    size_t runsSent() const {
        size_t n = 0;
        for (const auto& r : server.requests) n += r.path == "/v1/runs";
        return n;
    }
};

TEST_F(Sharing, ARunQueuedOfflineIsSentOnceWhenTheServerAnswersAndNeverAgain) {
    sharingOnAs("Ann");
    sharing->runFinished(Day, Recording, false);
    EXPECT_EQ(sharing->waiting(), 1u);
    frames();
    ASSERT_EQ(runsSent(), 1u);
    const ScoreRequest& sent = server.requests.back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.token, "secret");
    const auto body = nlohmann::json::parse(sent.body);
    EXPECT_EQ(body["player"], "00112233aabbccdd");
    EXPECT_EQ(body["recording"], Recording);

    // No network: no answer. The run stays, and is not sent again at once.
    answer(0, "");
    frames(60 * 10);
    EXPECT_EQ(runsSent(), 1u);
    EXPECT_EQ(sharing->waiting(), 1u);

    // The game is killed and started again, still offline: the run is there.
    start();
    EXPECT_EQ(sharing->waiting(), 1u);
    frames();
    ASSERT_EQ(runsSent(), 2u);
    answer(503, R"({"error":"the score database is not answering; try again later"})");
    frames();
    EXPECT_EQ(sharing->waiting(), 1u);

    // Back: sent again after the wait, accepted, and gone from the queue for good.
    now += 31;
    frames();
    ASSERT_EQ(runsSent(), 3u);
    answer(200, R"({"accepted":true,"day":"2027-01-04","score":40,"best":40,"rank":2})");
    frames();
    EXPECT_EQ(sharing->waiting(), 0u);
    EXPECT_EQ(sharing->problem(), "");
    now += 3600;
    frames(60);
    start();
    frames(60);
    EXPECT_EQ(runsSent(), 3u);
}

// What the server answers decides: a reason that sending again would not
// change drops the run (and says why); a busy or failing server keeps it; a
// player the server does not know is made again and the run kept.
TEST_F(Sharing, EachAnswerKeepsOrDropsTheRunAsItsReasonSays) {
    const struct {
        int status;
        const char* body;
        size_t waitingAfter;
        const char* problem;
    } cases[] = {
        {200, R"({"accepted":true,"day":"2027-01-04","score":40,"best":40,"rank":1})", 0, ""},
        {422, R"({"accepted":false,"reason":"the recording plays another day's seed"})", 0,
         "the run was not ranked: the recording plays another day's seed"},
        {413, R"({"error":"the body is larger than the server takes"})", 0,
         "the run was not ranked: the body is larger than the server takes"},
        {400, "not json", 0, "the run was not ranked: the server answered 400"},
        {429, R"({"error":"the server is busy checking other runs; try again later"})", 1, ""},
        {500, R"({"error":"the server failed on this request"})", 1, ""},
        {0, "", 1, ""},
        {401, R"({"error":"the token is not this player's"})", 1, ""},
    };
    for (const auto& c : cases) {
        player.deleteAll();
        start();
        while (!queue->empty()) queue->dropFirst();
        sharingOnAs("Ann");
        sharing->runFinished(Day, Recording, false);
        frames();
        ASSERT_TRUE(server.waiting) << c.status;
        answer(c.status, c.body);
        frames();
        EXPECT_EQ(sharing->waiting(), c.waitingAfter) << c.status;
        EXPECT_EQ(sharing->problem(), c.problem) << c.status;
        EXPECT_EQ(player.getText("SharePlayer").empty(), c.status == 401) << c.status;
    }
}

// Sharing is the player's choice: off until turned on, nothing is queued or
// sent; a run finished while it was off is queued once it is turned on; a run
// at an assist speed never; and a build without a server sends nothing.
TEST_F(Sharing, NothingLeavesUntilThePlayerTurnsSharingOn) {
    EXPECT_FALSE(sharing->on());
    EXPECT_EQ(sharing->setName("Ann"), "");
    sharing->runFinished(Day, Recording, false);
    frames(600);
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(sharing->waiting(), 0u);

    sharing->runFinished(Day, Recording + "# assisted\n", true);
    sharing->setOn(true);
    EXPECT_EQ(sharing->waiting(), 1u);
    EXPECT_EQ(queue->runs().front().recording, Recording);

    // The first send makes the player under the chosen name, then sends the run.
    frames();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].path, "/v1/players");
    EXPECT_EQ(nlohmann::json::parse(server.requests[0].body)["name"], "Ann");
    answer(201, R"({"id":"0123456789abcdef","token":"t0k3n","name":"Ann"})");
    frames(2);
    EXPECT_EQ(player.getText("SharePlayer"), "0123456789abcdef");
    EXPECT_EQ(player.getText("ShareToken"), "t0k3n");
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1].path, "/v1/runs");
    EXPECT_EQ(server.requests[1].token, "t0k3n");

    // Turned off again: what waits is kept but not sent.
    answer(0, "");
    frames();
    sharing->setOn(false);
    now += 3600;
    frames(60);
    EXPECT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(sharing->waiting(), 1u);

    Prefs other;
    SendQueue localQueue;
    DailySharing local(other, localQueue);
    local.connect("", nullptr);
    EXPECT_EQ(local.setName("Bob"), "");
    local.setOn(true);
    local.runFinished(Day, Recording, false);
    local.tick(1);
    EXPECT_EQ(localQueue.runs().size(), 0u);
}

// After a run is ranked, the day's top 10 and the player's rank are asked for
// and kept for the game over; a name the game refuses is never kept.
TEST_F(Sharing, TheDaysBoardFollowsARankedRun) {
    sharingOnAs("Ann");
    EXPECT_EQ(sharing->setName("No"), "a name has 3 to 16 characters");
    EXPECT_EQ(sharing->name(), "Ann");
    sharing->runFinished(Day, Recording, false);
    frames();
    answer(200, R"({"accepted":true,"day":"2027-01-04","score":40,"best":40,"rank":2})");
    frames(2);
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1].method, "GET");
    EXPECT_EQ(server.requests[1].path, "/v1/daily/2027-01-04/top?limit=10");
    answer(200, R"({"day":"2027-01-04","top":[{"rank":1,"player":"ffff","name":"Bob","score":90},)"
                R"({"rank":2,"player":"00112233aabbccdd","name":"Ann","score":40}]})");
    frames(2);
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(server.requests[2].path, "/v1/daily/2027-01-04/rank?player=00112233aabbccdd");
    answer(200, R"({"day":"2027-01-04","player":"00112233aabbccdd","name":"Ann","score":40,"rank":2})");
    frames(2);
    EXPECT_EQ(sharing->boardDay(), Day);
    ASSERT_EQ(sharing->top().size(), 2u);
    EXPECT_EQ(sharing->top()[0].name, "Bob");
    EXPECT_EQ(sharing->top()[0].score, 90);
    EXPECT_EQ(sharing->rank(), 2);
    EXPECT_EQ(server.requests.size(), 3u);
}

// The queue's file, damaged, is set aside with a message naming it, and the
// queue starts empty; a sound one comes back whole.
TEST(SendQueueFile, ADamagedQueueIsSetAsideAndASoundOneReadBack) {
    TempFolder dir("queue");
    const auto file = dir.path() / "daily-runs.json";
    {
        SendQueue q(file);
        EXPECT_EQ(q.add({Day, "recording\nend\n"}), "");
        EXPECT_EQ(q.add({Day + 1, "recording\n# two\nend\n"}), "");
    }
    SendQueue back(file);
    EXPECT_EQ(back.load(), "");
    ASSERT_EQ(back.runs().size(), 2u);
    EXPECT_EQ(back.runs()[1].day, Day + 1);
    EXPECT_EQ(back.runs()[1].recording, "recording\n# two\nend\n");

    for (const char* bad :
         {"{\"format\":\"tumbo-send-queue\",\"version\":1,\"runs\":[{\"day\":\"x\"}]}", "{trunc", "[]"}) {
        test_files::writeBytes(file, bad);
        SendQueue damaged(file);
        const std::string message = damaged.load();
        EXPECT_NE(message.find(file.string() + ") are damaged"), std::string::npos) << message;
        EXPECT_NE(message.find("it was kept as " + file.string() + ".damaged-"), std::string::npos) << message;
        EXPECT_TRUE(damaged.empty());
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

}  // namespace

#include "server/ScoreServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/DailyRun.h"
#include "server/Tokens.h"

namespace {

using nlohmann::json;

void send(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void fail(httplib::Response& res, int status, const std::string& why) { send(res, status, {{"error", why}}); }

long long nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// At most `running` verifications at once and `waiting` more in line.
class VerifyQueue {
public:
    VerifyQueue(int running, int waiting) : mostRunning_(running), mostWaiting_(waiting) {}
    // False at once when the line is full.
    bool enter() {
        std::unique_lock<std::mutex> lock(m_);
        if (running_ + waiting_ >= mostRunning_ + mostWaiting_) return false;
        ++waiting_;
        free_.wait(lock, [&] { return running_ < mostRunning_; });
        --waiting_;
        ++running_;
        return true;
    }
    void leave() {
        {
            std::lock_guard<std::mutex> lock(m_);
            --running_;
        }
        free_.notify_one();
    }

private:
    std::mutex m_;
    std::condition_variable free_;
    int running_ = 0, waiting_ = 0;
    const int mostRunning_, mostWaiting_;
};

// A JSON object body, or nothing.
std::optional<json> objectBody(const httplib::Request& req) {
    json j = json::parse(req.body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

std::string stringField(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool validDay(const std::string& day) {
    int d = 0;
    return daily::parseDay(day, d);
}

}  // namespace

struct ScoreServer::Impl {
    Store& store;
    ServerOptions o;
    httplib::Server http;
    VerifyQueue queue;
    int boundPort = 0;

    Impl(Store& s, ServerOptions opts) : store(s), o(std::move(opts)), queue(o.verifiers, o.queue) {}

    // Counts the request; false (and the answer written) when past the limit.
    bool withinLimit(httplib::Response& res, const std::string& key, int perMinute, const char* what) {
        if (store.hit(key, nowSeconds() / 60) <= perMinute) return true;
        fail(res, 429, std::string("too many ") + what + " in a minute; try again later");
        return false;
    }

    // The player the token belongs to: "" (and the answer written) when it is missing or wrong.
    bool authenticated(const httplib::Request& req, httplib::Response& res, const std::string& player) {
        const std::string auth = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        if (auth.rfind(prefix, 0) != 0 || auth.size() == prefix.size()) {
            fail(res, 401, "the request carries no token (Authorization: Bearer TOKEN)");
            return false;
        }
        std::optional<std::string> stored = player.empty() ? std::nullopt : store.tokenHash(player);
        if (!stored || !sameHash(*stored, tokenHash(auth.substr(prefix.size())))) {
            fail(res, 401, "the token is not this player's");
            return false;
        }
        return true;
    }

    void addPlayer(const httplib::Request& req, httplib::Response& res) {
        if (!withinLimit(res, "a:" + req.remote_addr, o.addressPerMinute, "requests from this address")) return;
        auto body = objectBody(req);
        if (!body) return fail(res, 400, "the body is not a JSON object with a name");
        const std::string name = stringField(*body, "name");
        if (std::string p = daily::nameProblem(name); !p.empty()) return fail(res, 400, p);
        const std::string id = randomHex(8), token = randomHex(16);
        store.addPlayer(id, tokenHash(token), name, nowSeconds());
        send(res, 201, {{"id", id}, {"token", token}, {"name", name}});
    }

    void rename(const httplib::Request& req, httplib::Response& res) {
        if (!withinLimit(res, "a:" + req.remote_addr, o.addressPerMinute, "requests from this address")) return;
        const std::string id = req.matches[1];
        auto body = objectBody(req);
        if (!body) return fail(res, 400, "the body is not a JSON object with a name");
        if (!authenticated(req, res, id)) return;
        const std::string name = stringField(*body, "name");
        if (std::string p = daily::nameProblem(name); !p.empty()) return fail(res, 400, p);
        store.rename(id, name);
        send(res, 200, {{"id", id}, {"name", name}});
    }

    void addRun(const httplib::Request& req, httplib::Response& res) {
        if (!withinLimit(res, "a:" + req.remote_addr, o.addressPerMinute, "requests from this address")) return;
        auto body = objectBody(req);
        if (!body || !body->contains("recording") || !(*body)["recording"].is_string())
            return fail(res, 400, "the body is not a JSON object with a player and a recording");
        const std::string player = stringField(*body, "player");
        if (!authenticated(req, res, player)) return;
        if (!withinLimit(res, "p:" + player, o.playerRunsPerMinute, "runs from this player")) return;
        const std::string& recording = (*body)["recording"].get_ref<const std::string&>();
        if (!queue.enter()) return fail(res, 429, "the server is busy checking other runs; try again later");
        Verdict v;
        try {
            v = verifyInChild(o.verifierExe, recording, daily::todayUtc(), o.limits);
        } catch (...) {
            queue.leave();
            throw;
        }
        queue.leave();
        if (!v.accepted) return send(res, 422, {{"accepted", false}, {"reason", v.reason}});
        AcceptedRun run{player, v.day, v.score, v.gameSeconds, v.finished, recording, nowSeconds()};
        store.addRun(run);
        std::optional<BoardLine> line = store.rank(v.day, player);
        send(res, 200,
             {{"accepted", true},
              {"day", v.day},
              {"score", v.score},
              {"best", line ? line->score : v.score},
              {"rank", line ? line->rank : 0}});
    }

    void top(const httplib::Request& req, httplib::Response& res) {
        if (!withinLimit(res, "a:" + req.remote_addr, o.addressPerMinute, "requests from this address")) return;
        const std::string day = req.matches[1];
        if (!validDay(day)) return fail(res, 404, "\"" + day + "\" is not a day like 2027-01-04");
        int limit = 10;
        if (req.has_param("limit")) {
            const std::string l = req.get_param_value("limit");
            char* end = nullptr;
            long n = std::strtol(l.c_str(), &end, 10);
            if (l.empty() || *end || n < 1 || n > 100) return fail(res, 400, "limit is a number from 1 to 100");
            limit = static_cast<int>(n);
        }
        json lines = json::array();
        for (const BoardLine& b : store.top(day, limit))
            lines.push_back({{"rank", b.rank}, {"player", b.player}, {"name", b.name}, {"score", b.score}});
        send(res, 200, {{"day", day}, {"top", lines}});
    }

    void rank(const httplib::Request& req, httplib::Response& res) {
        if (!withinLimit(res, "a:" + req.remote_addr, o.addressPerMinute, "requests from this address")) return;
        const std::string day = req.matches[1];
        if (!validDay(day)) return fail(res, 404, "\"" + day + "\" is not a day like 2027-01-04");
        const std::string player = req.get_param_value("player");
        if (player.empty()) return fail(res, 400, "rank needs ?player=ID");
        std::optional<BoardLine> line = store.rank(day, player);
        if (!line) return fail(res, 404, "this player has no run on " + day);
        send(res, 200,
             {{"day", day}, {"player", player}, {"name", line->name}, {"score", line->score}, {"rank", line->rank}});
    }

    // Every handler answers JSON; a database that fails is a 503, never a half answer.
    template <class F>
    httplib::Server::Handler guarded(F f) {
        return [this, f](const httplib::Request& req, httplib::Response& res) {
            try {
                (this->*f)(req, res);
            } catch (const StoreError& e) {
                std::fprintf(stderr, "tumbo-scores: %s\n", e.what());
                fail(res, 503, "the score database is not answering; try again later");
            } catch (const std::exception& e) {
                std::fprintf(stderr, "tumbo-scores: %s\n", e.what());
                fail(res, 500, "the server failed on this request");
            }
        };
    }

    void routes() {
        const int threads = o.verifiers + o.queue + 16;
        http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
        // A game keeps its connection for many requests, and an answer written in
        // two pieces must not wait for the first's acknowledgement (40 ms on Linux).
        http.set_keep_alive_max_count(1000);
        http.set_tcp_nodelay(true);
        // A JSON-escaped recording takes up to twice its size, and a little for the rest.
        http.set_payload_max_length(o.limits.run.mostBytes * 2 + 4096);
        http.set_default_headers({{"Access-Control-Allow-Origin", o.corsOrigin},
                                  {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                                  {"Access-Control-Allow-Methods", "GET, POST, PUT, OPTIONS"}});
        http.Options(R"(/v1/.*)", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        http.Post("/v1/players", guarded(&Impl::addPlayer));
        http.Put(R"(/v1/players/([0-9a-f]{16}))", guarded(&Impl::rename));
        http.Post("/v1/runs", guarded(&Impl::addRun));
        http.Get(R"(/v1/daily/([^/]+)/top)", guarded(&Impl::top));
        http.Get(R"(/v1/daily/([^/]+)/rank)", guarded(&Impl::rank));
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return;
            if (res.status == 413)
                fail(res, 413, "the body is larger than the server takes");
            else if (res.status == 404)
                fail(res, 404, "no such address");
            else
                fail(res, res.status, "the request was refused");
        });
        // The method, the path and the answer only: never a body, a token or a header.
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }
};

ScoreServer::ScoreServer(Store& store, ServerOptions options)
    : impl_(std::make_unique<Impl>(store, std::move(options))) {
    impl_->routes();
}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::bind(std::string& error) {
    Impl& i = *impl_;
    if (i.o.port == 0)
        i.boundPort = i.http.bind_to_any_port(i.o.host);
    else
        i.boundPort = i.http.bind_to_port(i.o.host, i.o.port) ? i.o.port : -1;
    if (i.boundPort <= 0) {
        error = "cannot listen on " + i.o.host + ":" + std::to_string(i.o.port);
        return false;
    }
    return true;
}

int ScoreServer::port() const { return impl_->boundPort; }
void ScoreServer::serve() { impl_->http.listen_after_bind(); }
void ScoreServer::stop() { impl_->http.stop(); }

#include "app/ScoreLinks.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>
#include <optional>

namespace {

// The page's fetch answers into this table, by the request's number.
std::map<int, ScoreReply>& fetchReplies() {
    static std::map<int, ScoreReply> replies;
    return replies;
}

class FetchScoreLink : public ScoreLink {
public:
    explicit FetchScoreLink(std::string server) : server_(std::move(server)) {}
    void start(const ScoreRequest& r) override {
        id_ = ++lastId_;
        const std::string url = server_ + r.path;
        // web/score-fetch.js: answers with tumbo_score_reply(id, status, body), status 0 for no answer.
        EM_ASM(
            {
                if (Module['tumboScoreFetch'])
                    Module['tumboScoreFetch']($0, UTF8ToString($1), UTF8ToString($2), UTF8ToString($3),
                                              UTF8ToString($4));
                else
                    Module['ccall']('tumbo_score_reply', null, [ 'number', 'number', 'string' ], [ $0, 0, "" ]);
            },
            id_, r.method.c_str(), url.c_str(), r.body.c_str(), r.token.c_str());
    }
    std::optional<ScoreReply> take() override {
        auto it = fetchReplies().find(id_);
        if (it == fetchReplies().end()) return std::nullopt;
        ScoreReply reply = std::move(it->second);
        fetchReplies().erase(it);
        return reply;
    }

private:
    std::string server_;
    int id_ = 0;
    static inline int lastId_ = 0;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tumbo_score_reply(int id, int status, const char* body) {
    fetchReplies()[id] = ScoreReply{status, body ? body : ""};
}

std::unique_ptr<ScoreLink> openScoreLink(const std::string& server) { return std::make_unique<FetchScoreLink>(server); }

#elif defined(TUMBO_HTTP_SCORES)
std::unique_ptr<ScoreLink> openHttpScoreLink(const std::string& server);
std::unique_ptr<ScoreLink> openScoreLink(const std::string& server) { return openHttpScoreLink(server); }
#else
std::unique_ptr<ScoreLink> openScoreLink(const std::string&) { return nullptr; }
#endif

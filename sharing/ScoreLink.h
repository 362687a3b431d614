#pragma once
// The way to the score server: one request at a time, answered later, never
// waited on. The native game sends through a worker thread, the page through
// the browser's fetch; tests answer by hand.
#include <optional>
#include <string>

struct ScoreRequest {
    std::string method;  // "GET", "POST", "PUT"
    std::string path;    // "/v1/runs", from the server's address on
    std::string body;    // JSON, or "" for a GET
    std::string token;   // the player's secret, sent as "Authorization: Bearer TOKEN"; "" for none
};

struct ScoreReply {
    // The HTTP status, or 0 when no answer came (no network, no server there,
    // a timeout): the request may be tried again later.
    int status = 0;
    std::string body;
};

class ScoreLink {
public:
    virtual ~ScoreLink() = default;
    // Starts a request; only when none is under way.
    virtual void start(const ScoreRequest& request) = 0;
    // The reply once it came (once for each request), else nothing yet.
    virtual std::optional<ScoreReply> take() = 0;
};

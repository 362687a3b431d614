#pragma once
// The score server's HTTP API (JSON, CORS):
//   POST /v1/players {"name"}                  -> 201 {"id", "token", "name"}
//   PUT  /v1/players/ID {"name"}               -> 200 {"id", "name"}            (token)
//   POST /v1/runs {"player", "recording"}      -> 200 {"accepted": true, "day", "score", "best", "rank"}
//                                                 422 {"accepted": false, "reason"}   (token)
//   GET  /v1/daily/YYYY-MM-DD/top?limit=N      -> 200 {"day", "top": [{"rank", "player", "name", "score"}]}
//   GET  /v1/daily/YYYY-MM-DD/rank?player=ID   -> 200 {"day", "player", "name", "score", "rank"}
// The token goes in "Authorization: Bearer TOKEN". Every error is
// {"error": "..."} with its status: 400 a malformed body, 401 a missing or
// wrong token, 404, 413 a body past the limit, 429 the rate limits or a full
// verification queue, 503 the database failing.
//
// A run is verified in a child process (VerifyChild.h); at most `verifiers`
// run at once and `queue` more wait; past that a run is answered 429 at once,
// and the reads keep threads of their own. Nothing is kept between requests
// but in the database.
#include <memory>
#include <string>

#include "server/Store.h"
#include "server/VerifyChild.h"

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    int verifiers = 2;
    int queue = 8;
    ChildLimits limits;
    std::string verifierExe;       // this program, run with --verify-child
    int addressPerMinute = 120;    // requests from one address
    int playerRunsPerMinute = 10;  // runs from one player
    std::string corsOrigin = "*";
};

class ScoreServer {
public:
    ScoreServer(Store& store, ServerOptions options);
    ~ScoreServer();
    // Binds the port; false with `error` set when it cannot.
    bool bind(std::string& error);
    int port() const;
    // Serves until stop().
    void serve();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

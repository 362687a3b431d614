#include "server/Verifier.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/DailyRun.h"
#include "app/GameHost.h"
#include "app/ScriptParser.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWords.h"
#include "platform/World.h"

namespace {

Verdict refuse(std::string reason, std::string day = "") {
    Verdict v;
    v.reason = std::move(reason);
    v.day = std::move(day);
    return v;
}

std::string at(const ScriptCommand& c) {
    return "line " + std::to_string(c.line) + " (" + script::cut(c.text, 60) + ")";
}

// What a daily recording may hold: the inputs of a run and its closing checks.
// Everything else (set, spawn, call, pref, queue, seed, tap by name...) would
// let the file play the game instead of the player.
std::string notAnInput(const ScriptCommand& c, int& scenes) {
    static const std::set<std::string> inputs = {"recording", "end",   "size",   "daily", "clock", "frames",
                                                 "pointer",   "focus", "answer", "speed", "hand"};
    if (inputs.count(c.verb)) return "";
    if (c.verb == "scene") {
        if (c.args[0] != "game" || ++scenes > 1) return at(c) + ": a daily run is one round of the game scene";
        return "";
    }
    if (c.verb == "expect") {
        const bool score = c.args.size() == 4 && c.args[0] == "state" && c.args[1] == "Score" && c.args[2] == "==";
        const bool clock = c.args.size() == 3 && c.args[0] == "clock" && c.args[1] == "==";
        if (score || clock) return "";
        return at(c) + ": a daily run's closing checks state only the clock and the score";
    }
    return at(c) + ": \"" + c.verb + "\" is not an input; a daily recording holds inputs only";
}

}  // namespace

Verdict verifyDailyRun(const std::string& recording, int today, const VerifyLimits& limits, const std::string& argv0) {
    if (recording.size() > limits.mostBytes)
        return refuse("the recording is " + std::to_string(recording.size()) + " bytes; at most " +
                      std::to_string(limits.mostBytes) + " are taken");
    ParseResult parsed = parseScript(recording);
    if (!parsed.ok())
        return refuse("the recording does not read: line " + std::to_string(parsed.errorLine) + ": " + parsed.error);
    if (!parsed.recording) return refuse("it is not a recording: its first line is not \"recording\"");
    if (!parsed.ended) return refuse("the recording was cut short: it has no closing end line");

    int scenes = 0;
    long long frames = 0;
    const ScriptCommand* dailyLine = nullptr;
    std::string claimed;
    for (const ScriptCommand& c : parsed.commands) {
        if (std::string e = notAnInput(c, scenes); !e.empty()) return refuse(e);
        if (c.verb == "daily") dailyLine = &c;
        // The leaderboard compares rounds at the game's own speed only.
        if (c.verb == "speed" && c.args[0] != "100")
            return refuse("it was played at an assist speed (" + c.args[0] +
                          " % of the game clock); assisted rounds do not enter the daily leaderboard");
        if (c.verb == "frames") frames += std::stoll(c.args[0]);
        if (c.verb == "expect" && c.args[0] == "state") claimed = c.args[3];
    }
    if (!dailyLine) return refuse("it is not a daily run: it has no daily line");
    const std::string day = dailyLine->args[0];
    int runDay = 0;
    daily::parseDay(day, runDay);
    if (runDay != today && runDay != today - 1)
        return refuse("it is the daily run of " + day + ", not of today (" + daily::dateText(today) + ") or yesterday",
                      day);
    if (dailyLine->args.size() != 3) return refuse("the daily line names no data hash", day);
    if (scenes != 1) return refuse("a daily run is one round of the game scene: it has no scene line", day);
    if (claimed.empty()) return refuse("its closing checks state no score", day);
    if (frames > static_cast<long long>(limits.mostGameSeconds * 60))
        return refuse("it plays more than " + script::fmt(limits.mostGameSeconds) + " s of game time", day);

    // The hash is compared before anything runs: another build's run would only fail later, less clearly.
    const std::string ours = dataHash(findDataRoots(argv0.empty() ? nullptr : argv0.c_str()));
    if (dailyLine->args[2] != ours)
        return refuse("it was played with another build's data files (" + dailyLine->args[2].substr(0, 12) +
                          "…; this server's are " + ours.substr(0, 12) + "…)",
                      day);

    Verdict v;
    v.day = day;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limits.mostWallSeconds);
    ScriptOptions o;
    o.argv0 = argv0;
    o.frameLimit = static_cast<long>(limits.mostGameSeconds * 60) + 1;
    // Nothing is drawn: the build's own pictures were checked when it was tested.
    o.checkPictures = false;
    o.keepGoing = [&](long framesRun) -> std::string {
        // The clock is read every few hundred frames: a frame costs microseconds.
        if (framesRun % 256 == 0 && std::chrono::steady_clock::now() > deadline)
            return "the replay took more than " + script::fmt(limits.mostWallSeconds) + " s";
        return "";
    };
    o.atEnd = [&](GameHost& host) {
        v.score = daily::score();
        v.finished = daily::roundOver();
        v.gameSeconds = host.world().time();
    };
    std::ostringstream out;
    const int status = runParsedScript(parsed, "recording", o, out);
    const std::string report = out.str();
    if (report.find(": stopped: ") != std::string::npos)
        return refuse("the replay took more than " + script::fmt(limits.mostWallSeconds) + " s of real time", day);
    if (std::to_string(v.score) != claimed)
        return refuse("the replay reaches a score of " + std::to_string(v.score) + ", not the " + claimed +
                          " the recording claims",
                      day);
    if (status != 0) {
        // The first line the replay failed on (a clock that does not match, a broken command).
        std::string first = report.substr(0, report.find('\n'));
        return refuse("the replay does not end as the recording claims: " + script::cut(first, 200), day);
    }
    v.accepted = true;
    return v;
}

std::string verdictJson(const Verdict& v) {
    return nlohmann::json{{"accepted", v.accepted}, {"reason", v.reason},           {"day", v.day},
                          {"score", v.score},       {"gameSeconds", v.gameSeconds}, {"finished", v.finished}}
        .dump();
}

bool parseVerdict(const std::string& json, Verdict& v) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return false;
    try {
        v.accepted = j.at("accepted").get<bool>();
        v.reason = j.at("reason").get<std::string>();
        v.day = j.at("day").get<std::string>();
        v.score = j.at("score").get<int>();
        v.gameSeconds = j.at("gameSeconds").get<double>();
        v.finished = j.at("finished").get<bool>();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

#include "sharing/DailySharing.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "common/DailyNames.h"
#include "common/SavedKeys.h"
#include "platform/Prefs.h"

using nlohmann::json;

namespace {

thread_local DailySharing* currentSharing = nullptr;

std::string key(const SavedKey& k) { return std::string(k.name); }

// What a refusal's body gives as the reason, else the status.
std::string reasonOf(const ScoreReply& reply) {
    json j = json::parse(reply.body, nullptr, false);
    if (j.is_object()) {
        for (const char* field : {"reason", "error"})
            if (auto it = j.find(field); it != j.end() && it->is_string()) return it->get<std::string>();
    }
    return "the server answered " + std::to_string(reply.status);
}

// No answer, a busy server, a server that failed: the same request may work later.
bool worthRetrying(int status) { return status == 0 || status == 408 || status == 429 || status >= 500; }

}  // namespace

DailySharing::DailySharing(Prefs& player, SendQueue& queue) : player_(&player), queue_(queue) {}

void DailySharing::connect(std::string server, std::unique_ptr<ScoreLink> link) {
    server_ = std::move(server);
    link_ = std::move(link);
    asked_ = Asked::Nothing;
    retryAt_ = 0;  // a server of its own: tried at once
    retryWait_ = FirstRetrySeconds;
}

DailySharing::~DailySharing() {
    if (currentSharing == this) currentSharing = nullptr;
}

DailySharing* DailySharing::current() { return currentSharing; }
void DailySharing::makeCurrent() { currentSharing = this; }

bool DailySharing::on() const { return player_->getInt(key(keys::ShareScores)) == 1; }

void DailySharing::setOn(bool on) {
    player_->setInt(key(keys::ShareScores), on ? 1 : 0);
    ++version_;
    if (on && unsent_) {
        queueRun(std::move(*unsent_));
        unsent_.reset();
    }
}

std::string DailySharing::name() const { return player_->getText(key(keys::ShareName)); }

std::string DailySharing::setName(const std::string& name) {
    if (std::string p = daily::nameProblem(name); !p.empty()) return p;
    if (name == this->name()) return "";
    player_->setText(key(keys::ShareName), name);
    renameDue_ = !player_->getText(key(keys::SharePlayer)).empty();
    ++version_;
    return "";
}

bool DailySharing::hasPlayer() const { return !player_->getText(key(keys::SharePlayer)).empty(); }

void DailySharing::runFinished(int day, std::string recording, bool assisted) {
    lastRunDay_ = day;
    ++version_;
    // An assisted run is the player's own: never on the board.
    if (assisted || recording.empty()) return;
    QueuedRun run{day, std::move(recording)};
    if (on())
        queueRun(std::move(run));
    else
        unsent_ = std::move(run);
}

void DailySharing::queueRun(QueuedRun run) {
    if (!serverSet()) return;  // played and kept locally only
    problem_ = queue_.add(std::move(run));
    retryAt_ = 0;
    ++version_;
}

void DailySharing::wantBoard(int day) { wantedBoard_ = day; }

void DailySharing::ask(Asked what, const ScoreRequest& request) {
    asked_ = what;
    link_->start(request);
}

void DailySharing::later(double now) {
    retryAt_ = now + retryWait_;
    retryWait_ = std::min(retryWait_ * 2, LongestRetrySeconds);
}

void DailySharing::tick(double now) {
    if (!serverSet()) return;
    if (asked_ != Asked::Nothing) {
        if (std::optional<ScoreReply> reply = link_->take()) answered(*reply, now);
        return;
    }
    if (!on() || now < retryAt_) return;
    const std::string id = player_->getText(key(keys::SharePlayer));
    const std::string token = player_->getText(key(keys::ShareToken));
    const std::string name = this->name();
    const bool nameUsable = daily::nameProblem(name).empty() && name != refusedName_;
    if (id.empty() || token.empty()) {
        // A player is made only for something to send, under a name the player chose.
        if (queue_.empty() || !nameUsable) return;
        return ask(Asked::Player, {"POST", "/v1/players", json{{"name", name}}.dump(), ""});
    }
    if (renameDue_ && nameUsable)
        return ask(Asked::Rename, {"PUT", "/v1/players/" + id, json{{"name", name}}.dump(), token});
    if (!queue_.empty())
        return ask(Asked::Run, {"POST", "/v1/runs",
                                json{{"player", id}, {"recording", queue_.runs().front().recording}}.dump(), token});
    if (wantedBoard_ >= 0)
        return ask(Asked::Top, {"GET", "/v1/daily/" + daily::dateText(wantedBoard_) + "/top?limit=10", "", ""});
}

void DailySharing::answered(const ScoreReply& reply, double now) {
    const Asked what = std::exchange(asked_, Asked::Nothing);
    if (worthRetrying(reply.status)) return later(now);
    retryWait_ = FirstRetrySeconds;
    const bool ok = reply.status >= 200 && reply.status < 300;
    json body = json::parse(reply.body, nullptr, false);
    switch (what) {
        case Asked::Player:
            if (ok && body.is_object() && body.value("id", "") != "" && body.value("token", "") != "") {
                player_->setText(key(keys::SharePlayer), body["id"].get<std::string>());
                player_->setText(key(keys::ShareToken), body["token"].get<std::string>());
                renameDue_ = false;
            } else {
                refusedName_ = name();
                problem_ = "the name was refused: " + reasonOf(reply);
            }
            break;
        case Asked::Rename:
            renameDue_ = false;
            if (reply.status == 401) break;  // a player unknown to this server: made again with the next run
            if (!ok) {
                refusedName_ = name();
                problem_ = "the name was refused: " + reasonOf(reply);
            }
            break;
        case Asked::Run:
            if (reply.status == 401) {
                // This server does not know the player (a new database): a new
                // one is made, and the run is sent again under it.
                player_->setText(key(keys::SharePlayer), "");
                player_->setText(key(keys::ShareToken), "");
                break;
            }
            {
                // Accepted or refused, the answer is final: never sent again.
                const int day = queue_.runs().front().day;
                problem_ = ok ? "" : "the run was not ranked: " + reasonOf(reply);
                if (std::string e = queue_.dropFirst(); !e.empty()) problem_ = e;
                // The board of that day has changed.
                if (ok) wantedBoard_ = day;
            }
            break;
        case Asked::Top:
            if (ok && body.is_object() && body.contains("top") && body["top"].is_array()) {
                top_.clear();
                for (const json& l : body["top"])
                    if (l.is_object())
                        top_.push_back({l.value("rank", 0), l.value("name", std::string()), l.value("score", 0)});
                boardDay_ = wantedBoard_;
            }
            if (!player_->getText(key(keys::SharePlayer)).empty())
                return ask(Asked::Rank, {"GET",
                                         "/v1/daily/" + daily::dateText(wantedBoard_) +
                                             "/rank?player=" + player_->getText(key(keys::SharePlayer)),
                                         "", ""});
            wantedBoard_ = -1;
            break;
        case Asked::Rank:
            if (ok && body.is_object() && body.contains("rank") && body["rank"].is_number_integer())
                rank_ = body["rank"].get<int>();
            else
                rank_.reset();
            wantedBoard_ = -1;
            break;
        case Asked::Nothing:
            break;
    }
    ++version_;
}

#include "app/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/DailyRun.h"
#include "app/GameHost.h"
#include "app/KeyInput.h"
#include "app/ScriptChecks.h"
#include "app/ScriptFields.h"
#include "app/ScriptWords.h"
#include "common/SavedKeys.h"
#include "platform/Renderer.h"
#include "platform/Screenshot.h"
#include "platform/Services.h"
#include "platform/WrongOperation.h"

using namespace script;

namespace {

// A score server that never answers (requests go out and nothing comes
// back), or one that answers at once: a new player, every run ranked third,
// a board of ten with the longest names a board takes.
class ScriptScoreLink : public ScoreLink {
public:
    explicit ScriptScoreLink(bool answering) : answering_(answering) {}
    void start(const ScoreRequest& r) override {
        if (!answering_) return;
        if (r.path == "/v1/players")
            reply_ = {201, R"({"id":"0123456789abcdef","token":"script","name":"Pilot"})"};
        else if (r.path == "/v1/runs")
            reply_ = {200, R"({"accepted":true,"day":"","score":0,"best":0,"rank":3})"};
        else if (r.path.find("/rank") != std::string::npos)
            reply_ = {200, R"({"rank":3})"};
        else
            reply_ = {200, board()};
    }
    std::optional<ScoreReply> take() override { return std::exchange(reply_, std::nullopt); }

private:
    bool answering_;
    std::optional<ScoreReply> reply_;
    static std::string board() {
        nlohmann::json top = nlohmann::json::array();
        for (int i = 1; i <= 10; ++i)
            top.push_back({{"rank", i}, {"name", "Sixteen Letter " + std::to_string(i % 10)}, {"score", 100000 - i}});
        return nlohmann::json{{"top", top}}.dump();
    }
};

}  // namespace

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

class ScriptRun {
public:
    ScriptRun(std::string path, const ScriptOptions& o, std::ostream& out) : path_(std::move(path)), out_(out) {
        hostOptions_.prefsPath = o.prefsPath;
        hostOptions_.width = o.width;
        hostOptions_.height = o.height;
        hostOptions_.seed = o.seed;
        hostOptions_.argv0 = o.argv0;
        hostOptions_.systemLocales = o.systemLocales;
        rects_ = o.rects;
        hostOptions_.savesOnFrameTime = true;
        // A script reaches no server: a `scores` line stands one in.
        hostOptions_.scoreServer = "";
        // Left to no one later: a run that draws nothing need not read them.
        hostOptions_.picturesCheckedLater = !o.checkPictures;
        frameLimit_ = o.frameLimit;
        keepGoing_ = o.keepGoing;
        atEnd_ = o.atEnd;
    }

    int run(const ParseResult& script) {
        for (const ScriptCommand& c : script.commands) {
            if (c.verb == "recording" || c.verb == "end") continue;  // marks of the file, nothing to run
            if (c.verb == "expect") {
                std::string failure = evaluateExpect(*host_, c.args);
                if (failure.empty()) {
                    ++passed_;
                } else {
                    ++failed_;
                    report(c, failure);
                }
                continue;
            }
            std::string error = execute(c);
            if (aborted_) return 2;
            if (!error.empty()) {
                ++commandErrors_;
                report(c, error);
            }
            if (outOfFrames_) {
                ++commandErrors_;
                report(c, stoppedBy_.empty() ? "stopped at the limit of " + std::to_string(frameLimit_) + " frames"
                                             : "stopped: " + stoppedBy_);
                break;
            }
        }
        if (host_) host_->prefs().flush();
        if (host_ && atEnd_) atEnd_(*host_);
        // A script that passes must have checked something: a recording cut
        // short, or a script without checks, would otherwise pass on nothing.
        if (script.recording && !script.ended) {
            ++failed_;
            out_ << path_
                 << ": the recording has no closing end line: it was cut short, and the state its run "
                    "ended in is not checked\n";
        } else if (script.checks == 0) {
            ++failed_;
            out_ << path_ << ": the script has no expect lines: it checks nothing\n";
        }
        out_ << passed_ << " passed, " << failed_ << " failed\n";
        if (commandErrors_) out_ << commandErrors_ << (commandErrors_ == 1 ? " command" : " commands") << " failed\n";
        return failed_ || commandErrors_ ? 1 : 0;
    }

private:
    void report(const ScriptCommand& c, const std::string& what) {
        out_ << path_ << ":" << c.line << ": " << c.text << ": " << what << "\n";
    }

    // Valid once a scene line has created the host; the parser refuses verbs that need the world
    // before that.
    World& world() { return host_->world(); }

    // ---- setup and scenes

    bool startHost() {
        host_ = std::make_unique<GameHost>(hostOptions_);
        auto errors = host_->load();
        if (!errors.empty()) {
            for (const std::string& e : errors) out_ << e << "\n";
            out_ << path_ << ": the game data failed to load\n";
            aborted_ = true;
            return false;
        }
        if (!host_->prefsMessage().empty()) out_ << host_->prefsMessage() << "\n";
        // A script decides what the video service's "is ready" answers: yes unless it says otherwise.
        host_->video().readyAnswer = true;
        if (daily_) startDaily();
        if (clock_) host_->fixedClock()->set(clock_->first, clock_->second);
        if (clockDay_) host_->fixedClock()->setDay(*clockDay_);
        // Store writes, queued draws and fields set before the host existed, in order.
        for (const ScriptCommand* c : pending_)
            if (std::string e = execute(*c); !e.empty()) {
                ++commandErrors_;
                report(*c, e);
            }
        pending_.clear();
        return true;
    }

    std::string scene(const std::string& name) {
        // An empty answer after a failed start does not mean success: run() looks at aborted_
        // before it looks at the text.
        if (!host_ && !startHost()) return "";
        if (!host_->loadScene(name)) return "no scene " + inQuotes(name);
        return "";
    }

    std::string pref(const Args& a) {
        Prefs& p = host_->world().prefs();
        if (keyIsText(a[0]))
            p.setText(a[0], a[1]);
        else if (keyIsInt(a[0], a[1]))
            p.setInt(a[0], static_cast<int>(std::stoll(a[1])));
        else
            p.setFloat(a[0], static_cast<float>(real(a[1])));
        return "";
    }

    // The values are queued in the order written, one call for each, as the type named first on
    // the line.
    std::string queue(const Args& a) {
        for (size_t i = 1; i < a.size(); ++i) {
            if (a[0] == "int")
                world().random().queueInt(static_cast<int>(std::stoll(a[i])));
            else
                world().random().queueReal(static_cast<float>(real(a[i])));
        }
        return "";
    }

    // ---- frames and the pointer

    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            if (frameLimit_ > 0 && framesRun_ >= frameLimit_) {
                outOfFrames_ = true;
                return;
            }
            if (keepGoing_ && !(stoppedBy_ = keepGoing_(framesRun_)).empty()) {
                outOfFrames_ = true;
                return;
            }
            host_->frame(FrameSeconds);
            ++framesRun_;
        }
    }

    // Where a touch on the object lands: its trigger centre when the trigger is
    // moved off the object, else its position.
    void screenPoint(const GameObject& o, float& x, float& y) {
        Vec3 p = o.position();
        // If the trigger gives no world shape, the object's position is still used.
        if (o.trigger && !(o.trigger->offset == Vec3{}))
            if (auto shape = o.worldTrigger()) p = shape->center;
        world().worldToScreen(p, x, y);
    }

    // A press of the pointer, as a player's finger or mouse: the focus ring hides.
    void pointerDown(float x, float y) {
        world().keyFocus().pointerUsed();
        world().pointerDown(x, y);
    }

    void tapAt(float x, float y) {
        pointerDown(x, y);
        frames(1);
        world().pointerUp(x, y);
        frames(1);
    }

    std::string drag(const Args& a) {
        GameObject* o = world().find(a[0]);
        if (!o) return "no object " + inQuotes(a[0]);
        float x0, y0, x1, y1;
        screenPoint(*o, x0, y0);
        world().worldToScreen(Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), 0), x1, y1);
        pointerDown(x0, y0);
        frames(1);
        long steps = std::max(1L, std::lround(real(a[3]) * 60));
        for (long i = 1; i <= steps && !outOfFrames_; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            world().pointerMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            frames(1);
        }
        world().pointerUp(x1, y1);
        frames(1);
        return "";
    }

    // The target is the running round's controller for @round, the first active carrier of a
    // component for @CLASS, or an object by name. A lone "@" is looked up as a name.
    std::string call(const Args& a) {
        GameObject* o = nullptr;
        if (a[0] == "@round") {
            o = host_->roundController();
            if (!o) return "no round controller (the game scene is not running)";
        } else if (a[0].size() > 1 && a[0][0] == '@') {
            // The first active object, in creation order, carrying that component.
            const std::string cls = a[0].substr(1);
            for (GameObject* g : world().objects()) {
                if (!g->activeInHierarchy()) continue;
                for (const auto& c : g->components())
                    if (c->type().name == cls) {
                        o = g;
                        break;
                    }
                // The break above leaves the component loop alone; this one ends the search so
                // that a later object does not replace the first.
                if (o) break;
            }
            if (!o) return "no active object carries " + cls;
        } else {
            o = world().find(a[0]);
            if (!o) return "no object " + inQuotes(a[0]);
        }
        // A script naming an operation the object lacks is the script's error, not the game's.
        if (!o->componentWithOp(a[1])) return "no operation " + a[1] + " on " + a[0];
        world().invoke(o, a[1]);
        return "";
    }

    // An `ad ready` line changes the answer until another one does. An `ad finish` line acts on
    // the video being shown and is a command error when there is none.
    std::string ad(const Args& a) {
        BuiltInRewardedVideo& v = host_->video();
        if (a[0] == "ready") {
            // auto: the service answers by itself, as in a window (not while a
            // video shows, nor for a moment after one).
            if (a[1] == "auto")
                v.readyAnswer.reset();
            else
                v.readyAnswer = a[1] == "1";
            return "";
        }
        VideoResult r = a[1] == "finished"  ? VideoResult::Finished
                        : a[1] == "skipped" ? VideoResult::Skipped
                                            : VideoResult::Failed;
        return v.endVideo(r) ? "" : "no video is being shown";
    }

    // The object is placed at a depth of -1 through its local position. No frame runs here, so the
    // next command sees it before the game has stepped.
    std::string spawn(const Args& a) {
        GameObject* o = world().instantiate(a[0]);
        if (!o) return "no template " + inQuotes(a[0]);
        o->localPosition = Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), -1);
        return "";
    }

    std::string execute(const ScriptCommand& c) {
        const Args& a = c.args;
        const std::string& v = c.verb;
        if (!host_) {
            // Only setup lines come before the first scene (the parser makes sure).
            if (v == "size") {
                size_t x = a[0].find('x');
                hostOptions_.width = std::stoi(a[0].substr(0, x));
                hostOptions_.height = std::stoi(a[0].substr(x + 1));
            } else if (v == "seed") {
                hostOptions_.seed = static_cast<unsigned>(std::stoull(a[0]));
            } else if (v == "daily") {
                int day = 0;
                daily::parseDay(a[0], day);
                daily_ = day;
                hostOptions_.seed = daily::seedFor(day);
                hostOptions_.prefsPath.clear();  // its own store, in memory: never a player's file
                if (a.size() == 3) dailyDataHash_ = a[2];
                dailyLine_ = &c;
            } else if (v == "clock") {
                setClock(a);
            } else if (v == "scores") {
                hostOptions_.scoreServer = "http://scores.invalid";
                const bool answering = a[0] == "answering";
                hostOptions_.openLink = [answering](const std::string&) {
                    return std::make_unique<ScriptScoreLink>(answering);
                };
            } else if (v == "scene") {
                return scene(a[0]);
            } else {
                pending_.push_back(&c);
            }
            return "";
        }
        if (v == "clock") {
            setClock(a);
            return "";
        }
        if (v == "scene") return scene(a[0]);
        if (v == "pref") return pref(a);
        // The settings that change play, as a recording names them: they land in
        // the store the round plays on (after a daily line's start state).
        if (v == "speed") {
            int choice = 0;
            parseSpeed(a[0], choice);
            world().prefs().setInt(std::string(keys::GameSpeed.name), choice);
            return "";
        }
        if (v == "hand") {
            world().prefs().setInt(std::string(keys::LeftHand.name), a[0] == "left" ? 1 : 0);
            return "";
        }
        if (v == "type") {
            for (char ch : a[0]) host_->typeOnKeyboard(std::string(1, ch));
            return "";
        }
        if (v == "queue") return queue(a);
        if (v == "set") return setField(world().staticFields(), a);
        if (v == "wait") {
            frames(std::lround(real(a[0]) * 60));
            return "";
        }
        if (v == "frames") {
            frames(std::stol(a[0]));
            return "";
        }
        if (v == "tap" || v == "press") {
            GameObject* o = world().find(a[0]);
            if (!o) return "no object " + inQuotes(a[0]);
            float x, y;
            screenPoint(*o, x, y);
            if (v == "tap") {
                tapAt(x, y);
            } else {
                pointerDown(x, y);
                frames(1);
            }
            return "";
        }
        if (v == "tapat") {
            float x, y;
            world().worldToScreen(Vec3(static_cast<float>(real(a[0])), static_cast<float>(real(a[1])), 0), x, y);
            tapAt(x, y);
            return "";
        }
        if (v == "release") {
            float x, y;
            world().pointerScreen(x, y);
            world().pointerUp(x, y);
            frames(1);
            return "";
        }
        if (v == "key" && (a[0] == "backspace" || a[0] == "enter") &&
            host_->typeOnKeyboard(a[0] == "backspace" ? "Delete" : "Done")) {
            frames(2);
            return "";
        }
        if (v == "key" || v == "pad") {
            // Two frames, as a tap takes: the focus's press lands in the first, its release in the second.
            auto in = v == "key" ? keyInput(*keyNamed(a[0])) : padInput(*padButtonNamed(a[0]));
            world().keyFocus().input(world(), *in);
            frames(2);
            return "";
        }
        if (v == "drag") return drag(a);
        if (v == "call") return call(a);
        if (v == "spawn") return spawn(a);
        if (v == "dump") {
            printDump(dump());
            return "";
        }
        if (v == "screenshot") {
            // The rectangles go where the line says, else beside the run's --rects folder.
            const std::filesystem::path shot = a[0];
            std::filesystem::path rects;
            if (a.size() > 1)
                rects = a[1];
            else if (!rects_.empty())
                rects = std::filesystem::path(rects_) / shot.stem().concat(".json");
            return saveScreenshot(world(), host_->roots().pictures, shot, rects);
        }
        if (v == "focus") {
            host_->setAway(a[0] == "lost");
            return "";
        }
        if (v == "ad") return ad(a);
        if (v == "pointer") {
            // A raw pointer event at a world point, for the next frame; no frame runs.
            float x, y;
            world().worldToScreen(Vec3(static_cast<float>(real(a[1])), static_cast<float>(real(a[2])), 0), x, y);
            if (a[0] == "down")
                pointerDown(x, y);
            else if (a[0] == "move")
                world().pointerMove(x, y);
            else
                world().pointerUp(x, y);
            return "";
        }
        if (v == "answer") {
            if (a[0] == "url")
                host_->recordedUrls()->handlerPresent = a[1] == "1";
            else
                host_->recordedClipboard()->works = a[1] == "1";
            return "";
        }
        return "cannot run " + inQuotes(v);  // the parser knows every verb; kept for safety
    }

    nlohmann::json dump() {
        World& w = world();
        nlohmann::json j;
        j["scene"] = w.currentScene();
        j["time"] = jsonNumber(w.time());
        j["realTime"] = jsonNumber(w.realTime());
        j["frame"] = w.frameCount();
        j["timescale"] = jsonNumber(w.timeScale());
        j["state"] = fieldsJson(w.staticFields());
        nlohmann::json prefs = nlohmann::json::object();
        Prefs& p = host_->world().prefs();
        for (const SavedKey& k : keys::all) {
            std::string key(k.name);
            if (!p.hasKey(key)) continue;
            prefs[key] = k.type == KeyType::Int    ? nlohmann::json(p.getInt(key))
                         : k.type == KeyType::Text ? nlohmann::json(p.getText(key))
                                                   : jsonNumber(p.getFloat(key));
        }
        j["prefs"] = prefs;
        nlohmann::json objects = nlohmann::json::array();
        for (const GameObject* o : w.objects()) {
            nlohmann::json e = {{"name", o->name},
                                {"active", o->activeInHierarchy()},
                                {"position", jsonVec(o->position())},
                                {"scale", jsonVec(o->localScale)}};
            if (o->label) e["text"] = o->label->text;
            objects.push_back(std::move(e));
        }
        j["objects"] = std::move(objects);
        return j;
    }

    // One field per line and one object per line: readable and still JSON.
    void printDump(const nlohmann::json& j) {
        out_ << "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // The key goes through the JSON type to get its quotes and escapes.
            out_ << "  " << nlohmann::json(it.key()).dump() << ": ";
            // Arrays are spread over lines, which here means the object list. The state and the
            // saved keys are JSON objects and stay on one line each, and an empty array prints as
            // [].
            if (it.value().is_array() && !it.value().empty()) {
                out_ << "[\n";
                for (size_t k = 0; k < it.value().size(); ++k)
                    out_ << "    " << it.value()[k].dump() << (k + 1 < it.value().size() ? ",\n" : "\n");
                out_ << "  ]";
            } else {
                out_ << it.value().dump();
            }
            // `i` counts along with the iterator to know the last entry, which must have no comma
            // after it.
            out_ << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out_ << "}\n";
    }

    std::string path_;
    std::ostream& out_;
    HostOptions hostOptions_;
    std::string rects_;
    // Hour and minute of the last clock line, empty until there is one. Kept here because the line
    // may come before the host exists.
    std::optional<std::pair<int, int>> clock_;
    // Day number of the last date given, empty if no clock line had one.
    std::optional<int> clockDay_;

    // clock [YYYY-MM-DD] HH:MM: the date stays as it was when left out.
    void setClock(const Args& a) {
        int h = 0, m = 0, d = 0;
        parseClock(a.back(), h, m);
        if (a.size() == 2 && parseDate(a[0], d)) clockDay_ = d;
        clock_ = {h, m};
        if (host_) {
            host_->fixedClock()->set(h, m);
            if (clockDay_) host_->fixedClock()->setDay(*clockDay_);
        }
    }
    // daily YYYY-MM-DD: the day's start state and no video; the data it names must be this build's.
    void startDaily() {
        daily::begin(*host_, host_->prefs(), *daily_, nullptr);
        const std::string ours = dataHash(host_->roots());
        if (!dailyDataHash_.empty() && dailyDataHash_ != ours) {
            ++commandErrors_;
            report(*dailyLine_, "the run was played with other data files than this build's (" + ours + ")");
        }
    }
    std::optional<int> daily_;
    std::string dailyDataHash_;
    const ScriptCommand* dailyLine_ = nullptr;
    std::function<std::string(long)> keepGoing_;
    std::function<void(GameHost&)> atEnd_;
    std::string stoppedBy_;
    std::vector<const ScriptCommand*> pending_;
    std::unique_ptr<GameHost> host_;
    int passed_ = 0, failed_ = 0, commandErrors_ = 0;
    bool aborted_ = false;
    long frameLimit_ = 0, framesRun_ = 0;
    bool outOfFrames_ = false;
};

}  // namespace

int runScript(const std::string& path, const ScriptOptions& options, std::ostream& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        out << path << ": cannot read the script: it is a folder\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out << path << ": cannot read the script\n";
        return 2;
    }
    std::ostringstream text;
    if (in.peek() != std::ifstream::traits_type::eof() && !(text << in.rdbuf())) {
        out << path << ": cannot read the script\n";
        return 2;
    }
    ParseResult parsed = parseScript(text.str());
    if (!parsed.ok()) {
        out << path << ":" << parsed.errorLine << ": " << parsed.errorText << ": " << parsed.error << "\n";
        return 2;
    }
    return runParsedScript(parsed, path, options, out);
}

int runParsedScript(const ParseResult& script, const std::string& name, const ScriptOptions& options,
                    std::ostream& out) {
    // A scenario is a test: a wrong operation name in the game stops it, in every build.
    wrong_operation::setMode(wrong_operation::Mode::Fail);
    ScriptRun run(name, options, out);
    return run.run(script);
}

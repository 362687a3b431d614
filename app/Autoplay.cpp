#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/GameHost.h"
#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/Store.h"
#include "platform/WrongOperation.h"
#include "round/Appear.h"

namespace {

constexpr int ButtonDelayFrames = 75;  // 1.25 s to read a screen before pressing on
constexpr int MaxHoldFrames = 30;      // the longest wait for a control to take a press

bool live(const GameObject* o) { return o && !o->destroyed() && o->shown(); }

// An object under `root` (or root itself) whose press-and-release runs `op`.
GameObject* buttonRunning(GameObject* root, std::string_view op) {
    if (!root) return nullptr;
    for (auto& b : root->onClick)
        if (b.op == op) return root;
    for (auto& c : root->children())
        if (GameObject* f = buttonRunning(c.get(), op)) return f;
    return nullptr;
}

float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 q = a + ab * t;
    return std::hypot(p.x - q.x, p.y - q.y);
}

}  // namespace

static Vec3 touchPoint(const GameObject& o) {
    if (auto shape = o.worldTrigger()) return shape->center;
    return o.position();
}

void Autoplay::tap(GameHost& host, const GameObject& target) {
    (void)host;
    gesture_.push_back({Step::Down, touchPoint(target)});
    gesture_.push_back({Step::Up, touchPoint(target)});
    cooldown_ = reaction_;
}

void Autoplay::drag(GameHost& host, Vec3 from, Vec3 to, int frames) {
    (void)host;
    gesture_.push_back({Step::Down, from});
    for (int i = 1; i <= frames; ++i) gesture_.push_back({Step::Move, lerp(from, to, static_cast<float>(i) / frames)});
    gesture_.push_back({Step::Idle, to});
    gesture_.push_back({Step::Up, to});
    cooldown_ = reaction_;
}

// Drag-block halves are dragged onto their partner; in a storm the steel
// planet is dragged onto the nearest asteroid, keeping clear of a rescue run.
bool Autoplay::dragSomething(GameHost& host) {
    World& w = host.world();
    // Each half goes onto its partner: its sibling in a block, or the nearest other half.
    for (GameObject* o : board_.players) {
        if (!live(o) || !o->trigger || !o->trigger->enabled) continue;
        GameObject* partner = nullptr;
        float best = 1e9f;
        for (GameObject* other : board_.players) {
            if (other == o || !live(other)) continue;
            float d = (other->position() - o->position()).length() -
                      (other->parent() == o->parent() && o->parent() ? 100 : 0);
            if (d < best) {
                best = d;
                partner = other;
            }
        }
        if (partner) {
            drag(host, touchPoint(*o), touchPoint(*partner), 10);
            return true;
        }
    }
    GameObject* steel = w.find(tmpl::SteelPlanet.clone());
    if (!live(steel)) return false;
    GameObject* nearest = nullptr;
    float best = 1e9f;
    for (GameObject* o : board_.asteroids)
        if (live(o)) {
            Vec3 p = o->position();
            // Only asteroids on the screen are worth chasing.
            if (std::abs(p.x) > w.halfWidth() || std::abs(p.y) > w.halfHeight()) continue;
            float d = (p - steel->position()).length();
            if (d < best) {
                best = d;
                nearest = o;
            }
        }
    if (!nearest) return false;
    Vec3 target = nearest->position();
    if (GameObject* run = board_.trail; live(run) && run->child(0) && run->child(1)) {
        Vec3 a = run->child(0)->position(), b = run->child(1)->position();
        if (distanceToSegment(target, a, b) < 1.2f) return false;  // never into a rescue run's path
    }
    drag(host, touchPoint(*steel), target, 8);
    return true;
}

GameObject* Autoplay::chooseButton(GameHost& host) {
    World& w = host.world();
    // Every second game over goes back to the title and starts the next round
    // there, as a player does now and then; the others play again at once.
    enum Route { Any, ViaTitle, Direct };
    struct Want {
        const std::string& root;
        std::string_view op;
        bool onlyIfCoins;
        Route route = Any;
    };
    const Route route = gameOvers_ % 2 == 0 ? ViaTitle : Direct;
    // A video plays to its end by itself; nothing under the card is pressed meanwhile.
    if (host.video().showing()) return nullptr;
    // Every second lost round without the coins for a life watches the video for
    // one; every second game-over screen watches the video that doubles the coins.
    const bool videoLife = roundsLost_ % 2 == 0, videoCoins = gameOvers_ % 2 == 1;
    const Want wants[] = {
        {tmpl::ShopHearts.clone(), "ExtraLifePress", true},
        {obj::ContinueBtn, "ContinueBtn", false},
        // a power-up pressed with no stock opens its buy panel: buy it (it is used at once)
        {obj::BombUI, "BombBuy", false},
        {obj::SlowUI, "SlowBuy", false},
        {obj::RepelUI, "RepelBuy", false},
        {obj::SkipUI, "SkipBuy", false},
        {tmpl::ShopHearts.clone(), "PlayRewardedVideo", false},
        {tmpl::ContinueBtn.clone(), "ContinuePress", false},
        {tmpl::ExploreBtn.clone(), "ExplorePress", false},
        // the guided first round: the demonstration's next control and the last one
        {tmpl::NextTrail.clone(), "DoNext", false},
        {tmpl::TutNext.clone(), "ChangeSceneTutorial", false},
        {tmpl::DoubleCoinsBoxtest.clone(), "PlayRewardedVideo", false},
        {tmpl::PlayAgainBtn.clone(), "ChangeSceneTitle", false, Direct},
        {tmpl::GameOverMenuBtn.clone(), "ChangeSceneToTitle", false, ViaTitle},
        // the title scene: its start control, whole or broken
        {obj::Start, "ChangeSceneTitle", false},
        {obj::Start_Broken, "ChangeSceneTitle", false},
        // a round paused when the window went away: resume it
        {obj::PausePlay, "PausePress", false},
    };
    for (const Want& want : wants) {
        if (want.route != Any && want.route != route) continue;
        GameObject* button = buttonRunning(w.find(want.root), want.op);
        if (!live(button)) continue;
        if (want.onlyIfCoins && store::getInt(keys::TumboCoins) < prices::ExtraLife.coins) continue;
        if (button->trigger && !button->trigger->touchable) continue;  // an offer already used
        if (want.op == "PlayRewardedVideo") {
            const bool onOffer = want.root == tmpl::ShopHearts.clone();
            if (!(onOffer ? videoLife : videoCoins)) continue;
            if (!host.world().rewardedVideo().isReady("rewardedVideo")) continue;
        }
        if (waitingFor_ != want.root) {
            waitingFor_ = want.root;
            buttonWait_ = ButtonDelayFrames;
        }
        if (buttonWait_-- > 0) return nullptr;
        return button;
    }
    waitingFor_.clear();
    return nullptr;
}

GameObject* Autoplay::choosePlanet(GameHost& host) {
    (void)host;
    // The path of a rescue run in flight, from its ship to its end mark.
    std::optional<std::pair<Vec3, Vec3>> path;
    if (GameObject* run = board_.trail; live(run) && run->child(0) && run->child(1))
        path = std::make_pair(run->child(0)->position(), run->child(1)->position());

    GameObject* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    int age = 0;
    for (GameObject* o : board_.planets) {
        if (!live(o) || !o->trigger || !o->trigger->touchable) continue;
        ++age;
        float score = -static_cast<float>(age) * 0.01f;  // older planets first
        if (path && distanceToSegment(o->position(), path->first, path->second) < 1.3f)
            score += 100 - (o->position() - path->first).length();  // nearest the ship first
        if (o->name == tmpl::ComboPlanet.clone()) score += 20;
        if (o->name.rfind(tmpl::GoldPlanet, 0) == 0) score += 10;
        if (o->name == tmpl::RarePlanet.clone()) score += 15;
        if (score > bestScore) {
            bestScore = score;
            best = o;
        }
    }
    return best;
}

// Power-ups when they help: a bomb on a crowded board or in a storm, slow time
// when the board fills, repel when an alien is up. The menu opens with a tap on
// the floating button; the power-up is pressed once the menu is there.
bool Autoplay::usePowerUp(GameHost& host) {
    World& w = host.world();
    if (!wantedPowerUp_.empty()) {
        GameObject* menu = w.find(tmpl::PowerUI.clone());
        if (!menu) menu = w.find(tmpl::TutPowerUI.clone());  // the guided round's menu
        GameObject* button = menu ? menu->findInTree(wantedPowerUp_) : nullptr;
        if (live(button)) {
            tap(host, *button);
            wantedPowerUp_.clear();
            powerUpCooldown_ = 600;
            return true;
        }
        if (menu) return false;  // the menu is still opening
        wantedPowerUp_.clear();
    }
    if (powerUpCooldown_ > 0 || roundState().StopPlanets == 1) return false;
    GameObject* touch = w.find(obj::Touch);
    if (!live(touch)) return false;
    // The guided round's bomb step: open the menu and press the bomb.
    if (live(w.find(tmpl::TutPower.clone()))) {
        wantedPowerUp_ = obj::Outer_Bomb;
        tap(host, *touch);
        return true;
    }
    int planets = 0;
    for (GameObject* o : board_.planets)
        if (live(o)) ++planets;
    int coins = store::getInt(keys::TumboCoins);
    auto affordable = [&](const SavedKey& stock, int price) {
        return store::getInt(stock) > 0 || coins >= price + 200;
    };
    if ((planets >= 15 || roundState().AstroidActive == 1) && affordable(keys::Bombs, prices::Bomb.coins))
        wantedPowerUp_ = obj::Outer_Bomb;
    else if (planets >= 12 && roundState().SlowTimeActive == 0 && affordable(keys::Slows, prices::Slow.coins))
        wantedPowerUp_ = obj::Outer_HourGlass;
    else if (live(w.find(tmpl::Alien.clone())) && roundState().AlienRepel == 0 && store::getInt(keys::Repels) > 0)
        wantedPowerUp_ = obj::Outer_Alien;
    if (wantedPowerUp_.empty()) return false;
    tap(host, *touch);
    return true;
}

// On the mission-complete screen, a bomb for later when the coins allow it.
bool Autoplay::buyOnMissionScreen(GameHost& host) {
    GameObject* buy = host.world().find(obj::MissionBombBuyBtn);
    if (!live(buy) || store::getInt(keys::TumboCoins) < 400 || store::getInt(keys::Bombs) >= 2) return false;
    tap(host, *buy);
    return true;
}

// One walk over the objects for what the board choices look at, in creation
// order as each of them walked it; nothing changes the world while they choose.
void Autoplay::scanBoard(World& w) {
    board_.planets.clear();
    board_.players.clear();
    board_.asteroids.clear();
    board_.trail = nullptr;
    for (GameObject* o : w.objects()) {
        const std::string& tag = o->tag;
        if (tag.empty()) continue;
        switch (tag[0]) {
            case 'P':
                if (tag == "Planet")
                    board_.planets.push_back(o);
                else if (tag == "Player")
                    board_.players.push_back(o);
                break;
            case 'A':
                if (tag == "Astroid") board_.asteroids.push_back(o);
                break;
            case 'T':
                if (!board_.trail && tag == "Trail" && o->activeInHierarchy()) board_.trail = o;
                break;
            default:
                break;
        }
    }
}

void Autoplay::beforeFrame(GameHost& host) {
    World& w = host.world();
    w.makeCurrent();  // the round state read below is this host's
    if (!gesture_.empty()) {
        Step s = gesture_.front();
        float x, y;
        w.worldToScreen(s.at, x, y);
        // A control that has only just come into view takes no press yet
        // (platform/PressGuard.h): wait for it as a person does, for a while.
        if (s.kind == Step::Down && !w.takesPressAt(x, y) && heldFrames_ < MaxHoldFrames) {
            ++heldFrames_;
            return;
        }
        heldFrames_ = 0;
        gesture_.pop_front();
        if (s.kind == Step::Down) w.pointerDown(x, y);
        if (s.kind == Step::Move) w.pointerMove(x, y);
        if (s.kind == Step::Up) w.pointerUp(x, y);
        return;
    }
    if (powerUpCooldown_ > 0) --powerUpCooldown_;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (buyOnMissionScreen(host)) return;
    if (GameObject* b = chooseButton(host)) {
        tap(host, *b);
        return;
    }
    // While a screen waits for its button, the board is not played.
    if (!waitingFor_.empty()) return;
    if (roundState().isPaused) return;
    // A frozen storm waits for a touch on the steel planet.
    if (GameObject* steel = w.find(tmpl::SteelPlanet.clone()); live(steel) && w.timeScale() == 0) {
        tap(host, *steel);
        return;
    }
    if (w.timeScale() == 0) return;
    scanBoard(w);
    if (usePowerUp(host)) return;
    if (GameObject* alien = w.find(tmpl::Alien.clone()); live(alien)) {
        tap(host, *alien);
        return;
    }
    GameObject* p = choosePlanet(host);
    // Planets on a run's path come first; then halves and the steel planet.
    if (p && board_.trail) {
        tap(host, *p);
        return;
    }
    if (dragSomething(host)) return;
    if (p) tap(host, *p);
}

void Autoplay::afterFrame(GameHost& host, double logicSeconds) {
    host.world().makeCurrent();
    ++frames_;
    seconds_ += host.world().deltaTime();
    logicTimes_.add(logicSeconds);
    const bool onTitle = host.world().currentScene() == 0;
    if (onTitle && !lastOnTitle_) ++titleVisits_;
    lastOnTitle_ = onTitle;
    if (!host.roundController()) {
        // time on the title counts towards a stall: a run stuck there is stuck
        longestStall_ = std::max(longestStall_, seconds_ - lastProgress_);
        return;
    }
    if (roundState().MissionCount > lastMissionCount_) sets_ += roundState().MissionCount - lastMissionCount_;
    lastMissionCount_ = roundState().MissionCount;
    if (roundState().TumboSaved > lastSaved_) saved_ += roundState().TumboSaved - lastSaved_;
    lastSaved_ = roundState().TumboSaved;
    float heart = store::getReal(keys::Heart);
    if (heart < lastHeart_) livesLost_ += lastHeart_ - heart;
    lastHeart_ = heart;
    if (roundState().GameOverCheck == 1 && lastGameOverCheck_ == 0) ++roundsLost_;
    if (roundState().timerend == 1 && lastTimerend_ == 0) ++gameOvers_;
    lastTimerend_ = roundState().timerend;
    lastGameOverCheck_ = roundState().GameOverCheck;
    envReached_ = std::max(envReached_, roundState().Environment);
    if (roundState().AstroidActive == 1 && lastStorm_ == 0 && roundState().PausedAstroids == 0) ++storms_;
    lastStorm_ = roundState().AstroidActive == 1 || roundState().PausedAstroids == 1;
    bestScore_ = std::max(bestScore_, roundState().Score);
    if (roundState().TutorialScore > lastTutorialScore_) {
        guidedTaps_ += roundState().TutorialScore - lastTutorialScore_;
        lastProgress_ = seconds_;
    }
    lastTutorialScore_ = roundState().TutorialScore;
    if (guidedTaps_ > 0 && roundState().TutorialCheck == 1) guidedFinished_ = true;
    if (roundState().Score != lastScore_ || roundState().LevelCount != lastLevel_ ||
        roundState().TumboSaved != lastSaved_) {
        lastProgress_ = seconds_;
        lastScore_ = roundState().Score;
        lastLevel_ = roundState().LevelCount;
    }
    longestStall_ = std::max(longestStall_, seconds_ - lastProgress_);
    if (seconds_ >= nextSample_) {
        objectSamples_.push_back(host.world().objects().size());
        nextSample_ += 10;
    }
}

AutoplayReport Autoplay::report(GameHost& host) const {
    host.world().makeCurrent();
    AutoplayReport r;
    r.seconds = seconds_;
    r.frames = frames_;
    r.score = roundState().Score;
    r.bestScore = bestScore_;
    r.level = roundState().LevelCount;
    r.setsCompleted = sets_;
    r.environmentReached = envReached_;
    r.tumbonautsSaved = saved_;
    r.livesLost = livesLost_;
    r.roundsLost = roundsLost_;
    r.titleVisits = titleVisits_;
    r.storms = storms_;
    r.videosShown = host.video().shows();
    r.guidedTaps = guidedTaps_;
    r.guidedFinished = guidedFinished_;
    r.mostObjectsAlive = host.world().peakObjects();
    r.logicMsMedian = logicTimes_.percentile(0.5) * 1000;
    r.logicMsP99 = logicTimes_.percentile(0.99) * 1000;
    r.longestStallSeconds = longestStall_;
    size_t quarter = objectSamples_.size() / 4;
    if (quarter > 0) {
        r.objectsEarlyMost = *std::max_element(objectSamples_.begin(), objectSamples_.begin() + quarter);
        r.objectsLateLeast = *std::min_element(objectSamples_.end() - quarter, objectSamples_.end());
    }
    return r;
}

std::string Autoplay::soakProblem(GameHost& host) const {
    AutoplayReport r = report(host);
    char buf[256];
    // Each was reported on stderr as it turned up.
    if (std::size_t wrong = wrong_operation::reported(); wrong > 0) {
        std::snprintf(buf, sizeof buf, "%zu wrong operation name%s (see above)", wrong, wrong == 1 ? "" : "s");
        return buf;
    }
    if (r.longestStallSeconds >= StallLimitSeconds) {
        std::snprintf(buf, sizeof buf, "play stalled for %.0f s of game time", r.longestStallSeconds);
        return buf;
    }
    // Even the quietest moment late in the run holding far more objects than the
    // busiest early one means something piles up.
    if (r.objectsLateLeast > r.objectsEarlyMost * 3 / 2 + 40) {
        std::snprintf(buf, sizeof buf, "live objects keep growing: at most %zu early, at least %zu late",
                      r.objectsEarlyMost, r.objectsLateLeast);
        return buf;
    }
    return "";
}

std::string AutoplayReport::json() const {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "{\"seconds\": %.2f, \"frames\": %ld, \"score\": %d, \"bestScore\": %d, \"level\": %d, "
                  "\"setsCompleted\": %d, \"environmentReached\": %d, \"tumbonautsSaved\": %d, \"livesLost\": %.1f, "
                  "\"roundsLost\": %d, \"titleVisits\": %d, \"storms\": %d, \"videosShown\": %d, \"guidedTaps\": %d, "
                  "\"guidedFinished\": %s, \"mostObjectsAlive\": %zu, "
                  "\"logicMsPerFrame\": {\"median\": %.4f, \"p99\": %.4f}, "
                  "\"longestStallSeconds\": %.1f, \"objectsEarlyMost\": %zu, \"objectsLateLeast\": %zu}",
                  seconds, frames, score, bestScore, level, setsCompleted, environmentReached, tumbonautsSaved,
                  livesLost, roundsLost, titleVisits, storms, videosShown, guidedTaps,
                  guidedFinished ? "true" : "false", mostObjectsAlive, logicMsMedian, logicMsP99, longestStallSeconds,
                  objectsEarlyMost, objectsLateLeast);
    return buf;
}

#include "app/autoplay/Bot.h"

#include "app/GameApp.h"
#include "game/state/SceneIndex.h"
#include "kits/analytics/AnalyticsRecords.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ostream>
#include <sstream>

namespace app::autoplay {

namespace {

constexpr float kDegrees = 57.2957795f;
constexpr float kLookDegreesPerUnit = 2.f; // what one unit of look drag turns the view
constexpr int kReadFrames = 20;            // a dialog is read before its button is pressed
constexpr int kShotSpacing = 8;            // frames between trigger taps
constexpr double kFreeModeSeconds = 120.0;

// The dialogs' buttons that move the level on.
bool confirms(const std::string& label) {
    return label == "OK" || label == "Ok" || label == "Got it" || label == "Let's go";
}

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.f, v.z};
}

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(flat(b - a));
}

// Degrees from `heading` to `towards` on the ground, positive to the right.
float signedAngle(engine::Vec3 heading, engine::Vec3 towards) {
    const engine::Vec3 h = flat(heading), d = flat(towards);
    const engine::Vec3 right{h.z, 0.f, -h.x};
    return std::atan2(glm::dot(d, right), glm::dot(d, h)) * kDegrees;
}

// A drag that turns the view by `degrees`, as far as a thumb goes in one frame.
float dragFor(float degrees, float gain, float most) {
    return std::clamp(degrees / kLookDegreesPerUnit * gain, -most, most);
}

} // namespace

int objectiveCount(const std::string& text) {
    static const std::array<const char*, 31> words = {
        "zero",        "one",         "two",        "three",        "four",         "five",
        "six",         "seven",       "eight",      "nine",         "ten",          "eleven",
        "twelve",      "thirteen",    "fourteen",   "fifteen",      "sixteen",      "seventeen",
        "eighteen",    "nineteen",    "twenty",     "twenty-one",   "twenty-two",   "twenty-three",
        "twenty-four", "twenty-five", "twenty-six", "twenty-seven", "twenty-eight", "twenty-nine",
        "thirty"};
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::string w;
        for (char c : word)
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-')
                w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(c); }))
            return std::atoi(w.c_str());
        for (std::size_t n = 1; n < words.size(); ++n)
            if (w == words[n])
                return static_cast<int>(n);
    }
    return 0;
}

Bot::Bot(scenario::Session& session, Aim aim)
    : session_(session), aim_(aim), eyes_(session.app()), hands_(session) {}

Report Bot::play(double limitSeconds) {
    Report r;
    // Frames, not game time, bound the waits before play starts (the dialog slows time).
    const auto frameLimit = static_cast<int>(limitSeconds * 60.0 * 1.5) + 3600;
    for (;;) {
        eyes_.look();
        if (eyes_.won() && aim_ != Aim::FreeMode) {
            r.reached = aim_ != Aim::Endless || eyes_.kills() >= endlessGoal_;
            r.outcome = aim_ == Aim::Endless ? "fell after " + std::to_string(eyes_.kills()) +
                                                   " down: level complete"
                                             : "level complete";
            break;
        }
        if (eyes_.lost()) {
            r.outcome = "level failed";
            break;
        }
        if (aim_ == Aim::FreeMode && pauseStep_ >= 2 && eyes_.scene() != game::scenes::gameplay &&
            eyes_.scene() >= 0) {
            // Leaving free play reports how many were taken down.
            std::string reported;
            for (const std::string& e :
                 kits::analytics::eventsSince(session_.app().engine().records()))
                if (e.rfind("CivilianKillCount_", 0) == 0)
                    reported = e;
            r.reached = kills_ > 0 && coins_ > 0 && !reported.empty();
            r.outcome = "left for the main menu with " + std::to_string(kills_) + " down and " +
                        std::to_string(coins_) + " coins picked up (" +
                        (reported.empty() ? "no kill count reported" : reported) + ")";
            break;
        }
        if (startTime_ >= 0 && eyes_.gameTime() - startTime_ > limitSeconds) {
            r.outcome =
                "no result after " + std::to_string(static_cast<int>(limitSeconds)) + " s of play";
            break;
        }
        if (frame_ > frameLimit) {
            r.outcome = "the level never started";
            break;
        }
        decide();
        if (trace_ && frame_ % 60 == 0)
            traceLine();
        if (!hands_.frame()) {
            r.outcome = "a frame was refused: " + hands_.lastRefusal();
            break;
        }
        ++frame_;
    }
    eyes_.look();
    countHits();
    r.gameSeconds = startTime_ >= 0 ? eyes_.gameTime() - startTime_ : 0.0;
    r.shots = hands_.taps("Fire");
    r.hits = hits_;
    r.health = aim_ == Aim::FreeMode ? healthAtLeave_ : eyes_.health();
    r.kills = aim_ == Aim::FreeMode ? kills_ : eyes_.kills();
    return r;
}

void Bot::traceLine() {
    const engine::Vec3 me = eyes_.me();
    *trace_ << "t=" << eyes_.gameTime()
            << (eyes_.driving()  ? " driving"
                : eyes_.onFoot() ? " on foot"
                                 : " -")
            << " at (" << me.x << ", " << me.y << ", " << me.z << ") speed " << eyes_.speed()
            << " hp " << eyes_.health() << " mag " << eyes_.magazine() << "/" << eyes_.spare()
            << " kills " << eyes_.kills() << " | " << doing_ << " | sees";
    for (const Thing& t : eyes_.things())
        *trace_ << " " << static_cast<int>(t.kind) << ":" << (t.object ? t.object->name() : "?")
                << "@(" << t.point.x << "," << t.point.z << ")" << (t.inView ? "v" : "") << " d"
                << t.distance;
    *trace_ << "\n";
}

void Bot::decide() {
    if (confirmDialogs())
        return;
    if (startTime_ < 0)
        return;
    if (aim_ == Aim::FreeMode && eyes_.gameTime() - startTime_ >= kFreeModeSeconds) {
        if (pauseStep_ == 0) {
            // What the HUD says as the player leaves.
            kills_ = eyes_.kills();
            coins_ = eyes_.coins();
            healthAtLeave_ = eyes_.health();
        }
        leaveFreeMode();
        return;
    }
    countHits();
    if (eyes_.driving())
        drive();
    else if (eyes_.onFoot())
        fight();
}

// A dialog's confirming button, pressed once it has been read.
bool Bot::confirmDialogs() {
    const ButtonSeen* shown = nullptr;
    for (const ButtonSeen& b : eyes_.buttons())
        if (confirms(b.label)) {
            shown = &b;
            break;
        }
    if (!shown) {
        buttonSeen_.clear();
        return false;
    }
    if (shown->path != buttonSeen_) {
        buttonSeen_ = shown->path;
        buttonSeenFrame_ = frame_;
    }
    if (frame_ - buttonSeenFrame_ < kReadFrames)
        return startTime_ < 0; // before play, nothing else is on
    if (startTime_ < 0) {
        const std::string objective = eyes_.text("/Dialogs/Objective/Body");
        if (aim_ == Aim::Win && objective.find("at least") != std::string::npos)
            aim_ = Aim::Endless;
        endlessGoal_ = aim_ == Aim::Endless ? objectiveCount(objective) : 0;
    }
    hands_.press(shown->path);
    buttonSeen_.clear();
    if (startTime_ < 0)
        startTime_ = eyes_.gameTime();
    return true;
}

bool Bot::leaveFreeMode() {
    hands_.holdButton("Fire", false);
    if (pauseStep_ == 0) {
        if (auto pause = eyes_.button("Pause"); pause && hands_.press(pause->path))
            pauseStep_ = 1;
        return true;
    }
    if (pauseStep_ == 1)
        if (auto menu = eyes_.button("Main menu"); menu && hands_.press(menu->path))
            pauseStep_ = 2;
    return true;
}

const Thing* Bot::nearest(ThingKind kind) const {
    const Thing* best = nullptr;
    for (const Thing& t : eyes_.things())
        if (t.kind == kind && (!best || t.distance < best->distance))
            best = &t;
    return best;
}

// ---- driving ------------------------------------------------------------------------------

void Bot::drive() {
    if (aim_ == Aim::FreeMode) {
        // Free play at the wheel: run the walkers down, then drive over the coins they drop.
        const Thing* prey = nearest(ThingKind::Coin);
        if (!prey)
            prey = nearest(ThingKind::Civilian);
        if (prey) {
            doing_ = "run down " + prey->object->name();
            steerAlong(prey->point, false, 0.f);
        } else {
            cruise();
        }
        return;
    }
    const Thing* bay = nearest(ThingKind::Bay);
    const Thing* goal = bay ? bay : nearest(ThingKind::Marker);
    if (!goal) {
        hands_.hold("Throttle", 0.f);
        return;
    }
    doing_ = "drive to " + goal->object->name() + " route " + std::to_string(route_.size());
    steerAlong(goal->point, bay != nullptr, 1.f);
}

// Nobody in sight: on to a junction not yet passed, looking, the streets round where the
// search began first.
void Bot::cruise() {
    const std::vector<engine::Vec3> stops = eyes_.junctions();
    if (stops.empty()) {
        hands_.hold("Throttle", 0.f);
        return;
    }
    visited_.resize(stops.size(), false);
    const engine::Vec3 me = eyes_.me();
    if (cruiseStop_ < stops.size() && flatDistance(me, stops[cruiseStop_]) < 10.f)
        visited_[cruiseStop_] = true;
    if (cruiseStop_ >= stops.size() || visited_[cruiseStop_]) {
        if (std::all_of(visited_.begin(), visited_.end(), [](bool v) { return v; }))
            std::fill(visited_.begin(), visited_.end(), false);
        if (!cruiseOrigin_)
            cruiseOrigin_ = me;
        // Rings outward from where the search began, the near side of each first.
        const auto cost = [&](std::size_t i) {
            return flatDistance(*cruiseOrigin_, stops[i]) + 0.3f * flatDistance(me, stops[i]);
        };
        std::size_t best = stops.size();
        for (std::size_t i = 0; i < stops.size(); ++i)
            if (!visited_[i] && flatDistance(me, stops[i]) >= 10.f &&
                (best == stops.size() || cost(i) < cost(best)))
                best = i;
        cruiseStop_ = best < stops.size() ? best : 0;
    }
    doing_ = "cruise to junction " + std::to_string(cruiseStop_);
    steerAlong(stops[cruiseStop_], false, 0.f);
}

void Bot::steerAlong(engine::Vec3 goal, bool stopThere, float stopRadius) {
    const engine::Vec3 me = eyes_.me();
    // A route onto a ramp is kept to its end: planned anew halfway, it would start over.
    const bool climbing =
        std::any_of(route_.begin(), route_.end(), [](const Waypoint& w) { return w.careful; });
    if ((frame_ - routeFrame_ > 30 && !climbing) || flatDistance(goal, routeGoal_) > 6.f ||
        route_.empty()) {
        route_ = eyes_.route(goal);
        routeGoal_ = goal;
        routeFrame_ = frame_;
    }
    while (route_.size() > 1 &&
           flatDistance(me, route_.front().at) < (route_.front().careful ? 2.5f : 6.f))
        route_.erase(route_.begin());
    const engine::Vec3 next = route_.empty() ? goal : route_.front().at;
    const bool careful = !route_.empty() && route_.front().careful;
    const float angle = signedAngle(eyes_.heading(), next - me);
    float steer = std::clamp(angle / 25.f, -1.f, 1.f);
    float throttle = std::abs(angle) > 60.f ? 0.45f : std::abs(angle) > 30.f ? 0.7f : 1.f;
    // Onto a ramp and over a deck with no rails: at a walker's pace.
    // (slow enough that the turning circle fits inside the reach of the point).
    if (careful) {
        const float wanted =
            std::abs(angle) > 35.f ? 2.5f : std::clamp(flatDistance(me, next) * 0.8f, 3.f, 7.f);
        throttle = std::clamp((wanted - eyes_.speed()) * 0.3f + wanted / 18.f, -0.5f, 1.f);
    }
    const float left = flatDistance(me, goal);
    if (stopThere && route_.size() <= 1) {
        const float wanted = left < stopRadius ? 0.f : std::clamp(left * 0.7f, 2.f, 18.f);
        throttle = std::clamp((wanted - eyes_.speed()) * 0.25f + wanted / 20.f, -1.f, 1.f);
        if (left < stopRadius && eyes_.speed() < 0.5f)
            throttle = 0.f;
    }
    // Against a wall: back off, turning the other way, and try again.
    if (reverseFrames_ > 0) {
        --reverseFrames_;
        hands_.hold("Steering", -steer);
        hands_.hold("Throttle", -1.f);
        return;
    }
    if (throttle > 0.3f && eyes_.speed() < 0.6f)
        ++stuckFrames_;
    else
        stuckFrames_ = 0;
    if (stuckFrames_ > 90) {
        stuckFrames_ = 0;
        reverseFrames_ = 70;
    }
    hands_.hold("Steering", steer);
    hands_.hold("Throttle", throttle);
}

// ---- on foot ------------------------------------------------------------------------------

// Whoever of them the crosshair is on: one may stand in front of the one aimed at.
bool Bot::crosshairOnWanted() const {
    for (const Thing& t : eyes_.things())
        if (wanted(t) && isPartOf(eyes_.underCrosshair(), t.object.get()))
            return true;
    return false;
}

bool Bot::wanted(const Thing& t) const {
    return t.kind == ThingKind::Enemy || t.kind == ThingKind::Helicopter;
}

const Thing* Bot::pickTarget() const {
    const Thing* best = nullptr;
    float bestScore = 0.f;
    for (const Thing& t : eyes_.things()) {
        if (!wanted(t))
            continue;
        if (t.object == target_ && t.clear)
            return &t; // stay on the one being aimed at
        // One in the open first, then the one nearest the crosshair and the player.
        const float score = std::abs(t.yawError) + std::abs(t.pitchError) + t.distance * 0.3f +
                            (t.clear ? 0.f : 1000.f);
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    return best;
}

void Bot::fight() {
    if (aim_ == Aim::Endless && endlessGoal_ > 0 && eyes_.kills() >= endlessGoal_) {
        // Enough are down: the gun goes quiet, and the player walks out to the nearest of
        // them so that the level ends when they get through.
        hands_.holdButton("Zoom", false);
        const Thing* enemy = nearest(ThingKind::Enemy);
        doing_ = "done: walk out";
        if (enemy && flatDistance(eyes_.me(), enemy->point) > 3.f)
            walkTowards(enemy->point, false);
        return;
    }
    if (eyes_.magazine() == 0) {
        if (eyes_.spare() > 0)
            hands_.tap("Reload");
        else if (frame_ % 30 == 0)
            hands_.tap("Select Next Weapon");
    }
    if (const Thing* t = pickTarget()) {
        scanFrames_ = 0;
        target_ = t->object;
        doing_ = "aim at " + t->object->name() + " yaw " + std::to_string(t->yawError) + " pitch " +
                 std::to_string(t->pitchError) + (t->clear ? " clear" : " hidden") + " under " +
                 (eyes_.underCrosshair() ? eyes_.underCrosshair()->name() : "-");
        // Aimed true and the crosshair still on something else (a body, a post): blocked too.
        const bool aimed = std::abs(t->yawError) < 1.f && std::abs(t->pitchError) < 1.f;
        const bool open = t->clear && !(aimed && !crosshairOnWanted());
        // Side steps first (round a van beside him); in a hold-out, whose attackers gather
        // behind fences and walls, the longer way round when they fail.
        if (!open && aim_ == Aim::Endless && hiddenFrames_ >= 300 && walkOut(*t))
            return;
        if (open || hiddenFrames_ < 1200) {
            aimAt(*t);
            flank(open, t->distance);
        } else {
            // Side steps did not clear the line: go round by the way a walker takes to it.
            walkTowards(t->point, true);
            if (++hiddenFrames_ > 1500)
                hiddenFrames_ = 0;
        }
        return;
    }
    target_ = {};
    hands_.holdButton("Zoom", false);
    if (aim_ == Aim::FreeMode) {
        // Bullets pass through the walkers: the car takes them down.
        if (auto drive = eyes_.button("Drive")) {
            hands_.press(drive->path);
            return;
        }
        if (const Thing* zone = nearest(ThingKind::CarZone)) {
            doing_ = "walk to the car";
            walkTowards(zone->point, true);
            return;
        }
        if (const Thing* coin = nearest(ThingKind::Coin)) {
            walkTowards(coin->point, true);
            return;
        }
    }
    if (const Thing* marker = nearest(ThingKind::Marker); marker && marker->distance > 35.f) {
        walkTowards(marker->point, true);
        return;
    }
    doing_ = "scan";
    scan();
}

// Hidden for a while: walk round the scenery to the nearest spot with a clear line to it
// (planned again every few seconds, as the target moves). False when there is none near.
bool Bot::walkOut(const Thing& t) {
    if (frame_ - vantageFrame_ > 120 || vantagePath_.empty()) {
        vantagePath_ = eyes_.vantage(t);
        vantageFrame_ = frame_;
        if (vantagePath_.empty())
            return false;
    }
    while (!vantagePath_.empty() && flatDistance(eyes_.me(), vantagePath_.front()) < 0.8f)
        vantagePath_.erase(vantagePath_.begin());
    // Caught on something, or long on the way: back to side steps for a while.
    walkStuck_ = eyes_.speed() < 0.3f ? walkStuck_ + 1 : 0;
    if (vantagePath_.empty() || walkStuck_ > 60 || hiddenFrames_ > 1500) {
        vantagePath_.clear();
        walkStuck_ = 0;
        hiddenFrames_ = 0;
        return false;
    }
    ++hiddenFrames_;
    doing_ = "walk out to see " + t.object->name();
    const engine::Vec3 next = vantagePath_.front();
    const float yaw = signedAngle(eyes_.heading(), next - eyes_.me());
    hands_.drag("Mouse X", dragFor(yaw, 0.5f, 5.f));
    hands_.hold("Joystick Move X", 0.f);
    hands_.hold("Joystick Move Y", std::abs(yaw) < 30.f ? 1.f : 0.f);
    hands_.holdButton("Sprint", std::abs(yaw) < 30.f);
    return true;
}

// Something stands between the gun and the target: step aside round it, the other way after
// a while (or at once against a wall), until the line is clear.
void Bot::flank(bool open, float distance) {
    if (open) {
        hiddenFrames_ = 0;
        return;
    }
    ++hiddenFrames_;
    if (hiddenFrames_ % 900 == 0 ||
        (hiddenFrames_ > 30 && eyes_.speed() < 0.3f && hiddenFrames_ % 30 == 0))
        side_ = -side_;
    hands_.hold("Joystick Move X", side_);
    hands_.hold("Joystick Move Y", distance > 12.f ? 0.4f : 0.f);
}

void Bot::aimAt(const Thing& t) {
    hands_.drag("Mouse X", dragFor(t.yawError, 0.7f, 6.f));
    hands_.drag("Mouse Y", dragFor(t.pitchError, 0.7f, 6.f));
    hands_.holdButton("Zoom", t.distance > 60.f);
    const bool onTarget = crosshairOnWanted();
    if (onTarget && eyes_.magazine() > 0 &&
        (!lastShot_ || frame_ - lastShot_->frame >= kShotSpacing)) {
        const int before = hands_.taps("Fire");
        hands_.tap("Fire");
        if (hands_.taps("Fire") > before)
            lastShot_ = Shot{t.object, t.hitPoints, frame_};
    }
}

// A shot hit when the target's health bar dropped (or it went down) in the frame it flew.
void Bot::countHits() {
    if (!lastShot_ || lastShot_->frame >= frame_ || lastShot_->hitPoints < 0.f)
        return;
    float now = 0.f;
    for (const Thing& t : eyes_.things())
        if (t.object == lastShot_->target && t.kind != ThingKind::Marker)
            now = t.hitPoints;
    const engine::GameObject* o = lastShot_->target.get();
    const bool gone = !o || !o->activeInHierarchy();
    bool seen = false;
    for (const Thing& t : eyes_.things())
        seen = seen || (t.object == lastShot_->target && t.kind != ThingKind::Marker);
    if (gone || !seen || now < lastShot_->hitPoints)
        ++hits_;
    lastShot_->hitPoints = -1.f; // counted
}

void Bot::walkTowards(engine::Vec3 point, bool run) {
    const engine::Vec3 me = eyes_.me();
    engine::Vec3 next = point;
    // Far off, or with a building in the way: by the streets.
    if (flatDistance(me, point) > 25.f || eyes_.blocked(point)) {
        if (frame_ - routeFrame_ > 30 || flatDistance(point, routeGoal_) > 6.f || route_.empty()) {
            route_ = eyes_.route(point);
            routeGoal_ = point;
            routeFrame_ = frame_;
        }
        while (route_.size() > 1 && flatDistance(me, route_.front().at) < 2.5f)
            route_.erase(route_.begin());
        if (!route_.empty())
            next = route_.front().at;
    }
    const float yaw = signedAngle(eyes_.heading(), next - me);
    hands_.drag("Mouse X", dragFor(yaw, 0.5f, 4.f));
    const float pitch = std::asin(std::clamp(eyes_.cameraForwardY(), -1.f, 1.f)) * kDegrees;
    hands_.drag("Mouse Y", dragFor(-pitch, 0.3f, 3.f));
    hands_.hold("Joystick Move Y", std::abs(yaw) < 40.f ? 1.f : 0.25f);
    hands_.holdButton("Sprint", run && std::abs(yaw) < 40.f);
}

void Bot::scan() {
    ++scanFrames_;
    hands_.holdButton("Sprint", false);
    hands_.drag("Mouse X", 2.f);
    const float pitch = std::asin(std::clamp(eyes_.cameraForwardY(), -1.f, 1.f)) * kDegrees;
    hands_.drag("Mouse Y", dragFor(-pitch, 0.3f, 3.f));
}

} // namespace app::autoplay

#pragma once
// The autoplay bot: plays the level on screen from its objective dialog to its result, as a
// person would, frame by frame: it looks (Eyes), decides, and touches (Hands). It confirms
// the dialogs and the tutorial's panels, drives the car or rides the bike along the roads to
// a bay, a getaway vehicle or a helicopter, and on foot turns the look until the crosshair is
// on a target and fires, reloading as the magazine runs dry. Nothing in it draws a random
// number: a level and a seed always play the same way.

#include "app/autoplay/Eyes.h"
#include "app/autoplay/Hands.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace app::autoplay {

// What the bot was asked to reach.
enum class Aim {
    Win,      // a mission level: its result panel says "Level complete!"
    FreeMode, // take civilians down and pick up their coins for a while, then leave by Pause
    Endless,  // take down at least the objective's number, then fall: the level ends as won
};

struct Report {
    bool reached = false;
    std::string outcome;    // what happened, for the printed line
    double gameSeconds = 0; // from the objective confirmed to the result
    int shots = 0;
    int hits = 0;
    float health = 0.f; // the on-foot character's hit points at the end
    int kills = 0;      // the HUD's count at the end
};

class Bot {
  public:
    Bot(scenario::Session& session, Aim aim);

    // Plays until the outcome is decided or `limitSeconds` of game time pass.
    Report play(double limitSeconds);
    // A line a second of what it sees and does (for mending a level it cannot win).
    void setTrace(std::ostream* trace) { trace_ = trace; }

  private:
    void decide();
    bool confirmDialogs();
    bool leaveFreeMode();
    void drive();
    void cruise();
    void fight();
    void aimAt(const Thing& target);
    void flank(bool open, float distance);
    bool walkOut(const Thing& target);
    bool crosshairOnWanted() const;
    void walkTowards(engine::Vec3 point, bool run);
    void scan();
    void countHits();
    const Thing* pickTarget() const;
    bool wanted(const Thing& t) const;
    const Thing* nearest(ThingKind kind) const;
    void steerAlong(engine::Vec3 goal, bool stopThere, float stopRadius);

    scenario::Session& session_;
    Aim aim_;
    Eyes eyes_;
    Hands hands_;
    int endlessGoal_ = 0; // kills the objective asks for in an endless level
    double startTime_ = -1;
    int frame_ = 0;
    int buttonSeenFrame_ = -1;
    std::string buttonSeen_;
    int pauseStep_ = 0;
    std::size_t cruiseStop_ = static_cast<std::size_t>(-1);
    std::vector<bool> visited_; // junctions passed while cruising
    std::optional<engine::Vec3> cruiseOrigin_;
    int kills_ = 0, coins_ = 0; // free play's counters when the player left
    float healthAtLeave_ = 0.f;
    // Driving.
    std::vector<Waypoint> route_;
    engine::Vec3 routeGoal_{0.f};
    int routeFrame_ = -1000;
    int stuckFrames_ = 0;
    int reverseFrames_ = 0;
    // Fighting.
    engine::Ref<engine::GameObject> target_;
    struct Shot {
        engine::Ref<engine::GameObject> target;
        float hitPoints = 0.f;
        int frame = 0;
    };
    std::optional<Shot> lastShot_;
    int hits_ = 0;
    int scanFrames_ = 0;
    int hiddenFrames_ = 0;
    std::vector<engine::Vec3> vantagePath_;
    int vantageFrame_ = -1000;
    int walkStuck_ = 0;
    float side_ = 1.f;
    std::ostream* trace_ = nullptr;
    std::string doing_;
    void traceLine();
};

// The number a level's objective text asks for ("at least ten attackers": 10), or 0.
int objectiveCount(const std::string& text);

} // namespace app::autoplay

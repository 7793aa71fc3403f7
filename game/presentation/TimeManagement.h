#pragma once
// The daily bonus's time keeper: it lives for the whole run (the first one is kept across
// scene loads, a copy arriving with a later scene removes its own object), measures once at
// its creation how long ago the last claim was, and once a second of game time rebuilds the
// countdown to the next reward and writes it into the main menu's countdown labels.
//
// Moments are instants of the injectable wall clock (UTC microseconds since 1970): the time
// between two of them is the time that passed, whatever the zone's offset did meanwhile. A
// stored moment that does not read (see LastClaimTime.h) counts as none, with one log line.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

class TimeManagement : public engine::Component {
  public:
    static constexpr std::int64_t kMicrosPerSecond = 1'000'000;
    static constexpr std::int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

    // The surviving instance of this run; a restart starts with none.
    static engine::Ref<TimeManagement>& instance();

    bool isNotFirstTime = false;          // a last-claim moment was found: the countdown runs
    std::string nextBonusTimer;           // the countdown text last built
    float timespent = 0.f;                // game time of the last refresh
    std::int64_t currentDate = 0;         // the moment of the last measurement
    std::int64_t bonusTimeDifference = 0; // from the last claim to currentDate, microseconds
    std::int64_t bonusTime = 0;           // still to wait for the next reward, microseconds

    void awake() override;
    void update() override;
    void GetTheTimeDifference();

    // Whole 24-hour periods of a span, truncated toward zero.
    static std::int64_t wholeDays(std::int64_t micros) { return micros / kMicrosPerDay; }
    // "HH:MM:SS" of a span's hours (within a day), minutes and seconds; a negative component
    // carries its minus sign before its two digits ("-01:-05:-09").
    static std::string countdownText(std::int64_t micros);
    // The stored last-claim moment, if one is stored and reads; `report` logs one that does not.
    static std::optional<std::int64_t> storedLastClaim(bool report);

    static void describe(engine::meta::TypeBuilder<TimeManagement>& t);
};

} // namespace game

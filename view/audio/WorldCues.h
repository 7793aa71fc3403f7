#pragma once
// The sounds a player expects that the game's records do not carry: the kits shoot, reload,
// walk, crash and fly without audio sources of their own. Read from the world after each
// frame (what changed since the last one), never written: the player's gun firing (its
// magazine went down), reloading (it went up), clicking empty (the trigger pressed on an
// empty magazine), the player's footsteps, the player or an enemy hit, a vehicle stopped
// dead (a crash), a helicopter's rotor while it flies and its explosion when it falls.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "game/GameFwd.h"
#include "kits/KitsFwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace view::audio {

struct Cue {
    std::string clip;
    engine::Vec3 at{0.f};
    bool spatial = false;                    // false: heard as the player's own
    engine::Ref<engine::GameObject> follows; // a loop sounds while it lives: the rotor
    bool stop = false;                       // ends the loop of `clip` that follows `follows`
};

class WorldCues {
  public:
    static constexpr float kStepMetres = 1.6f;    // between footsteps
    static constexpr float kCrashSpeedDrop = 7.f; // metres a second lost in one frame

    // This frame's one-shots, and the loops that began.
    std::vector<Cue> update(engine::Engine& run);
    // Forgets the world (a new run).
    void reset();

  private:
    void findThings(engine::Engine& run);
    void gun(std::vector<Cue>& out);
    void steps(std::vector<Cue>& out);
    void hits(std::vector<Cue>& out);
    void vehicles(std::vector<Cue>& out);
    void helicopters(std::vector<Cue>& out);
    const engine::GameObject* nearestGunman(engine::Vec3 target) const;

    struct Tracked {
        engine::Ref<engine::GameObject> object;
        float value = 0.f; // the speed, the hit points
        bool flag = false; // the helicopter down, the character dead
    };

    std::uint64_t lastSearch_ = 0;
    bool searched_ = false;
    const void* scene_ = nullptr; // the active scene at the last search
    engine::Ref<game::FootInputDriver> foot_;
    engine::Ref<kits::shooter::PlayerCharacter> player_;
    int slot_ = -1, ammo_ = 0, spare_ = 0;
    bool triggerWas_ = false;
    bool footLive_ = false;
    engine::Vec3 footAt_{0.f};
    float walked_ = 0.f;
    float playerHealth_ = 0.f;
    std::vector<Tracked> vehicles_, helicopters_, enemies_;
};

} // namespace view::audio

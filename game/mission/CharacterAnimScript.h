#pragma once
// A civilian walking its path. Hit by the player's car or bike, or shot (the shooter kit's
// hits reach it as a death sequence), it dies, vanishes 2.5 s later and walks back into
// sight 9 to 18 s of real time after that. Each death counts a casualty: outside the
// free-play chapter three of them (or one of an `instantFail` civilian) lose the level; in
// free play each one is the score and drops a coin.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "kits/KitsFwd.h"
#include "kits/shooter/Damageable.h"

#include <vector>

namespace game {

class CharacterAnimScript : public engine::Component, public kits::shooter::Damageable {
  public:
    bool instantFail = false;
    bool once = false; // a vehicle hit was taken
    engine::Ref<kits::path::PathMover> pathMover;
    engine::Ref<engine::audio::AudioSource> deathSound;
    engine::Prefab coinTemplate;
    bool deathOnce = false; // the death sequence runs

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void PlayDeathSequence();
    engine::Routine DestroyChar();

    // The shooter kit's hits.
    Reaction reaction() const override { return Reaction::DeathSequence; }
    void takeHit(float) override { PlayDeathSequence(); }
    bool isDead() const override { return deathOnce; }

    static void describe(engine::meta::TypeBuilder<CharacterAnimScript>& t);

  private:
    void playClip(const char* name) const;
    void applyLossRule() const;
};

} // namespace game

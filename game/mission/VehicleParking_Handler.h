#pragma once
// A parking bay: a trigger below the bay object. While the player's vehicle stays inside, the
// HUD fill (the level controller's parkingFiller) goes 0 -> 0.5 -> 1 over two physics steps;
// full, the bay counts one objective and marks the level "Parked". The last bay (`isFinal`)
// asks the controller for the outcome; any other freezes the vehicle, fades, takes the rider
// off a bike and moves the level on to its next stage at the bay. An `isAI` bay instead stops
// the first AI-driven car that enters it and switches itself off.
//
// A level's bays come one at a time: every bay after the first starts switched off and the bay
// before it names it (`nextBay`), so the player cannot park in a later bay first.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"

#include <vector>

namespace game {

class VehicleParking_Handler : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    bool carParking = false; // "Bike"-tagged colliders count too
    bool isFinal = false;
    bool isAI = false;
    ObjectRef nextSpawnPoint; // empty: the next stage starts where the vehicle was parked
    std::vector<ObjectRef> companionObjects;
    ObjectRef nextBay; // switched on once this bay is done; empty for the last one
    bool once = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    engine::Routine DelayedManager(engine::Ref<engine::Collider> col);

    static void describe(engine::meta::TypeBuilder<VehicleParking_Handler>& t);

  private:
    bool accepted(const engine::Collider& other) const;
    void stopAICar(engine::GameObject& carObject);
    // The player's vehicle's body frozen, the fade started; true for a bike (to get off).
    engine::GameObject* freezePlayerVehicle(engine::GameObject& from, bool& isBike);
    void moveSpawnPoint(const engine::GameObject& parked);
};

} // namespace game

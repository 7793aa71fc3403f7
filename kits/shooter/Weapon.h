#pragma once
// One gun of the player's weapon rack: whether the player owns it, its cartridges (magazine
// and spare), and the shot: a ray from the camera whose hit goes through applyHit (Damage.h).

#include "engine/EngineFwd.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <string>

namespace kits::shooter {

class Weapon : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<Weapon>& t);

    std::string displayName; // what the HUD calls it
    bool owned = false;
    int ammoInMagazine = 30;
    int spareAmmo = 90;
    int magazineSize = 30;
    float damage = 25.f;
    float range = 500.f;
    int hitMask = engine::physics::kAllLayers;
    // Where shots start and which way they go; the main camera when unset, else this object.
    engine::Ref<engine::GameObject> cameraObject;

    // One shot, if owned and loaded: the object hit takes `damage` through applyHit (an enemy,
    // the player, a civilian's death sequence or another damageable thing). Returns whether it
    // hit a living enemy character.
    bool Fire();
    // Tops the magazine up from the spare cartridges.
    void Reload();

  private:
    const engine::Transform& aim() const;
    // What a shot from `from` meets first: a solid, or a body that falls when shot.
    std::optional<engine::physics::RaycastHit> shotHit(const engine::Transform& from) const;
    engine::Ref<engine::GameObject> shooter() const;
};

} // namespace kits::shooter

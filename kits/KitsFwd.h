#pragma once
// The kits' types by name only, for a header that holds them by reference, pointer or handle:
// including this costs nothing, the type's own header is for the file that uses it.

namespace kits {

namespace minimap {
class MinimapMarker;
}
namespace path {
class PathMover;
}
namespace shooter {
class Damageable;
class EnemyAI;
class EnemyAttack;
class EnemyCharacter;
class HealthDisplay;
class NpcRegistry;
class PlayerCharacter;
class Weapon;
class WeaponManager;
} // namespace shooter
namespace touch {
class TouchJoystick;
}
namespace vehicles {
class VehicleController;
}

} // namespace kits

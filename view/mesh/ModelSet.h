#pragma once
// Every model drawn as instances, built once from the styles: the vehicles, the people by
// kind, the coin, the beacon and the held guns. Sizes default to the colliders the scene data
// gives each kind (the templates' and the bus's boxes), which a test holds them to; a kind of
// another size takes its own builder call.

#include "view/mesh/MeshBuilder.h"
#include "view/mesh/ModelStyles.h"
#include "view/mesh/PersonModel.h"

#include <array>

namespace view::mesh {

inline constexpr glm::vec3 kCarSize{2.f, 1.5f, 4.5f};       // templates/Car.json
inline constexpr glm::vec3 kVanSize{2.2f, 2.f, 5.f};        // templates/ChaseVehicle.json
inline constexpr glm::vec3 kBusSize{2.6f, 3.f, 10.f};       // the escorted bus
inline constexpr glm::vec3 kBikeSize{0.8f, 1.2f, 2.1f};     // templates/Bike.json
inline constexpr glm::vec3 kHelicopterSize{3.f, 3.f, 8.f};  // templates/Helicopter.json
inline constexpr glm::vec3 kCivilianSize{0.8f, 1.8f, 0.8f}; // templates/Civilians.json
inline constexpr float kCoinDiameter = 0.8f;                // inside the coin's 1 m trigger sphere

enum class PersonKind { Player, Enemy, Civilian, Zombie };
inline constexpr std::size_t kPersonKinds = 4;
inline constexpr std::size_t kWeaponKinds = 7;

struct ModelSet {
    VehicleModel car, van, bus, bike;
    HelicopterModel helicopter;
    std::array<PersonModel, kPersonKinds> people; // by PersonKind
    Mesh coin, beacon;
    std::array<Mesh, kWeaponKinds> weapons; // by WeaponKind

    const PersonModel& person(PersonKind k) const { return people[static_cast<std::size_t>(k)]; }
    const Mesh& weapon(WeaponKind k) const { return weapons[static_cast<std::size_t>(k)]; }
};

ModelSet buildModelSet(const ModelStyles& styles);

} // namespace view::mesh

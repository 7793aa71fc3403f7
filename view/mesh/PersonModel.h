#pragma once
// A person as six rigid parts, drawn instanced: each part's mesh is built round its own pivot
// (neck, waist, shoulders, hips) and a pose gives each part's transform into the model, which
// is centred on the person's collider box like every other model (feet at -size.y/2).
//
// The game keeps no skeleton: what moves a person is its speed (the path mover, the walk
// toward the player), whether it fights (the enemy's attack) and whether it is down (the
// "death" clip, the ragdoll, the dead flag). personAnimFor picks the animation from those;
// the phase of a gait is the distance walked over gaitLength, so feet do not slide.

#include "view/mesh/MeshBuilder.h"

#include <array>
#include <cstddef>

namespace view::mesh {

enum class PersonPart : std::size_t { Head, Torso, ArmLeft, ArmRight, LegLeft, LegRight };
inline constexpr std::size_t kPersonPartCount = 6;

enum class PersonAnim {
    Idle, // standing, breathing (phase: one breath)
    Walk, // phase: one stride of both legs, 0..1, wraps
    Run,  // the same, longer strides, arms pumping
    Aim,  // standing, both arms raised forward along +z (phase: sway)
    Fall, // phase 0 standing .. 1 lying on the back, held after 1
};

// The size of a person's collider in the scene data (the enemies' box).
inline constexpr glm::vec3 kPersonSize{0.6f, 1.8f, 0.6f};

struct PersonStyle {
    glm::vec4 skin{0.86f, 0.67f, 0.52f, 1.f};
    glm::vec4 shirt{0.25f, 0.35f, 0.60f, 1.f};
    glm::vec4 trousers{0.18f, 0.18f, 0.22f, 1.f};
    glm::vec4 shoes{0.10f, 0.08f, 0.07f, 1.f};
};

struct PersonModel {
    std::array<Mesh, kPersonPartCount> parts; // each round its pivot
    const Mesh& part(PersonPart p) const { return parts[static_cast<std::size_t>(p)]; }
};

struct PersonPose {
    std::array<glm::mat4, kPersonPartCount> parts; // part space to model space
    const glm::mat4& part(PersonPart p) const { return parts[static_cast<std::size_t>(p)]; }
};

PersonModel personMesh(glm::vec3 size = kPersonSize, const PersonStyle& style = {});

// Deterministic; continuous in `phase` (a loop's phase wraps at 1 without a jump).
PersonPose posePerson(PersonAnim anim, float phase, glm::vec3 size = kPersonSize);

// Where a held thing goes in `arm`'s hand (model space): its +z along the arm toward the
// fingers, its +y the arm's front; a weapon from weaponMesh drawn there points where the arm
// does (forward when aiming).
glm::mat4 handTransform(const PersonPose& pose, PersonPart arm, glm::vec3 size = kPersonSize);

// The parts posed into one mesh (for previews and tests; the renderer draws parts instanced).
Mesh posedMesh(const PersonModel& model, const PersonPose& pose);

// Metres walked per cycle of the gait (0 for the still animations).
float gaitLength(PersonAnim anim);
// How long the fall takes, in seconds of game time.
inline constexpr float kFallSeconds = 0.8f;
// Walking from 0.2 m/s, running from 3.5 m/s; aiming wins over standing, down over all.
PersonAnim personAnimFor(float speed, bool aiming, bool down);
// The phase to pose with: a gait's from the metres walked (so feet keep to the ground), a
// fall's from the seconds since it began, a still animation's from the seconds in it.
float animPhase(PersonAnim anim, float metresWalked, float seconds);

} // namespace view::mesh

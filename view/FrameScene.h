#pragma once
// One frame of the world as the renderer takes it: flat arrays, no pointers into the scene.
// Instances are grouped by the mesh they draw with, so a frame costs a draw call per mesh
// kind, not one per object. Built by SceneExtractor; read by the renderer and the tests.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace view {

// The meshes the world is drawn with. Each is built once, in a unit box (x, y, z in -0.5..0.5),
// and stretched by its instance's transform to the collider it stands for.
enum class MeshKind : std::uint8_t { Box, Person, Car, Van, Bus, Bike, Helicopter, Coin, Count };
inline constexpr std::size_t kMeshKinds = static_cast<std::size_t>(MeshKind::Count);

// How a box's faces are shaded (the instance's style parameter).
enum class Surface : std::uint8_t {
    Plain = 0,
    Facade = 1,  // rows of windows on the walls, a darker roof
    Asphalt = 2, // lane markings along the longer side
    Crossing = 3,
    Water = 4,
    Grass = 5,
    Paving = 6,
};

struct Instance {
    // Rows of the 3x4 matrix taking the mesh's unit box to the world.
    std::array<glm::vec4, 3> rows{};
    glm::vec4 colour{1.f};
    // Per mesh: a box's surface and size for its patterns; a person's walk phase, stride,
    // aim and fall; a vehicle's wheel turn and steer; a rotor's angle; a coin's spin.
    glm::vec4 params{0.f};

    glm::vec3 position() const { return {rows[0].w, rows[1].w, rows[2].w}; }
};

// A camera-facing quad: muzzle flashes, sparks, smoke, fire, explosions.
struct Particle {
    glm::vec3 position{0.f};
    float size = 1.f;
    glm::vec4 colour{1.f};
    bool additive = false;
};

// A line in the world drawn for one frame or so: the tracer of a shot.
struct Streak {
    glm::vec3 from{0.f}, to{0.f};
    glm::vec4 colour{1.f};
    float width = 0.05f;
};

struct CameraView {
    bool valid = false;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.f;

    glm::vec3 forward() const { return rotation * glm::vec3(0.f, 0.f, 1.f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.f, 1.f, 0.f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.f, 0.f, 0.f); }
};

// What the player feels: a hit confirmed, damage taken, the gun in hand.
struct Feedback {
    float hitMarker = 0.f; // 1 just after a shot hit, fading to 0
    float hurt = 0.f;      // 1 just after the player lost hit points, fading to 0
    bool weaponInHand = false;
    float recoil = 0.f;  // 1 at a shot, fading to 0
    bool zoomed = false; // the sights are up: the gun is not drawn
    bool crosshair = false;
    int weaponSlot = 0; // which gun: the index of its name in kWeaponNames
};

// The guns the player may hold, by their objects' names in the scene.
inline constexpr const char* kWeaponNames[] = {"Pistol", "Revolver", "Smg",   "Shotgun",
                                               "Rifle",  "Minigun",  "Sniper"};
inline constexpr std::size_t kWeaponKinds = std::size(kWeaponNames);

// The sun's way over the city (a selection screen's preview lights its model its own way).
inline constexpr glm::vec3 kSunDirection{-0.45f, -0.8f, -0.35f};

struct FrameScene {
    std::array<std::vector<Instance>, kMeshKinds> opaque;
    std::vector<Instance> marks;   // translucent boxes: trigger zones on the ground
    std::vector<Instance> beacons; // translucent columns over the objectives
    std::vector<Particle> particles;
    std::vector<Streak> streaks;
    std::vector<Instance> weapon; // the gun in hand, in front of the camera (gunShape)
    std::vector<Instance> land;   // the ground out to the horizon (a box; casts no shadow)
    // The buildings, modelled once with their facades and drawn as one (params.w: the index
    // of their material in kFacadeMaterials); as boxes where there are no models.
    std::vector<Instance> buildings;
    CameraView camera;
    Feedback feedback;
    glm::vec3 sunDirection{kSunDirection}; // the way the light travels
    float skyRotation = 0.f;               // degrees about the vertical
    float groundHeight = 0.f;
    bool hasGround = false;
    float time = 0.f; // seconds of view time, for what moves on its own (water, beacons)

    std::vector<Instance>& of(MeshKind kind) { return opaque[static_cast<std::size_t>(kind)]; }
    const std::vector<Instance>& of(MeshKind kind) const {
        return opaque[static_cast<std::size_t>(kind)];
    }
    std::size_t opaqueCount() const;
    void clear();
};

// An instance filling an oriented box: `axes` are its unit edges' directions, `half` its
// half extents along them.
Instance boxInstance(glm::vec3 centre, const glm::mat3& axes, glm::vec3 half, glm::vec4 colour,
                     glm::vec4 params = glm::vec4(0.f));

} // namespace view

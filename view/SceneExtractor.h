#pragma once
// Takes one frame of the world into a FrameScene: a single walk down the scene tree, skipping
// inactive branches, each component told apart by its type's description (worked out once per
// type, not by a cast per object). It only reads the world: what it remembers between frames
// (positions for the walk cycles, hit points and cartridges for the feedback, the effects
// under way) is its own, and its random numbers are its own hash, never the engine's draws.

#include "engine/EngineFwd.h"
#include "game/GameFwd.h"
#include "view/FrameScene.h"

#include "view/Shapes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace view {

class SceneExtractor {
  public:
    // `delta`: the seconds since the last frame (effects, walk cycles, fades).
    void extract(const engine::World& world, float delta, FrameScene& out);

    // What the last frame held (tests, benchmarks).
    std::size_t visitedObjects() const { return visited_; }

    // What a selection screen's preview shows for one item: `model` "car", "van", "bus",
    // "bike" or a weapon's name; empty, the screen's own kind. Alpha 0: the default paint.
    struct ShowroomLook {
        std::string model;
        glm::vec4 paint{0.f};
    };
    using ShowroomLooks = std::map<std::string, ShowroomLook, std::less<>>;
    // By the item model's path in its scene; an item not listed shows the screen's kind.
    void setShowroom(ShowroomLooks looks) { showroomLooks_ = std::move(looks); }
    // The same from content/models.json's "showroom"; an error text, or empty.
    std::string loadShowroom(const std::string& modelsPath);

  private:
    // What a component is to the view, as bits.
    static constexpr std::uint32_t RendererRole = 1u << 0;
    static constexpr std::uint32_t BoxRole = 1u << 1;
    static constexpr std::uint32_t SphereRole = 1u << 2;
    static constexpr std::uint32_t PlayerRole = 1u << 3;
    static constexpr std::uint32_t EnemyRole = 1u << 4;
    static constexpr std::uint32_t CivilianRole = 1u << 5;
    static constexpr std::uint32_t CoinRole = 1u << 6;
    static constexpr std::uint32_t CarRole = 1u << 7;
    static constexpr std::uint32_t BikeRole = 1u << 8;
    static constexpr std::uint32_t HelicopterRole = 1u << 9;
    static constexpr std::uint32_t VehicleZoneRole = 1u << 10;
    static constexpr std::uint32_t BayRole = 1u << 11;
    static constexpr std::uint32_t MarkerRole = 1u << 12;
    static constexpr std::uint32_t GroundRole = 1u << 13;
    static constexpr std::uint32_t WeaponRole = 1u << 14;
    static constexpr std::uint32_t CameraRole = 1u << 15;
    static constexpr std::uint32_t CarScreenRole = 1u << 16; // a selection screen's handler
    static constexpr std::uint32_t BikeScreenRole = 1u << 17;
    static constexpr std::uint32_t GunScreenRole = 1u << 18;
    static constexpr std::uint32_t ScreenRoles = CarScreenRole | BikeScreenRole | GunScreenRole;
    enum class Owner : std::uint8_t { None, Car, Bike };
    struct Found; // the components of one object, by role
    struct Tracked {
        glm::vec3 position{0.f};
        float phase = 0.f;
        float speed = 0.f;
        float value = 0.f; // hit points, cartridges: what is watched for a drop
        bool dead = false;
        std::uint32_t seenFrame = 0;
    };
    struct Effect {
        glm::vec3 position{0.f};
        float age = 0.f, life = 1.f;
        enum class Kind : std::uint8_t { Flash, Spark, Explosion, Smoke } kind = Kind::Spark;
        glm::vec3 velocity{0.f};
        float size = 0.3f;
    };

    std::uint32_t roleOf(const engine::Component& c);
    void visit(const engine::GameObject& o, Owner owner, bool hidden, FrameScene& out);
    void collider(const engine::GameObject& o, const Found& f, Owner owner, bool hidden,
                  FrameScene& out);
    struct BoxPose {
        glm::vec3 centre;
        glm::mat3 axes;
        glm::vec3 half;
    };
    void standIn(const engine::GameObject& o, const Found& f, Owner owner, bool hidden,
                 FrameScene& out);
    void vehicle(const engine::GameObject& o, const Found& f, Owner owner, const BoxPose& pose,
                 FrameScene& out);
    void flat(const engine::GameObject& o, const Found& f, FrameScene& out);
    void person(const engine::GameObject& o, const Found& f, const glm::vec3& centre,
                const glm::mat3& axes, const glm::vec3& half, FrameScene& out);
    Tracked& track(const engine::GameObject& o);
    void camera(FrameScene& out);
    void findCamera(const engine::GameObject& o);
    void shots(FrameScene& out);
    void effects(float delta, FrameScene& out);
    void findSelection(const engine::World& world);
    bool showroomItem(const engine::GameObject& o) const;
    void showroom(FrameScene& out);
    void spawn(Effect::Kind kind, glm::vec3 at, int count, float size, float life);
    float noise();

    // Roles by type description: a small open-addressed table of pointers.
    struct RoleSlot {
        const engine::meta::TypeInfo* type = nullptr;
        std::uint32_t roles = 0;
    };
    std::vector<RoleSlot> roles_ = std::vector<RoleSlot>(512);
    std::unordered_map<std::uint64_t, Tracked> tracked_;
    std::vector<Effect> effects_;
    std::uint32_t frame_ = 0;
    std::uint32_t noise_ = 0x9e3779b9u;
    std::size_t visited_ = 0;
    float time_ = 0.f;
    float delta_ = 0.f;
    // This frame's findings the feedback is worked out from.
    const engine::render::Camera* camera_ = nullptr;
    const engine::GameObject* cameraObject_ = nullptr;
    const engine::GameObject* heldWeapon_ = nullptr;
    const engine::GameObject* player_ = nullptr;
    float enemyHitPoints_ = 0.f, lastEnemyHitPoints_ = -1.f;
    float hitMarker_ = 0.f, hurt_ = 0.f, recoil_ = 0.f;
    float lastCartridges_ = -1.f;
    const engine::GameObject* lastWeapon_ = nullptr;
    float lastPlayerHitPoints_ = -1.f;
    // A selection screen on show: its handler (on a root object, as the screens have it).
    const game::SelectionHandler* selection_ = nullptr;
    std::uint32_t selectionRole_ = 0;
    ShowroomLooks showroomLooks_;
    std::array<Bounds, kWeaponKinds> gunBounds_{};
    bool gunBoundsMade_ = false;
};

// Where a ray first meets the opaque instances of a frame (boxes, vehicles, people), if within
// `range`: the tracer's end and the sparks' place.
bool rayHit(const FrameScene& scene, glm::vec3 from, glm::vec3 direction, float range,
            float& distance);

} // namespace view

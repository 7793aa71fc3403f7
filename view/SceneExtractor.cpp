/*
 * Turns the live game world into a FrameScene, the flat lists of instances, marks, particles and
 * camera values that get drawn. extract() runs one frame: it settles the camera and any selection
 * screen, then visit() walks the object trees, sums up each object's enabled components as role
 * bits and hands the object to collider(), standIn() or flat(). The later steps rest on what the
 * walk left in members and in the scene, so their order matters: camera(), then shots() and
 * showroom(), then effects() to age and emit the particles. Between frames it keeps motion per
 * object, the last ammunition and hit points, running effects and a cache of roles by type.
 */
#include "view/SceneExtractor.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerTrigger.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CarSelectionHandler.h"
#include "game/menus/GunSelectionHandler.h"
#include "game/mission/CharacterAnimScript.h"
#include "game/mission/CoinPicker.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/VehicleParking_Handler.h"
#include "kits/minimap/Minimap.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/Weapon.h"
#include "kits/vehicles/VehicleController.h"
#include "view/Materials.h"

#ifdef PURSUIT_VIEW_MESH
#include "view/mesh/ModelStyles.h"
#endif

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace view {

namespace {

constexpr float kMarkThickness = 0.08f;
constexpr float kLandReach = 3000.f; // metres each way
constexpr float kFlatThickness = 0.02f;
constexpr float kBeaconHeight = 60.f;
constexpr float kBeaconWidth = 1.6f;
constexpr float kHitMarkerFade = 3.f; // per second
constexpr float kHurtFade = 1.2f;
constexpr float kRecoilFade = 8.f;
constexpr float kTracerRange = 250.f;
constexpr float kZoomedFieldOfView = 40.f; // below it the sights are up

// A collider as an oriented box in world space: the columns of `axes` are its directions and
// `half` its half extents along them.
struct Pose {
    glm::vec3 centre;
    glm::mat3 axes;
    glm::vec3 half;
};

// A sphere becomes the unrotated cube around it, so that the callers deal with boxes alone: radius
// 2 gives half extents of 2 on each axis.
Pose poseOf(const engine::physics::Shape& shape) {
    if (shape.kind == engine::physics::Shape::Kind::Sphere)
        return {shape.sphere.center, glm::mat3(1.f), glm::vec3(shape.sphere.radius)};
    const engine::physics::Box& b = shape.box;
    return {b.center, glm::mat3(b.axes[0], b.axes[1], b.axes[2]), b.half};
}

// Slot in the upper 32 bits, generation in the lower. With the generation in the key, an object
// that takes over a slot under a new generation does not inherit the motion of the one before it.
// The generation has to fit in 32 bits, or it would run into the slot.
std::uint64_t keyOf(const engine::GameObject& o) {
    return (static_cast<std::uint64_t>(o.slotIndex()) << 32) | o.generation();
}

glm::vec4 shade(glm::vec3 rgb, float alpha = 1.f) {
    return {rgb, alpha};
}

// A colour of a small palette picked by name, so the parked cars and the passers-by differ.
glm::vec3 pick(std::string_view name, const glm::vec3* palette, std::size_t count) {
    // FNV-1a over the bytes of the name: the same name gets the same colour in every frame without
    // anything being stored, and objects that share a name share a colour. `count` must not be
    // zero.
    std::uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return palette[h % count];
}

constexpr glm::vec3 kCarPaints[] = {{0.75f, 0.75f, 0.78f}, {0.15f, 0.15f, 0.17f},
                                    {0.55f, 0.1f, 0.1f},   {0.2f, 0.3f, 0.55f},
                                    {0.85f, 0.85f, 0.8f},  {0.3f, 0.45f, 0.3f}};
constexpr glm::vec3 kClothes[] = {{0.25f, 0.35f, 0.6f}, {0.6f, 0.55f, 0.4f}, {0.35f, 0.5f, 0.35f},
                                  {0.55f, 0.3f, 0.45f}, {0.8f, 0.8f, 0.75f}, {0.4f, 0.4f, 0.42f}};
const glm::vec3 kPlayerClothes{0.15f, 0.55f, 0.7f};
const glm::vec3 kEnemyClothes{0.45f, 0.08f, 0.08f};
const glm::vec3 kPlayerPaint{0.1f, 0.45f, 0.85f};
const glm::vec3 kTargetPaint{0.75f, 0.12f, 0.1f};
const glm::vec3 kBusPaint{0.95f, 0.75f, 0.1f};
const glm::vec3 kHelicopterPaint{0.22f, 0.26f, 0.22f};
const glm::vec3 kWreck{0.12f, 0.11f, 0.1f};
const glm::vec4 kCarZone{0.2f, 0.45f, 1.f, 0.42f};
const glm::vec4 kBikeZone{0.2f, 0.9f, 0.35f, 0.42f};
const glm::vec4 kBay{1.f, 0.85f, 0.1f, 0.45f};
const glm::vec4 kOtherZone{0.65f, 0.35f, 0.95f, 0.35f};
const glm::vec4 kBeacon{1.f, 0.8f, 0.15f, 0.35f};
const glm::vec4 kCoin{1.f, 0.8f, 0.15f, 1.f};

} // namespace

// What visit() gathers about one object from its enabled components. `roles` is the union of their
// bits, and the pointers are typed by those bits. The collider is the first one found; for the
// other pointers a later component replaces an earlier one.
struct SceneExtractor::Found {
    std::uint32_t roles = 0;
    const engine::render::Renderer* renderer = nullptr;
    const engine::Collider* collider = nullptr;
    const engine::Component* character = nullptr;
    const engine::Component* trigger = nullptr;
    const engine::render::Camera* camera = nullptr;
    const kits::shooter::Weapon* weapon = nullptr;
    const game::HelicopterHealthScript* helicopter = nullptr;
    const kits::minimap::MinimapMarker* marker = nullptr;
    const kits::vehicles::VehicleController* vehicle = nullptr;
    const game::CoinPicker* coin = nullptr;
};

// The role bits of a component, cached by its type because the row of dynamic casts is too much to
// repeat for every component in every frame. The cache is an open-addressed table probed linearly;
// its size must be a power of two for `mask` to work. It relies on components with the same
// TypeInfo having the same class.
std::uint32_t SceneExtractor::roleOf(const engine::Component& c) {
    const engine::meta::TypeInfo* type = c.type();
    const std::size_t mask = roles_.size() - 1;
    // The low four bits of the address are dropped, as alignment leaves little variety in them and
    // neighbouring types would crowd the same slots.
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) & mask;
    for (std::size_t probe = 0; type && probe < roles_.size(); ++probe, at = (at + 1) & mask) {
        if (roles_[at].type == type)
            return roles_[at].roles;
        // Entries are not removed here, so an empty slot proves the type is not in the table, and
        // `at` is left on the place to store it.
        if (!roles_[at].type)
            break;
    }
    auto* p = const_cast<engine::Component*>(&c); // the casts below only look
    std::uint32_t r = 0;
    r |= dynamic_cast<engine::render::Renderer*>(p) ? RendererRole : 0;
    r |= dynamic_cast<engine::BoxCollider*>(p) ? BoxRole : 0;
    r |= dynamic_cast<engine::SphereCollider*>(p) ? SphereRole : 0;
    r |= dynamic_cast<kits::shooter::PlayerCharacter*>(p) ? PlayerRole : 0;
    r |= dynamic_cast<kits::shooter::EnemyCharacter*>(p) ? EnemyRole : 0;
    r |= dynamic_cast<game::CharacterAnimScript*>(p) ? CivilianRole : 0;
    r |= dynamic_cast<game::CoinPicker*>(p) ? CoinRole : 0;
    r |= dynamic_cast<kits::vehicles::CarController*>(p) ? CarRole : 0;
    r |= dynamic_cast<kits::vehicles::BikeController*>(p) ? BikeRole : 0;
    r |= dynamic_cast<game::HelicopterHealthScript*>(p) ? HelicopterRole : 0;
    r |= dynamic_cast<game::PlayerTrigger*>(p) ? VehicleZoneRole : 0;
    r |= dynamic_cast<game::VehicleParking_Handler*>(p) ? BayRole : 0;
    r |= dynamic_cast<kits::minimap::MinimapMarker*>(p) ? MarkerRole : 0;
    r |= dynamic_cast<engine::PhysicsGround*>(p) ? GroundRole : 0;
    r |= dynamic_cast<kits::shooter::Weapon*>(p) ? WeaponRole : 0;
    r |= dynamic_cast<engine::render::Camera*>(p) ? CameraRole : 0;
    r |= dynamic_cast<game::CarSelectionHandler*>(p) ? CarScreenRole : 0;
    r |= dynamic_cast<game::BikeSelectionHandler*>(p) ? BikeScreenRole : 0;
    r |= dynamic_cast<game::GunSelectionHandler*>(p) ? GunScreenRole : 0;
    // A component without a type is worked out anew each time. When the table is full the probe
    // has come round to a taken slot, so nothing is overwritten and the type simply stays
    // uncached.
    if (type && !roles_[at].type)
        roles_[at] = {type, r};
    return r;
}

// Updates the object's smoothed speed and its walking or rolling phase from how far it moved since
// the last frame. Call it once per object and frame: a second call would find seenFrame equal to
// frame_, take the object for one that came back, and set its speed to zero.
SceneExtractor::Tracked& SceneExtractor::track(const engine::GameObject& o) {
    Tracked& t = tracked_[keyOf(o)];
    const glm::vec3 p = o.transform().position();
    if (t.seenFrame + 1 != frame_) { // new, or back after a while: no jump in the cycle
        t.position = p;
        t.speed = 0.f;
    }
    // A paused frame has a delta of zero: the speed is kept and the division avoided.
    if (delta_ > 0.f) {
        const glm::vec3 step = p - t.position;
        // Horizontal movement only, so falling or climbing does not drive the legs or wheels. The
        // cap at 15 keeps a teleport from making them race.
        const float speed = glm::length(glm::vec2(step.x, step.z)) / delta_;
        // Eases toward the measured speed instead of jumping. With a delta of 0.02 s the share is
        // 0.16, so an object starting from rest that moves 0.1 m, which is 5 m/s, shows 0.8 after
        // the first frame.
        t.speed += (std::min(speed, 15.f) - t.speed) * std::min(1.f, delta_ * 8.f);
    }
    // The phase grows by 2.2 for each metre covered at the smoothed speed, which ties the stride
    // to the distance and not to the clock.
    t.phase += t.speed * delta_ * 2.2f;
    t.position = p;
    t.seenFrame = frame_;
    return t;
}

// A xorshift generator giving 0 to 1, both ends included. The state must start non-zero, since
// zero would stay zero for good. The low 24 bits are used because a float holds them exactly.
float SceneExtractor::noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_ & 0xffffffu) / static_cast<float>(0xffffffu);
}

void SceneExtractor::extract(const engine::World& world, float delta, FrameScene& out) {
    out.clear();
    ++frame_;
    // A long hitch counts as a quarter of a second and a negative delta as none, so that effects,
    // fades and spins do not leap ahead after a stall.
    delta_ = std::clamp(delta, 0.f, 0.25f);
    time_ += delta_;
    out.time = time_;
    visited_ = 0;
    cameraObject_ = nullptr;
    heldWeapon_ = nullptr;
    player_ = nullptr;
    // The walk adds up the hit points of the enemies and helicopters it meets; shots() then
    // compares the sum with that of the frame before, so it has to start from zero.
    enemyHitPoints_ = 0.f;
    out.hasGround = false;
    camera_ = engine::render::Camera::main();
    if (!camera_) // no camera is tagged: the last live one in scene order, as drawn last
        for (const engine::Scene* scene : world.loadedScenes())
            for (const auto& root : scene->roots())
                findCamera(*root);
    // Must be known before the walk: visit() uses it to hide the player's body and to tell which
    // weapon is in hand.
    if (camera_)
        cameraObject_ = &camera_->gameObject();
    // Also before the walk, since visit() asks showroomItem() whether a renderer belongs to the
    // screen's items.
    findSelection(world);
    for (const engine::Scene* scene : world.loadedScenes())
        for (const auto& root : scene->roots())
            visit(*root, Owner::None, false, out);
    out.skyRotation = engine::render::RenderSettings::current().skybox.getFloat("_Rotation");
    // Only after the walk is it known whether there is a ground and how high it lies. The slab's
    // top is 4 cm below that height (0.09 down, 0.05 half thickness), so surfaces lying at ground
    // level are not fought over in the depth buffer.
    if (out.hasGround) { // the land the city stands on, out to the horizon
        const MaterialLook land = materialLook("ground");
        out.land.push_back(boxInstance({0.f, out.groundHeight - 0.09f, 0.f}, glm::mat3(1.f),
                                       {kLandReach, 0.05f, kLandReach}, shade(land.colour),
                                       {static_cast<float>(land.surface), 0.f, 0.f, 0.f}));
    }
    // camera() comes first because shots() and showroom() place things by out.camera. shots() also
    // needs the finished instance lists to end its tracer on, and effects() comes last so that
    // what was spawned during this frame is drawn in it.
    camera(out);
    shots(out);
    showroom(out);
    effects(delta_, out);
    // Forget what has not been seen for a while (destroyed objects).
    if (frame_ % 120 == 0)
        std::erase_if(tracked_, [&](const auto& kv) { return kv.second.seenFrame + 60 < frame_; });
}

// Depth first, parents before children. An inactive or destroyed object takes its whole subtree
// with it. `owner` and `hidden` are passed down by value, so a change made at one object reaches
// its descendants but not its siblings.
void SceneExtractor::visit(const engine::GameObject& o, Owner owner, bool hidden, FrameScene& out) {
    if (!o.activeSelf() || o.destroyed())
        return;
    ++visited_;
    Found f;
    for (const auto& c : o.components()) {
        if (!c->enabled())
            continue;
        const std::uint32_t r = roleOf(*c);
        f.roles |= r;
        if (r & RendererRole)
            f.renderer = static_cast<const engine::render::Renderer*>(c.get());
        // The first enabled collider stands for the object's shape; further ones on the same
        // object are not drawn.
        if ((r & (BoxRole | SphereRole)) && !f.collider)
            f.collider = static_cast<const engine::Collider*>(c.get());
        if (r & (PlayerRole | EnemyRole | CivilianRole))
            f.character = c.get();
        if (r & (VehicleZoneRole | BayRole))
            f.trigger = c.get();
        if (r & CameraRole)
            f.camera = static_cast<const engine::render::Camera*>(c.get());
        if (r & WeaponRole)
            f.weapon = static_cast<const kits::shooter::Weapon*>(c.get());
        if (r & HelicopterRole)
            f.helicopter = static_cast<const game::HelicopterHealthScript*>(c.get());
        if (r & MarkerRole)
            f.marker = static_cast<const kits::minimap::MinimapMarker*>(c.get());
        if (r & CoinRole)
            f.coin = static_cast<const game::CoinPicker*>(c.get());
        if (r & (CarRole | BikeRole))
            f.vehicle = static_cast<const kits::vehicles::VehicleController*>(c.get());
        // The ground draws nothing itself. It gives the height for the land slab and for the zone
        // marks of objects visited after it.
        if (r & GroundRole) {
            out.hasGround = true;
            out.groundHeight = static_cast<const engine::PhysicsGround*>(c.get())->height();
        }
    }
    if (f.roles & PlayerRole)
        player_ = &o;
    // The player's own body is not drawn around the camera it carries.
    if ((f.roles & PlayerRole) && cameraObject_ && cameraObject_->isChildOf(o))
        hidden = true;
    // The first weapon found beneath the camera's object counts as the one in hand; weapons
    // elsewhere, such as those of enemies, are passed over.
    if (f.weapon && !heldWeapon_ && cameraObject_ && o.isChildOf(*cameraObject_))
        heldWeapon_ = &o;
    // Set before the object is drawn, so it holds for the vehicle itself as well as for all below
    // it, until a nested vehicle replaces it.
    if (f.roles & CarRole)
        owner = Owner::Car;
    else if (f.roles & BikeRole)
        owner = Owner::Bike;
    // A light column over a vehicle or helicopter that is marked on the minimap. Its middle is 33
    // m above the object's position, so it spans from 3 m to 63 m up and leaves the target itself
    // in view.
    if (f.marker && !f.marker->hidden() && !f.marker->removed() && (f.vehicle || f.helicopter)) {
        const glm::vec3 p = o.transform().position();
        out.beacons.push_back(
            boxInstance(p + glm::vec3(0.f, kBeaconHeight * 0.5f + 3.f, 0.f), glm::mat3(1.f),
                        {kBeaconWidth * 0.5f, kBeaconHeight * 0.5f, kBeaconWidth * 0.5f}, kBeacon,
                        {0.f, 0.f, 0.f, kBeaconHeight}));
    }
    // One way of drawing per object, the most exact first: its collider's shape, then a body of
    // standard size, then a flat surface. `hidden` is not passed to flat(), so surfaces below a
    // hidden object still show. The children are visited whichever way was taken.
    if (f.collider)
        collider(o, f, owner, hidden, out);
    else if (f.character || f.vehicle)
        standIn(o, f, owner, hidden, out);
    else if (f.renderer && !showroomItem(o))
        flat(o, f, out);
    for (const auto& child : o.children())
        visit(*child, owner, hidden, out);
}

// A renderer with no collider: a surface lying on the ground (a street, a lawn, the water),
// its size the object's scale.
void SceneExtractor::flat(const engine::GameObject& o, const Found& f, FrameScene& out) {
    const MaterialLook look = materialLook(f.renderer->material);
    const engine::Transform& t = o.transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::mat3 axes = glm::mat3_cast(t.rotation());
    // A mirrored object has a negative scale, hence the absolute values. The vertical scale is
    // ignored: each such surface is 2 cm thick.
    const glm::vec3 half{std::fabs(scale.x) * 0.5f, kFlatThickness * 0.5f,
                         std::fabs(scale.z) * 0.5f};
    // The material's layer lifts the surface a little, so that overlapping ones, a street on a
    // lawn for instance, keep a fixed order and do not flicker.
    const glm::vec3 centre = t.position() + glm::vec3(0.f, look.layer, 0.f);
    // The params carry the surface type and the full size, so a scale of 10 by 4 arrives as 10 and
    // 4.
    out.of(MeshKind::Box)
        .push_back(
            boxInstance(centre, axes, half, shade(look.colour),
                        {static_cast<float>(look.surface), half.x * 2.f, half.z * 2.f, 0.f}));
}

// A character or a vehicle without a collider of its own: drawn at its place, the size of its
// kind (a person 1.8 m tall, a car 4.5 m long).
void SceneExtractor::standIn(const engine::GameObject& o, const Found& f, Owner owner, bool hidden,
                             FrameScene& out) {
    if (hidden)
        return;
    const engine::Transform& t = o.transform();
    const glm::mat3 axes = glm::mat3_cast(t.rotation());
    if (f.character) {
        const glm::vec3 half{0.3f, 0.9f, 0.3f};
        // The object's position is taken as the feet, so the middle of the body is 0.9 m up along
        // its own up axis.
        person(o, f, t.position() + axes[1] * half.y, axes, half, out);
        return;
    }
    for (const auto& child : o.children()) // a helicopter's body is its model's collider
        for (const auto& c : child->components())
            if (roleOf(*c) & (BoxRole | SphereRole))
                return;
    // The full sizes are 0.8 x 1.2 x 2.1 m for a bike and 2 x 1.5 x 4.5 m for the rest. As with
    // people, the position is the underside and the centre is raised by half the height.
    const glm::vec3 half =
        owner == Owner::Bike ? glm::vec3(0.4f, 0.6f, 1.05f) : glm::vec3(1.f, 0.75f, 2.25f);
    Found asBody = f;
    asBody.collider = nullptr;
    vehicle(o, asBody, owner, {t.position() + axes[1] * half.y, axes, half}, out);
}

void SceneExtractor::collider(const engine::GameObject& o, const Found& f, Owner owner, bool hidden,
                              FrameScene& out) {
    const engine::Collider& c = *f.collider;
    if (!c.isActiveAndEnabled())
        return;
    const Pose pose = poseOf(c.worldShape());
    if (c.isTrigger) {
        if (f.roles & (CivilianRole | CoinRole)) { // their trigger is the thing itself
            if (f.coin && !f.coin->once) {
                // Three radians a second about the vertical. The offset by the x position keeps
                // coins in a row from turning in step.
                const glm::mat3 spin = glm::mat3_cast(
                    glm::angleAxis(time_ * 3.f + pose.centre.x, glm::vec3(0.f, 1.f, 0.f)));
                out.of(MeshKind::Coin)
                    .push_back(boxInstance(pose.centre, spin, {0.35f, 0.35f, 0.06f}, kCoin));
            }
            if (f.character)
                person(o, f, pose.centre, pose.axes, pose.half, out);
            return;
        }
        glm::vec4 colour = kOtherZone;
        if (f.roles & VehicleZoneRole)
            colour = static_cast<const game::PlayerTrigger*>(f.trigger)->playerType ==
                             game::PlayerType::Bike
                         ? kBikeZone
                         : kCarZone;
        else if (f.roles & BayRole)
            colour = kBay;
        // A mark on the ground under the zone, a little wider than a line.
        const float bottom = pose.centre.y - std::fabs(pose.half.y);
        // A zone's box often reaches below the ground, so the mark takes the higher of the two.
        // With a centre at 1, a half height of 2 and the ground at 0, the bottom is -1 and the
        // floor 0; the mark then fills 0.06 to 0.14.
        const float floor = out.hasGround ? std::max(bottom, out.groundHeight) : bottom;
        // The zone's own sideways and forward axes are kept, so the mark follows its heading,
        // while its thickness always points straight up.
        glm::mat3 flatAxes = pose.axes;
        flatAxes[1] = {0.f, 1.f, 0.f};
        const glm::vec3 at{pose.centre.x, floor + kMarkThickness * 0.5f + 0.06f, pose.centre.z};
        out.marks.push_back(
            boxInstance(at, flatAxes, {pose.half.x, kMarkThickness * 0.5f, pose.half.z}, colour));
        // A parking bay also gets a light column, standing on its mark.
        if (f.roles & BayRole)
            out.beacons.push_back(
                boxInstance(at + glm::vec3(0.f, kBeaconHeight * 0.5f, 0.f), glm::mat3(1.f),
                            {kBeaconWidth * 0.5f, kBeaconHeight * 0.5f, kBeaconWidth * 0.5f},
                            kBeacon, {0.f, 0.f, 0.f, kBeaconHeight}));
        return;
    }
    // Tested only after the triggers, so a zone under a hidden object keeps its mark.
    if (hidden)
        return;
    if (f.character) {
        person(o, f, pose.centre, pose.axes, pose.half, out);
        return;
    }
    if (f.helicopter) {
        const bool dead = f.helicopter->isDead();
        Tracked& t = track(o);
        // Compared with the state kept from an earlier frame, so the blast goes off once, on the
        // change from alive to dead.
        if (dead && !t.dead) {
            spawn(Effect::Kind::Explosion, pose.centre, 36, 3.f, 1.4f);
            spawn(Effect::Kind::Smoke, pose.centre, 12, 3.f, 3.f);
            spawn(Effect::Kind::Spark, pose.centre, 30, 0.4f, 1.2f);
        }
        t.dead = dead;
        // The chance scales with the frame time, giving about 14 puffs a second at any usual frame
        // rate: at 60 frames a second each frame has a chance of roughly 0.23.
        if (dead && noise() < delta_ * 14.f)
            spawn(Effect::Kind::Smoke, pose.centre + glm::vec3(0.f, pose.half.y, 0.f), 1, 1.6f,
                  3.f);
        // Clamped at zero, so damage beyond the last hit point does not pull down the sum that
        // shots() compares.
        enemyHitPoints_ += std::max(0.f, f.helicopter->helicopterHealth);
        t.value = f.helicopter->helicopterHealth;
        // params.x is the rotor's angle. A wreck gets exactly 0, and effects() takes that 0 as its
        // sign to set the fire, so the two have to be changed together.
        out.of(MeshKind::Helicopter)
            .push_back(boxInstance(pose.centre, pose.axes, pose.half,
                                   shade(dead ? kWreck : kHelicopterPaint),
                                   {dead ? 0.f : time_ * 25.f, 0.f, 0.f, 0.f}));
        return;
    }
    if (owner != Owner::None && f.roles & (CarRole | BikeRole)) {
        vehicle(o, f, owner, {pose.centre, pose.axes, pose.half}, out);
        return;
    }
    const MaterialLook look =
        f.renderer ? materialLook(f.renderer->material) : materialLook(std::string_view{});
#ifdef PURSUIT_VIEW_MESH
    // Buildings go into a list of their own, which the renderer joins into one model and makes
    // again when they change. A box attached to a rigid body can move, so it stays an ordinary
    // instance even with a facade material. params.w holds the number of the facade.
    if (look.facade >= 0 && !c.attachedRigidbody()) {
        out.buildings.push_back(boxInstance(pose.centre, pose.axes, pose.half, shade(look.colour),
                                            {0.f, 0.f, 0.f, static_cast<float>(look.facade)}));
        return;
    }
#endif
    // The full sizes follow the surface type in the order width, length, height, which is not the
    // order of the axes.
    out.of(MeshKind::Box)
        .push_back(boxInstance(pose.centre, pose.axes, pose.half, shade(look.colour),
                               {static_cast<float>(look.surface), pose.half.x * 2.f,
                                pose.half.z * 2.f, pose.half.y * 2.f}));
}

// Draws a vehicle in the pose given, whether that came from its collider or from standIn(). The
// body's length picks the model, and its params carry the wheel angle and the steering.
void SceneExtractor::vehicle(const engine::GameObject& o, const Found& f, Owner owner,
                             const BoxPose& pose, FrameScene& out) {
    Tracked& t = track(o);
    // The phase grows by 2.2 a metre, so the wheels turn by about 3.1 for each metre. track() caps
    // the speed at 15, and beyond that they turn no faster.
    const float wheel = t.phase * 1.4f;
    const float steer = f.vehicle ? std::clamp(f.vehicle->steer, -1.f, 1.f) : 0.f;
    glm::vec3 paint = pick(o.name(), kCarPaints, std::size(kCarPaints));
    const game::LevelManager* level = game::LevelManager::Instance();
    // The vehicle the level has the player use now: the first in its list of cars, or the current
    // bike. There may be no level manager, and then none counts as driven.
    const bool driven =
        level && ((level->playerType == game::PlayerType::Car && !level->cars.empty() &&
                   level->cars.front().get() == &o) ||
                  (level->playerType == game::PlayerType::Bike && level->CurrentBike.get() == &o));
    // The first match wins: the player's own, then a marked target, then the bus by its length.
    // Otherwise the colour picked by name stays.
    if (driven || o.compareTag("Player") || o.compareTag("Bike"))
        paint = kPlayerPaint;
    else if (f.marker && !f.marker->hidden())
        paint = kTargetPaint;
    else if (pose.half.z > 3.5f)
        paint = kBusPaint;
    // By the body's length: a car, the chase van, the bus.
    const MeshKind kind = owner == Owner::Bike ? MeshKind::Bike
                          : pose.half.z > 3.5f ? MeshKind::Bus
                          : pose.half.z > 2.4f ? MeshKind::Van
                                               : MeshKind::Car;
    // The half length decides: 2.25, as standIn() gives a car, stays a car, 2.5 makes a van and
    // 3.6 a bus. A bike is a bike at any length.
    out.of(kind).push_back(
        boxInstance(pose.centre, pose.axes, pose.half, shade(paint), {wheel, steer, 0.f, 0.f}));
    if (driven && kind == MeshKind::Bike) { // the rider, astride, hands on the bars
        const glm::vec3 seat =
            pose.centre + pose.axes[1] * (pose.half.y * 0.9f) - pose.axes[2] * (pose.half.z * 0.1f);
        // A stride of -1 cannot come from person(), which clamps it to 0..1, so it sets the seated
        // rider apart from someone on foot.
        out.of(MeshKind::Person)
            .push_back(boxInstance(seat, pose.axes, {0.3f, 0.8f, 0.3f}, shade(kPlayerClothes),
                                   {0.f, -1.f, 0.7f, 0.f}));
    }
}

// Draws a person with the walk phase, stride, aim and fall in the params. `f.character` is cast by
// the role bits, which needs an object to carry no more than one kind of character component; with
// two, the pointer could belong to the other kind.
void SceneExtractor::person(const engine::GameObject& o, const Found& f, const glm::vec3& centre,
                            const glm::mat3& axes, const glm::vec3& half, FrameScene& out) {
    Tracked& t = track(o);
    bool dead = false;
    glm::vec3 clothes = pick(o.name(), kClothes, std::size(kClothes));
    float aim = 0.f;
    if (f.roles & EnemyRole) {
        const auto* e = static_cast<const kits::shooter::EnemyCharacter*>(f.character);
        dead = e->dead;
        clothes = kEnemyClothes;
        aim = dead ? 0.f : 1.f;
        enemyHitPoints_ += std::max(0.f, e->hitPoints);
    } else if (f.roles & PlayerRole) {
        const auto* p = static_cast<const kits::shooter::PlayerCharacter*>(f.character);
        dead = p->dead;
        clothes = kPlayerClothes;
        aim = 1.f;
    } else if (f.roles & CivilianRole) {
        const auto* c = static_cast<const game::CharacterAnimScript*>(f.character);
        dead = c->isDead();
        if (c->instantFail)
            clothes = {0.95f, 0.95f, 0.95f}; // a hostage: white, not to be shot
    }
    // A fallen body lies along its facing, on the ground under it.
    if (dead) {
        // The fall runs from 0 to 1 in 0.4 s and then holds. It is put back to 0 at once when the
        // person is alive again, so a revived one stands up without a transition.
        t.value = std::min(1.f, t.value + delta_ * 2.5f);
    } else {
        t.value = 0.f;
    }
    // Full stride at 6 m/s. Running lowers the aim: at 3 m/s the stride is 0.5 and an aim of 1
    // becomes 0.7, at full stride 0.4.
    const float stride = std::clamp(t.speed / 6.f, 0.f, 1.f);
    out.of(MeshKind::Person)
        .push_back(boxInstance(centre, axes, half, shade(clothes),
                               {t.phase, stride, aim * (1.f - stride * 0.6f), t.value}));
}

// The search goes on after a match, so each later camera replaces the one before it.
void SceneExtractor::findCamera(const engine::GameObject& o) {
    if (!o.activeSelf() || o.destroyed())
        return;
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && (roleOf(*c) & CameraRole))
            camera_ = static_cast<const engine::render::Camera*>(c.get());
    for (const auto& child : o.children())
        findCamera(*child);
}

void SceneExtractor::camera(FrameScene& out) {
    const engine::render::Camera* cam = camera_;
    // Without a camera `valid` is not set, and shots() and showroom() then skip whatever they
    // would place by it.
    if (!cam)
        return;
    const engine::Transform& t = cam->transform();
    out.camera.valid = true;
    out.camera.position = t.position();
    out.camera.rotation = t.rotation();
    out.camera.fieldOfView = cam->fieldOfView();
    out.camera.nearPlane = cam->nearClipPlane;
    // The far plane is kept at least 1 m beyond the near one, as an empty or reversed depth range
    // would spoil the projection. A near plane of 0.3 with a far one of 0.1 gives 1.3.
    out.camera.farPlane = std::max(cam->farClipPlane, cam->nearClipPlane + 1.f);
}

// Infers shots, hits and injuries by comparing this frame's numbers with the last one's, with no
// events from the game. It then draws the tracer, fades the feedback and places the gun in hand.
void SceneExtractor::shots(FrameScene& out) {
    const auto* weapon = heldWeapon_ ? heldWeapon_->getComponent<kits::shooter::Weapon>() : nullptr;
    const float cartridges = weapon ? static_cast<float>(weapon->ammoInMagazine) : -1.f;
    // Fewer cartridges in the same weapon mean a shot. A change of weapon or a reload does not
    // count, and several rounds gone within one frame show as one shot.
    const bool fired = weapon && heldWeapon_ == lastWeapon_ && cartridges < lastCartridges_;
    lastWeapon_ = heldWeapon_;
    lastCartridges_ = cartridges;
    // Enemy hit points went down in a frame with a shot of ours: a hit.
    if (fired && lastEnemyHitPoints_ >= 0.f && enemyHitPoints_ < lastEnemyHitPoints_ - 1e-3f)
        hitMarker_ = 1.f;
    lastEnemyHitPoints_ = enemyHitPoints_;
    if (player_) {
        const auto* p = player_->getComponent<kits::shooter::PlayerCharacter>();
        // A last value below zero means there is nothing to compare with. The small margin keeps
        // rounding from passing for an injury.
        if (p && lastPlayerHitPoints_ >= 0.f && p->hitPoints < lastPlayerHitPoints_ - 1e-3f)
            hurt_ = 1.f;
        lastPlayerHitPoints_ = p ? p->hitPoints : -1.f;
    }
    if (fired && out.camera.valid) {
        recoil_ = 1.f;
        const CameraView& c = out.camera;
        // Just past the barrel's end of the gun in hand (as placed below).
        const glm::vec3 muzzle =
            c.position + c.forward() * 0.7f + c.right() * 0.17f - c.up() * 0.14f;
        float distance = kTracerRange;
        // The ray starts at the eye and not at the muzzle, so the tracer ends on what lies in the
        // middle of the view. On a miss the distance comes back as the full range, and the streak
        // ends 250 m out.
        const bool hit = rayHit(out, c.position, c.forward(), kTracerRange, distance);
        const glm::vec3 end = c.position + c.forward() * distance;
        spawn(Effect::Kind::Flash, muzzle, 1, 0.14f, 0.06f);
        out.streaks.push_back({muzzle, end, {1.f, 0.9f, 0.5f, 0.9f}, 0.035f});
        if (hit)
            spawn(Effect::Kind::Spark, end - c.forward() * 0.1f, 8, 0.12f, 0.35f);
    }
    // The fade follows the triggers, so even a fresh value has lost one frame's worth when it is
    // drawn: at 60 frames a second a new recoil of 1 shows as about 0.87.
    const float fade = delta_;
    hitMarker_ = std::max(0.f, hitMarker_ - fade * kHitMarkerFade);
    hurt_ = std::max(0.f, hurt_ - fade * kHurtFade);
    recoil_ = std::max(0.f, recoil_ - fade * kRecoilFade);
    out.feedback.hitMarker = hitMarker_;
    out.feedback.hurt = hurt_;
    out.feedback.recoil = recoil_;
    out.feedback.weaponInHand = weapon != nullptr;
    out.feedback.zoomed = out.camera.valid && out.camera.fieldOfView < kZoomedFieldOfView;
    out.feedback.crosshair = weapon != nullptr;
    if (weapon && out.camera.valid && !out.feedback.zoomed) {
        // Held low on the right, kicked back and up by a shot.
        const CameraView& c = out.camera;
        // Squared, so the gun snaps back quickly and settles gently: half the recoil left is only
        // a quarter of the kick.
        const float kick = recoil_ * recoil_;
        const glm::quat pitch = glm::angleAxis(-0.25f * kick, glm::vec3(1.f, 0.f, 0.f));
        const glm::mat3 axes = glm::mat3_cast(c.rotation * pitch);
        // The hand, where the gun's grip is: low on the right, an arm's length out.
        const glm::vec3 at = c.position + c.right() * 0.17f - c.up() * (0.21f - 0.03f * kick) +
                             c.forward() * (0.4f - 0.06f * kick);
        // Half extents of 0.5 make a box of size one, so the gun's model keeps its own
        // measurements.
        out.weapon.push_back(boxInstance(at, axes, glm::vec3(0.5f), glm::vec4(1.f)));
        // Slot 0 stands in when the weapon's name is not among the known ones.
        out.feedback.weaponSlot = 0;
        for (std::size_t k = 0; k < kWeaponKinds; ++k)
            if (heldWeapon_->name() == kWeaponNames[k])
                out.feedback.weaponSlot = static_cast<int>(k);
    }
}

namespace {

// The preview is fitted to the view at its widest (the car and bike screens narrow it while
// dragging): the model's longest side and its height each within a share of the view's height
// at the item, so a pistol and a bus both fill it.
constexpr float kShowroomFieldOfView = 60.f;
// Shares of the view's height at the item's distance; showroom() takes whichever of the two gives
// the smaller model.
constexpr float kShowroomLength = 0.62f;
constexpr float kShowroomHeight = 0.26f;
constexpr float kShowroomBelowSight = 0.01f; // the model's middle, under the line of sight
constexpr float kShowroomGunShare = 0.85f;   // a gun a little smaller, over its pedestal
constexpr float kShowroomGunGap = 0.04f;     // how far it floats over it
constexpr float kShowroomFloorReach = 60.f;
constexpr float kVehicleYaw = 145.f; // degrees: the front three-quarters toward the camera
constexpr float kWeaponYaw = 110.f;  // the side of the gun, its muzzle to the right
const glm::vec3 kPlinth{0.34f, 0.35f, 0.4f};
const glm::vec3 kPlinthTop{0.62f, 0.63f, 0.66f};
const glm::vec3 kShowroomFloor{0.3f, 0.31f, 0.34f};

} // namespace

// Reads which model and paint each showroom item gets, by the item's path. The table is filled
// aside and moved in at the end, so a failed load returns its error and leaves the earlier looks
// in place. Built without the mesh code it does nothing and reports no error.
std::string SceneExtractor::loadShowroom(const std::string& modelsPath) {
#ifdef PURSUIT_VIEW_MESH
    std::string error;
    const std::optional<mesh::ModelStyles> styles = mesh::loadModelStyles(modelsPath, error);
    if (!styles)
        return error;
    ShowroomLooks looks;
    for (const auto& [path, item] : styles->showroom)
        looks[path] = {item.model, item.paint};
    showroomLooks_ = std::move(looks);
#else
    (void)modelsPath;
#endif
    return {};
}

// Looks for an open selection screen on the root objects only, not below them. If several are
// enabled the last one wins, and selectionRole_ tells showroom() which kind of handler the pointer
// leads to.
void SceneExtractor::findSelection(const engine::World& world) {
    selection_ = nullptr;
    selectionRole_ = 0;
    for (const engine::Scene* scene : world.loadedScenes())
        for (const auto& root : scene->roots()) {
            if (!root->activeSelf() || root->destroyed())
                continue;
            for (const auto& c : root->components())
                if (const std::uint32_t r = roleOf(*c) & ScreenRoles;
                    r && c->isActiveAndEnabled()) {
                    selection_ = static_cast<const game::SelectionHandler*>(c.get());
                    selectionRole_ = r;
                }
        }
}

// The screen's item models stand for what is shown on the turntable, not for flat ground.
bool SceneExtractor::showroomItem(const engine::GameObject& o) const {
    if (!selection_)
        return false;
    // Compared by identity with the screen's items, so just those objects are left out, not others
    // with the same name or material.
    return std::any_of(selection_->items.begin(), selection_->items.end(),
                       [&](const auto& item) { return item.get() == &o; });
}

// The shown item of a selection screen, life-like on a plinth in the middle of the preview,
// turned with the item and seen from the camera the screen turns round it; lit from over the
// camera's shoulder so that the side it sees is in the light.
void SceneExtractor::showroom(FrameScene& out) {
    if (!selection_ || !out.camera.valid)
        return;
    const engine::GameObject* shown = nullptr;
    std::size_t index = 0;
    // The first live item that is active counts as the one shown; its index also chooses the
    // default paint and weapon.
    for (std::size_t i = 0; i < selection_->items.size() && !shown; ++i) {
        const engine::GameObject* item = selection_->items[i].get();
        if (item && !item->destroyed() && item->activeInHierarchy()) {
            shown = item;
            index = i;
        }
    }
    if (!shown)
        return;
    MeshKind kind = (selectionRole_ & BikeScreenRole) ? MeshKind::Bike : MeshKind::Car;
    int slot = -1;
    if (selectionRole_ & GunScreenRole) {
        const auto& slots =
            static_cast<const game::GunSelectionHandler*>(selection_)->playerWeaponsIndex;
        // The screen's table maps an item to a weapon slot. An item beyond its end uses its own
        // index, and a negative entry becomes slot 0, because a slot below zero means "not a gun"
        // further down.
        slot = std::max(0, index < slots.size() ? slots[index] : static_cast<int>(index));
    }
    glm::vec3 paint =
        kind == MeshKind::Bike ? kPlayerPaint : kCarPaints[index % std::size(kCarPaints)];
    // A look loaded for this item's path overrides the choice made from the screen. A body name
    // turns it into a vehicle and clears the slot; a weapon's name sets the slot and so makes it a
    // gun.
    if (const auto look = showroomLooks_.find(shown->path()); look != showroomLooks_.end()) {
        const std::string& model = look->second.model;
        const std::pair<const char*, MeshKind> bodies[] = {{"car", MeshKind::Car},
                                                           {"van", MeshKind::Van},
                                                           {"bus", MeshKind::Bus},
                                                           {"bike", MeshKind::Bike}};
        for (const auto& [name, body] : bodies)
            if (model == name) {
                kind = body;
                slot = -1;
            }
        for (std::size_t k = 0; k < kWeaponKinds; ++k)
            if (model == kWeaponNames[k])
                slot = static_cast<int>(k);
        // An alpha of zero leaves the default paint in place.
        if (look->second.paint.a > 0.f)
            paint = glm::vec3(look->second.paint);
    }
    const CameraView& c = out.camera;
    const engine::Transform& t = shown->transform();
    const glm::vec3 at = t.position();
    // Measured on the level and at least 1 m, so that the sizes derived from it cannot shrink to
    // nothing when the camera is right over the item.
    const float distance =
        std::max(1.f, glm::length(glm::vec2(c.position.x - at.x, c.position.z - at.z)));
    // The height of the view at the item: with a field of 60 degrees and a distance of 5 m it is
    // about 5.77 m. The fixed angle, not the camera's current one, keeps the model from changing
    // size when the screen zooms.
    const float view = 2.f * distance * std::tan(glm::radians(kShowroomFieldOfView * 0.5f));
    const bool gun = slot >= 0;
    // The remainder keeps a slot from the game's data within the arrays of weapon kinds.
    const std::size_t gunSlot = gun ? static_cast<std::size_t>(slot) % kWeaponKinds : 0;
    // The bounds of all guns are worked out when the first one is shown and kept from then on.
    if (gun && !gunBoundsMade_) {
        for (std::size_t k = 0; k < kWeaponKinds; ++k)
            gunBounds_[k] = gunBounds(k);
        gunBoundsMade_ = true;
    }
    const glm::vec3 size =
        gun ? gunBounds_[gunSlot].max - gunBounds_[gunSlot].min : modelSize(kind);
    const float share = gun ? kShowroomGunShare : 1.f;
    // The tighter of two fits. With a view of 5.77 m the length may be 3.58 and the height 1.50,
    // so a model 4.5 m long and 1.5 m high is scaled by about 0.80, held by its length. The small
    // floors guard the divisions against a model without size.
    const float scale = share * std::min(view * kShowroomLength / std::max({size.x, size.z, 1e-3f}),
                                         view * kShowroomHeight / std::max(size.y, 1e-3f));
    const glm::vec3 shownSize = size * scale;
    const glm::vec3 up{0.f, 1.f, 0.f};
    // The fixed yaw is applied within the item's own rotation, so the model keeps its angle to the
    // item while the item turns.
    const glm::mat3 axes = glm::mat3_cast(
        t.rotation() * glm::angleAxis(glm::radians(gun ? kWeaponYaw : kVehicleYaw), up));
    const float floor = at.y;
    const float slab = 0.006f * view; // the plinth's light top
    float middle = c.position.y - kShowroomBelowSight * view;
    float top = middle - shownSize.y * 0.5f - (gun ? kShowroomGunGap * view : 0.f);
    // The plinth stays at least 0.12 m high. Model and top rise by the same amount, which keeps
    // the gap between them: a top at -0.10 over a floor at 0 lifts both by 0.22.
    if (top < floor + 0.12f) { // a model taller than the camera is high stands on the floor
        middle += floor + 0.12f - top;
        top = floor + 0.12f;
    }
    // The floor, the plinth and its light top.
    out.of(MeshKind::Box)
        .push_back(boxInstance({at.x, floor - 0.05f, at.z}, glm::mat3(1.f),
                               {kShowroomFloorReach, 0.05f, kShowroomFloorReach},
                               shade(kShowroomFloor),
                               {static_cast<float>(Surface::Paving), kShowroomFloorReach * 2.f,
                                kShowroomFloorReach * 2.f, 0.1f}));
    // A gun stands over a square pedestal that depends on the view alone, while a vehicle's plinth
    // is its own footprint with a margin all round.
    const glm::vec3 footprint =
        gun ? glm::vec3(0.07f * view) : shownSize * 0.5f + glm::vec3(0.06f * view);
    const float baseTop = top - slab;
    out.of(MeshKind::Box)
        .push_back(boxInstance({at.x, (floor + baseTop) * 0.5f, at.z}, axes,
                               {footprint.x, (baseTop - floor) * 0.5f, footprint.z}, shade(kPlinth),
                               {static_cast<float>(Surface::Plain), 0.f, 0.f, 0.f}));
    out.of(MeshKind::Box)
        .push_back(boxInstance({at.x, top - slab * 0.5f, at.z}, axes,
                               {footprint.x * 0.97f, slab * 0.5f, footprint.z * 0.97f},
                               shade(kPlinthTop),
                               {static_cast<float>(Surface::Plain), 0.f, 0.f, 0.f}));
    const glm::vec3 centre{at.x, middle, at.z};
    if (gun) {
        // The gun's frame has its grip at the origin: its bounds' middle goes to the centre.
        const Bounds& b = gunBounds_[gunSlot];
        // With bounds from -0.1 to 0.5 along an axis the middle is 0.2, so at scale 2 the origin
        // is set 0.4 back along that axis.
        const glm::vec3 origin = centre - axes * ((b.min + b.max) * 0.5f * scale);
        out.weapon.push_back(boxInstance(origin, axes, glm::vec3(0.5f * scale), glm::vec4(1.f)));
        out.feedback.weaponSlot = static_cast<int>(gunSlot);
    } else {
        out.of(kind).push_back(boxInstance(centre, axes, shownSize * 0.5f, shade(paint)));
    }
    // The camera's heading without its tilt. Looking straight down leaves nothing to normalise, so
    // a fixed direction takes over.
    glm::vec3 ahead = c.forward();
    ahead.y = 0.f;
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0.f, 0.f, 1.f);
    // The direction in which the light travels: ahead, to the right and down, so it falls from
    // behind the camera's left shoulder.
    out.sunDirection = glm::normalize(ahead * 0.55f + c.right() * 0.35f - up * 0.75f);
}

void SceneExtractor::spawn(Effect::Kind kind, glm::vec3 at, int count, float size, float life) {
    for (int i = 0; i < count; ++i) {
        Effect e;
        e.kind = kind;
        e.position = at;
        e.size = size * (0.7f + 0.6f * noise());
        e.life = life * (0.6f + 0.8f * noise());
        // Sideways the spread is even, but upward it runs from -0.2 to 0.8, so bursts mostly rise.
        // Smoke gets a further 1.5 and so goes up in every case.
        const glm::vec3 d{noise() - 0.5f, noise() - 0.2f, noise() - 0.5f};
        switch (kind) {
        case Effect::Kind::Spark:
            e.velocity = d * 9.f;
            break;
        case Effect::Kind::Explosion:
            e.velocity = d * 7.f;
            break;
        case Effect::Kind::Smoke:
            e.velocity = glm::vec3(d.x, 1.5f + d.y, d.z) * 1.2f;
            break;
        case Effect::Kind::Flash:
            break;
        }
        effects_.push_back(e);
    }
}

// Moves and ages the running effects, drops the spent ones and turns the rest into particles. One
// spawned in this frame is already aged by it before it is drawn.
void SceneExtractor::effects(float delta, FrameScene& out) {
    for (Effect& e : effects_) {
        e.age += delta;
        e.position += e.velocity * delta;
        if (e.kind == Effect::Kind::Spark)
            e.velocity.y -= 9.8f * delta;
        // Drag that slows the blast; the floor at zero keeps a large step from reversing its
        // direction.
        if (e.kind == Effect::Kind::Explosion)
            e.velocity *= std::max(0.f, 1.f - delta * 2.f);
    }
    // Removed before the drawing loop, so that age over life stays below 1 there.
    std::erase_if(effects_, [](const Effect& e) { return e.age >= e.life; });
    // New effects are appended and the removal above keeps their order, so the ones cut from the
    // front are the oldest.
    if (effects_.size() > 600)
        effects_.erase(effects_.begin(), effects_.begin() + (effects_.size() - 600));
    for (const Effect& e : effects_) {
        const float k = e.age / e.life; // 0 new .. 1 gone
        Particle p;
        p.position = e.position;
        switch (e.kind) {
        case Effect::Kind::Flash:
            p.size = e.size;
            p.colour = {1.f, 0.85f, 0.4f, 1.f};
            p.additive = true;
            break;
        case Effect::Kind::Spark:
            p.size = e.size * (1.f - k * 0.5f);
            p.colour = {1.f, 0.75f, 0.3f, 1.f - k};
            p.additive = true;
            break;
        case Effect::Kind::Explosion:
            p.size = e.size * (0.6f + k * 1.6f);
            p.colour =
                glm::mix(glm::vec4(1.f, 0.5f, 0.1f, 0.55f), glm::vec4(0.5f, 0.1f, 0.02f, 0.f), k);
            p.additive = true;
            break;
        // Blended, not additive like the others: dark smoke added to the picture would hardly be
        // seen.
        case Effect::Kind::Smoke:
            p.size = e.size * (0.6f + k * 2.f);
            p.colour = {0.18f, 0.17f, 0.16f, 0.55f * (1.f - k)};
            break;
        }
        out.particles.push_back(p);
    }
    // A wreck's fire, flickering under its smoke.
    for (const Instance& h : out.of(MeshKind::Helicopter))
        if (h.params.x == 0.f)
            for (int i = 0; i < 3; ++i)
                out.particles.push_back(
                    {h.position() + glm::vec3(noise() - 0.5f, 0.5f + noise(), noise() - 0.5f),
                     0.8f + noise() * 0.8f,
                     {1.f, 0.45f + 0.3f * noise(), 0.1f, 0.8f},
                     true});
}

// Finds the nearest drawn box that the ray enters within `range`. `distance` is written on a miss
// too, as `range`, and is in world units because the direction is normalised here; the direction
// must not be zero.
bool rayHit(const FrameScene& scene, glm::vec3 from, glm::vec3 direction, float range,
            float& distance) {
    const glm::vec3 d = glm::normalize(direction);
    float best = range;
    bool hit = false;
    auto test = [&](const Instance& i) {
        // An instance stores its matrix by rows while glm takes columns, so the elements are
        // regrouped.
        const glm::mat3 m(glm::vec3(i.rows[0].x, i.rows[1].x, i.rows[2].x),
                          glm::vec3(i.rows[0].y, i.rows[1].y, i.rows[2].y),
                          glm::vec3(i.rows[0].z, i.rows[1].z, i.rows[2].z));
        // A box with no volume has no inverse, so it is skipped.
        if (std::fabs(glm::determinant(m)) < 1e-9f)
            return;
        const glm::mat3 inv = glm::inverse(m);
        // In the box's own frame it is a cube from -0.5 to 0.5. `v` is left unnormalised on
        // purpose, so the steps along it are still world distances.
        const glm::vec3 o = inv * (from - i.position()), v = inv * d;
        // Starting from the best hit so far rejects boxes that lie wholly behind it.
        float near = 0.f, far = best;
        for (int a = 0; a < 3; ++a) {
            // The ray runs along this pair of faces: outside them it can never enter, between them
            // they set no limit.
            if (std::fabs(v[a]) < 1e-9f) {
                if (std::fabs(o[a]) > 0.5f)
                    return;
                continue;
            }
            // Where the ray crosses the two faces. For a box 2 m deep whose middle is 10 m ahead,
            // o is -5 and v is 0.5, which gives 9 and 11.
            float t0 = (-0.5f - o[a]) / v[a], t1 = (0.5f - o[a]) / v[a];
            if (t0 > t1)
                std::swap(t0, t1);
            near = std::max(near, t0);
            far = std::min(far, t1);
            if (near > far)
                return;
        }
        if (near > 0.f && near < best) { // from inside a box (the player's own) does not count
            best = near;
            hit = true;
        }
    };
    // Coins, zone marks and beacons are left out, so a tracer passes through them.
    for (MeshKind kind : {MeshKind::Box, MeshKind::Person, MeshKind::Car, MeshKind::Van,
                          MeshKind::Bus, MeshKind::Bike, MeshKind::Helicopter})
        for (const Instance& i : scene.of(kind))
            test(i);
    for (const Instance& i : scene.land)
        test(i);
    for (const Instance& i : scene.buildings)
        test(i);
    distance = best;
    return hit;
}

} // namespace view

/*
 * Draws the game world from above as flat shapes in a draw list. `build` first fixes the window
 * size, the object to follow and the centre, which `toScreen` and the drawing passes then share,
 * so it must set them before any pass runs. The passes go from back to front: ground, collider
 * footprints, routes, mission objects, actors and last the minimap, each covering what came
 * before. Nothing is kept between frames except the view's own fields, and the world is walked
 * anew by each pass that needs it.
 */
#include "app/window/WorldView.h"

#include "app/window/InterfaceView.h"
#include "app/window/Palette.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerTrigger.h"
#include "game/mission/CharacterAnimScript.h"
#include "game/mission/CoinPicker.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/LevelsScript.h"
#include "game/mission/VehicleParking_Handler.h"
#include "kits/minimap/Minimap.h"
#include "kits/path/PathMover.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"

#include <cmath>

namespace app::window {

namespace {

// Markers for vehicles have these fixed sizes in world units, whatever the size of their
// colliders.
constexpr float kCarWidth = 2.f, kCarLength = 4.5f;
constexpr float kBikeWidth = 0.8f, kBikeLength = 2.f;
constexpr float kMarkerSize = 1.5f; // units, a character's triangle
// Lower bounds in pixels such as this one keep a marker visible when the view is zoomed far out.
constexpr float kMinMarkerPixels = 14.f;
constexpr float kMinimapSize = 180.f; // pixels
// Used when the map's own range isn't positive.
constexpr float kMinimapUnitsAcross = 160.f;
constexpr float kMinimapTop = 0.12f;    // of the window's height
constexpr float kCivilianRadius = 0.5f; // units
constexpr float kCoinRadius = 0.4f;
constexpr float kRotorRadius = 5.f;
constexpr float kMinDotPixels = 4.f;
// The hit points that count as a full health ring.
constexpr float kHelicopterHitPoints = 200.f;

// A character or a vehicle draws as its marker, not as its collider.
bool isActor(const engine::GameObject& o) {
    // The walk up through the parents also catches colliders on child objects, such as parts of a
    // vehicle's body.
    for (const engine::GameObject* at = &o; at; at = at->parent())
        if (at->getComponent<kits::shooter::PlayerCharacter>() ||
            at->getComponent<kits::shooter::EnemyCharacter>() ||
            at->getComponent<kits::vehicles::VehicleController>())
            return true;
    return false;
}

// A civilian's or a pick-up's trigger is its marker's, not a zone.
bool hasOwnMarker(const engine::GameObject& o) {
    return o.getComponent<game::CharacterAnimScript>() || o.getComponent<game::CoinPicker>();
}

// A trigger zone's outline: the vehicle zones by their vehicle, bays, then any other.
Rgba zoneColour(const engine::GameObject& o) {
    if (const auto* zone = o.getComponent<game::PlayerTrigger>())
        return zone->playerType == game::PlayerType::Bike ? palette::bikeZone : palette::carZone;
    if (o.getComponent<game::VehicleParking_Handler>())
        return palette::bay;
    return palette::zone;
}

// The helicopter a vehicle carries (its model holds the hit points), if it is one.
const game::HelicopterHealthScript* helicopterOf(const engine::GameObject& o) {
    // Only direct children are searched; a health script deeper down or on the object itself isn't
    // found.
    for (const auto& child : o.children())
        if (const auto* h = child->getComponent<game::HelicopterHealthScript>())
            return h;
    return nullptr;
}

// The escorted bus of the level being played, if any.
const engine::GameObject* escortedBus(const engine::World& world) {
    const auto* waves = world.findFirst<game::LevelsScript>();
    return waves && waves->Bus ? waves->Bus.get() : nullptr;
}

// The facing direction on the ground plane as a unit vector, with world z in `y`. An object that
// faces straight up or down has almost no flat part, so it gets +z instead of a division by nearly
// zero.
engine::Vec2 heading(const engine::GameObject& o) {
    const engine::Vec3 f = o.transform().forward();
    const engine::Vec2 flat{f.x, f.z};
    const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
    return length > 1e-5f ? flat / length : engine::Vec2{0.f, 1.f};
}

// Accepts null, so a component lookup can be passed in directly.
bool isLive(const engine::Component* c) {
    return c && c->isActiveAndEnabled();
}

} // namespace

// What the view follows, in order of preference: the active vehicle of the level's current player
// type, the level's active player, then whatever player character the world holds. The result can
// be null, and the caller has to deal with that.
const engine::GameObject* controlledObject(const engine::World& world) {
    if (const game::LevelManager* level = game::LevelManager::Instance()) {
        const engine::GameObject* vehicle = nullptr;
        if (level->playerType == game::PlayerType::Car && !level->cars.empty())
            vehicle = level->cars.front().get();
        else if (level->playerType == game::PlayerType::Bike)
            vehicle = level->CurrentBike.get();
        // A vehicle that is set but inactive doesn't count, and the choice falls through to the
        // player on foot.
        if (vehicle && vehicle->activeInHierarchy())
            return vehicle;
        if (level->PlayerMain && level->PlayerMain->activeInHierarchy())
            return level->PlayerMain.get();
    }
    const auto* player = world.findFirst<kits::shooter::PlayerCharacter>(true);
    if (player)
        return &player->gameObject();
    return nullptr;
}

// World x runs right and world z runs up the screen, hence the minus for z; height is ignored. At
// 10 pixels per unit in an 800 by 600 window centred on x 5, z 5, the point x 8, z 9 lands at 430,
// 260.
Point WorldView::toScreen(engine::Vec3 p) const {
    const float ppu = kPixelsPerUnit * zoom;
    return {width_ / 2 + (p.x - centre_.x) * ppu, height_ / 2 - (p.z - centre_.z) * ppu};
}

void WorldView::build(const engine::World& world, WindowSize window, DrawList& list) {
    width_ = window.width;
    height_ = window.height;
    // Kept as a member because `actors` compares against it to pick the player's colour.
    followed_ = controlledObject(world);
    // With nothing to follow, the centre stays where it was, so the view holds still instead of
    // jumping to the origin.
    if (followed_)
        centre_ = followed_->transform().position();
    const bool ground = world.findFirst<engine::PhysicsGround>(true) != nullptr;
    list.rect({{width_ / 2, height_ / 2},
               {width_, height_},
               0.f,
               ground ? palette::ground : palette::background,
               true});
    colliders(world, list);
    paths(world, list);
    missionObjects(world, list);
    actors(world, list);
    minimap(world, list);
}

void WorldView::colliders(const engine::World& world, DrawList& list) const {
    world.forEachObject([&](engine::GameObject& o) {
        for (const engine::Collider* c : o.getComponents<engine::Collider>()) {
            // Solid colliders of actors and triggers of marked objects are skipped, as their
            // markers stand for them. An actor's trigger is still drawn, and so is a solid
            // collider on a civilian.
            if (!isLive(c) || (!c->isTrigger && isActor(o)) || (c->isTrigger && hasOwnMarker(o)))
                continue;
            const engine::physics::Shape shape = c->worldShape();
            const Rgba colour = c->isTrigger ? zoneColour(o) : palette::building;
            if (shape.kind == engine::physics::Shape::Kind::Sphere) {
                list.circle({toScreen(shape.sphere.center),
                             shape.sphere.radius * kPixelsPerUnit * zoom, colour, !c->isTrigger,
                             1.f});
                continue;
            }
            const engine::physics::Box& b = shape.box;
            // The footprint spans the box's own first and third axes, scaled by its half sizes, so
            // a box turned about the vertical keeps its angle on screen. The corners go round in
            // order, which the polygon needs to avoid crossing itself.
            const engine::Vec3 ax = b.axes[0] * b.half.x, az = b.axes[2] * b.half.z;
            DrawPolygon footprint{{toScreen(b.center - ax - az), toScreen(b.center + ax - az),
                                   toScreen(b.center + ax + az), toScreen(b.center - ax + az)},
                                  colour,
                                  !c->isTrigger};
            // Solids are filled and triggers are outlined, so a zone doesn't hide what lies inside
            // it.
            list.polygon(std::move(footprint));
        }
        return true;
    });
}

void WorldView::actors(const engine::World& world, DrawList& list) const {
    const float ppu = kPixelsPerUnit * zoom;
    auto oriented = [&](const engine::GameObject& o, float width, float length, Rgba colour) {
        const engine::Vec2 h = heading(o);
        // Degrees are measured from +z toward +x: facing +z gives 0 and facing +x gives 90.
        const float degrees = std::atan2(h.x, h.y) * engine::math::kRadToDeg;
        const Point at = toScreen(o.transform().position());
        list.rect({at, {width * ppu, length * ppu}, degrees, colour, true});
        // A dot at the middle of the front edge shows which way the vehicle points. The y part is
        // subtracted because screen y runs down.
        const Point nose{at.x + h.x * length * ppu * 0.5f, at.y - h.y * length * ppu * 0.5f};
        list.circle({nose, std::max(width * ppu * 0.25f, 2.f), palette::outline, true, 1.f});
    };
    auto triangle = [&](const engine::GameObject& o, Rgba colour) {
        const engine::Vec2 h = heading(o);
        const Point at = toScreen(o.transform().position());
        const float r = std::max(kMarkerSize * ppu, kMinMarkerPixels);
        // The heading in screen terms, and the direction at right angles to it. Facing +z with `r`
        // 20 at 100, 100 puts the tip at 100, 80 and the rear corners at 112, 112 and 88, 112.
        const Point f{h.x, -h.y}, side{-f.y, f.x};
        DrawPolygon marker{
            {{at.x + f.x * r, at.y + f.y * r},
             {at.x - f.x * r * 0.6f + side.x * r * 0.6f, at.y - f.y * r * 0.6f + side.y * r * 0.6f},
             {at.x - f.x * r * 0.6f - side.x * r * 0.6f,
              at.y - f.y * r * 0.6f - side.y * r * 0.6f}},
            colour,
            true};
        list.polygon(marker);
        marker.colour = palette::background; // an edge, so a marker on its like stays apart
        marker.filled = false;
        list.polygon(std::move(marker));
    };
    const engine::GameObject* bus = escortedBus(world);
    world.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy())
            return true;
        const auto* v = o.getComponent<kits::vehicles::VehicleController>();
        // Helicopters are vehicles as well, but `missionObjects` draws them with their health, so
        // they are left out here.
        if (v && !helicopterOf(o)) {
            const bool bike = dynamic_cast<const kits::vehicles::BikeController*>(v) != nullptr;
            // The followed vehicle is tested first, so a bus that the player drives takes the
            // player's colour.
            const Rgba colour = &o == followed_ ? palette::player
                                : &o == bus     ? palette::bus
                                                : palette::enemy;
            oriented(o, bike ? kBikeWidth : kCarWidth, bike ? kBikeLength : kCarLength, colour);
        }
        if (const auto* e = o.getComponent<kits::shooter::EnemyCharacter>()) {
            // A dead enemy becomes a cross, which has no heading and can't be taken for a living
            // one.
            if (e->dead) {
                const Point at = toScreen(o.transform().position());
                const float r = std::max(kMarkerSize * ppu * 0.6f, 4.f);
                list.line({{at.x - r, at.y - r}, {at.x + r, at.y + r}, palette::dead, false});
                list.line({{at.x - r, at.y + r}, {at.x + r, at.y - r}, palette::dead, false});
            } else {
                triangle(o, palette::enemy);
            }
        }
        if (o.getComponent<kits::shooter::PlayerCharacter>())
            triangle(o, palette::player);
        return true;
    });
}

void WorldView::missionObjects(const engine::World& world, DrawList& list) const {
    const float ppu = kPixelsPerUnit * zoom;
    world.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy())
            return true;
        const Point at = toScreen(o.transform().position());
        if (const auto* c = o.getComponent<game::CharacterAnimScript>()) {
            const float r = std::max(kCivilianRadius * ppu, kMinDotPixels);
            list.circle({at, r, c->isDead() ? palette::dead : palette::civilian, true, 1.f});
            if (c->instantFail) // a hostage: ringed red, not to be shot
                list.circle({at, r + 3.f, palette::enemy, false, 1.f});
        }
        // A coin whose `once` is set is no longer drawn.
        if (const auto* coin = o.getComponent<game::CoinPicker>(); coin && !coin->once)
            list.circle({at, std::max(kCoinRadius * ppu, kMinDotPixels), palette::coin, true, 1.f});
        if (o.getComponent<kits::vehicles::VehicleController>())
            if (const game::HelicopterHealthScript* h = helicopterOf(o)) {
                // A helicopter is a ring with a cross inside. The arms reach 0.6 of the radius
                // along each axis, about 0.85 of it on the diagonal, so they stay within the ring.
                const float r = std::max(kRotorRadius * ppu, kMinMarkerPixels);
                const Rgba colour = h->isDead() ? palette::dead : palette::enemy;
                list.circle({at, r, colour, false, 1.f});
                list.line({{at.x - r * 0.6f, at.y - r * 0.6f},
                           {at.x + r * 0.6f, at.y + r * 0.6f},
                           colour,
                           false});
                list.line({{at.x - r * 0.6f, at.y + r * 0.6f},
                           {at.x + r * 0.6f, at.y - r * 0.6f},
                           colour,
                           false});
                // Health becomes the part of the outer ring that is drawn: 50 of 200 gives a
                // quarter. Values above 200 are held at a full ring, and at zero the ring is left
                // out.
                const float share =
                    std::clamp(h->helicopterHealth / kHelicopterHitPoints, 0.f, 1.f);
                if (share > 0.f)
                    list.circle({at, r + 3.f, palette::health, false, share});
            }
        return true;
    });
}

void WorldView::paths(const engine::World& world, DrawList& list) const {
    auto route = [&](const engine::GameObject& o,
                     const std::vector<engine::Ref<engine::GameObject>>& waypoints, bool loop) {
        // The route starts at the object itself, so its first line shows where the object is
        // heading from now. Waypoints whose reference is empty are passed over, and the line joins
        // their neighbours.
        std::vector<Point> points{toScreen(o.transform().position())};
        for (const engine::Ref<engine::GameObject>& w : waypoints)
            if (const engine::GameObject* p = w.get())
                points.push_back(toScreen(p->transform().position()));
        // A loop closes on the first waypoint, not on the object: with waypoints A, B and C the
        // lines run object, A, B, C, A. With a single waypoint there is nothing to close.
        if (loop && points.size() > 2)
            points.push_back(points[1]);
        for (std::size_t i = 1; i < points.size(); ++i)
            list.line({points[i - 1], points[i], palette::path, true});
    };
    world.forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy())
            return true;
        // An object may have both a mover and a driver, and each that is live gets its own route.
        if (const auto* m = o.getComponent<kits::path::PathMover>(); isLive(m))
            route(o, m->waypoints, m->loop);
        if (const auto* d = o.getComponent<kits::vehicles::AIDriver>(); isLive(d))
            route(o, d->waypoints, d->loop);
        return true;
    });
}

void WorldView::minimap(const engine::World& world, DrawList& list) const {
    const auto* map = world.findFirst<kits::minimap::Minimap>(true);
    std::vector<kits::minimap::MinimapMarker*> markers;
    // Without a map, or with no visible markers, the list stays empty and no minimap is drawn, not
    // even its frame.
    if (map)
        markers = map->visibleMarkers();
    if (markers.empty())
        return;
    // Top left under the HUD's top row: the bottom corners hold the sticks and pedals.
    const Point corner{kMinimapSize / 2 + 12.f, height_ * kMinimapTop + kMinimapSize / 2};
    list.rect({corner, {kMinimapSize, kMinimapSize}, 0.f, palette::minimapBack, true});
    list.rect({corner, {kMinimapSize, kMinimapSize}, 0.f, palette::outline, false});
    // Pixels per world unit. `range` reaches from the centre to the edge, so it is doubled: a
    // range of 50 gives 180 / 100, or 1.8. The fallback gives 180 / 160, or 1.125.
    const float scale = kMinimapSize / (map->range > 0.f ? 2.f * map->range : kMinimapUnitsAcross);
    // A marker beyond the map's reach sits on its edge, toward where it is.
    for (const kits::minimap::MinimapMarker* m : markers) {
        const engine::Vec2 p = map->mapOffset(*m, centre_);
        // `corner` is the middle of the map's square, and offsets are taken from the view's
        // centre, so what the view follows sits at the middle. The y offset is flipped as in
        // `toScreen`.
        const Point at{corner.x + p.x * scale, corner.y - p.y * scale};
        list.circle({at, 4.f, palette::coin, true, 1.f});
    }
    // Drawn last, so that a marker close by can't cover the player's dot.
    list.circle({corner, 3.f, palette::player, true, 1.f});
}

} // namespace app::window

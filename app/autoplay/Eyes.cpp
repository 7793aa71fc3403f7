#include "app/autoplay/Eyes.h"

#include "app/GameApp.h"
#include "app/scenario/PressHit.h"
#include "app/window/WorldView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Visibility.h"
#include "game/level/PlayerTrigger.h"
#include "game/mission/CharacterAnimScript.h"
#include "game/mission/CoinPicker.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/VehicleParking_Handler.h"
#include "kits/minimap/Minimap.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"
#include "kits/touch/TouchInput.h"
#include "kits/vehicles/RoadGraph.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace app::autoplay {

namespace {

constexpr float kViewReach = 90.f;   // metres: what the view around the player shows
constexpr float kSkyReach = 250.f;   // metres: a helicopter against the sky
constexpr float kSightReach = 400.f; // metres: what the gun's view (zoomed) still makes out
constexpr float kDegrees = 57.2957795f;

std::string labelOf(const engine::GameObject& o) {
    if (const auto* t = o.getComponentInChildren<engine::ui::Text>())
        return t->text;
    return o.name();
}

// The middle of what a shot or a look meets: the first collider's bounds, else the object.
engine::Vec3 middleOf(const engine::GameObject& o) {
    if (const auto* c = o.getComponentInChildren<engine::Collider>()) {
        const auto& b = c->bounds();
        return (b.min + b.max) * 0.5f;
    }
    return o.transform().position() + engine::Vec3{0.f, 0.9f, 0.f};
}

} // namespace

bool isPartOf(const engine::GameObject* part, const engine::GameObject* whole) {
    for (const engine::Transform* t = part ? &part->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == whole)
            return true;
    return false;
}

void Eyes::look() {
    engine::World& world = app_.engine().world();
    const engine::Scene* active = world.activeScene();
    scene_ = active ? active->buildIndex() : -1;
    gameTime_ = app_.engine().time().time;
    lookAtInterface();
    lookAtHud();
    lookAtWorld();
}

void Eyes::lookAtInterface() {
    engine::World& world = app_.engine().world();
    buttons_.clear();
    std::vector<const engine::ui::Button*> found;
    for (const engine::ui::Canvas* canvas : engine::ui::visibleRootCanvases(world))
        engine::ui::collectPressableButtons(canvas->gameObject(), found);
    const scenario::PressReach reach(world);
    for (const engine::ui::Button* b : found) {
        if (reach.coverOf(*b))
            continue;
        const std::string path = b->gameObject().path();
        if (world.findByPath(path) != &b->gameObject())
            continue;
        buttons_.push_back({path, labelOf(b->gameObject())});
    }
    won_ = shows("/Dialogs/Complete");
    lost_ = shows("/Dialogs/Failed");
    const kits::touch::TouchInput& in = kits::touch::TouchInput::of(app_.engine());
    driving_ = in.isPublished("Steering");
    onFoot_ = in.isPublished("Fire");
}

std::optional<ButtonSeen> Eyes::button(const std::string& label) const {
    for (const ButtonSeen& b : buttons_)
        if (b.label == label)
            return b;
    return std::nullopt;
}

bool Eyes::shows(const std::string& path) const {
    const engine::GameObject* o = app_.engine().world().findByPath(path);
    return o && o->activeInHierarchy();
}

std::string Eyes::text(const std::string& path) const {
    const engine::GameObject* o = app_.engine().world().findByPath(path);
    const auto* t = o && o->activeInHierarchy() ? o->getComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : std::string();
}

void Eyes::lookAtHud() {
    engine::World& world = app_.engine().world();
    // The health bar follows the on-foot character's hit points.
    const auto* player = world.findFirst<kits::shooter::PlayerCharacter>(false);
    health_ = player ? player->hitPoints : 0.f;
    magazine_ = spare_ = 0;
    if (const auto* rack = world.findFirst<kits::shooter::WeaponManager>(true))
        if (const kits::shooter::Weapon* w = rack->current()) {
            magazine_ = w->ammoInMagazine;
            spare_ = w->spareAmmo;
        }
    const std::string count = text("/Hud/KillPanel/Count");
    kills_ = count.empty() ? 0 : std::atoi(count.c_str());
    const std::string coins = text("/Hud/CoinsPanel/Count");
    coins_ = coins.empty() ? 0 : std::atoi(coins.c_str());
}

void Eyes::add(ThingKind kind, engine::GameObject& object, engine::GameObject* body, float hp,
               bool needsSight) {
    Thing t;
    t.kind = kind;
    t.object = engine::Ref<engine::GameObject>(object);
    t.point = middleOf(body ? *body : object);
    t.hitPoints = hp;
    const engine::Vec3 towards = t.point - cameraPosition_;
    t.distance = glm::length(towards);
    // The view from above shows what is near the player (a helicopter in the open sky from
    // farther); beyond that the gun's own view shows it only when it is in the picture and in
    // the open.
    const float reach = kind == ThingKind::Helicopter ? kSkyReach : kViewReach;
    const bool near = glm::length(engine::Vec3{t.point.x - me_.x, 0.f, t.point.z - me_.z}) <= reach;
    if (needsSight && !near && (!onFoot_ || t.distance > kSightReach))
        return;
    const engine::Vec3 local = glm::inverse(cameraRotation_) * towards;
    t.yawError = std::atan2(local.x, local.z) * kDegrees;
    t.pitchError = std::atan2(local.y, std::hypot(local.x, local.z)) * kDegrees;
    const float halfV = fieldOfView_ * 0.5f;
    const float halfH = std::atan(std::tan(halfV / kDegrees) * (16.f / 9.f)) * kDegrees;
    t.inView = local.z > 0.f && std::abs(t.yawError) < halfH && std::abs(t.pitchError) < halfV;
    // Scenery in the way hides it from the gun.
    engine::physics::RaycastHit hit;
    t.clear = !(engine::physics::linecast(cameraPosition_, t.point, hit) &&
                !isPartOf(&hit.collider->gameObject(), &object) &&
                glm::length(hit.point - t.point) > 1.5f);
    if (needsSight && !near && !(t.inView && t.clear))
        return;
    things_.push_back(std::move(t));
}

void Eyes::lookAtWorld() {
    engine::World& world = app_.engine().world();
    things_.clear();
    underCrosshair_ = {};
    // Where the player is: what the view is centred on (the character, or the vehicle).
    const engine::GameObject* mine = window::controlledObject(world);
    if (!mine)
        return;
    const engine::Transform& body = mine->transform();
    me_ = body.position();
    heading_ = body.forward();
    speed_ = 0.f;
    if (const auto* rb = mine->getComponent<engine::Rigidbody>())
        speed_ = glm::length(engine::Vec3{rb->velocity.x, 0.f, rb->velocity.z});
    heading_.y = 0.f;
    // The gun's eye: the on-foot character's camera, where shots fly from.
    const auto* camera = onFoot_ ? mine->getComponentInChildren<engine::render::Camera>() : nullptr;
    if (camera) {
        cameraPosition_ = camera->transform().position();
        cameraRotation_ = camera->transform().rotation();
        fieldOfView_ = camera->fieldOfView();
        if (auto hit =
                engine::physics::raycast(cameraPosition_, camera->transform().forward(), 500.f))
            underCrosshair_ = engine::Ref<engine::GameObject>(hit->collider->gameObject());
    } else {
        cameraPosition_ = me_ + engine::Vec3{0.f, 1.6f, 0.f};
        cameraRotation_ = body.rotation();
        fieldOfView_ = 60.f;
    }
    cameraForward_ = cameraRotation_ * engine::Vec3{0.f, 0.f, 1.f};
    const auto* map = world.findFirst<kits::minimap::Minimap>(true);
    if (glm::length(heading_) > 1e-4f)
        heading_ = glm::normalize(heading_);

    for (auto* e : world.findAll<kits::shooter::EnemyCharacter>())
        if (!e->dead && e->isActiveAndEnabled())
            add(ThingKind::Enemy, e->gameObject(), nullptr, e->hitPoints, true);
    for (auto* h : world.findAll<game::HelicopterHealthScript>())
        if (!h->helicopterDestroy && h->isActiveAndEnabled())
            add(ThingKind::Helicopter, h->gameObject(), nullptr, h->helicopterHealth, true);
    for (auto* c : world.findAll<game::CharacterAnimScript>())
        if (!c->deathOnce && c->isActiveAndEnabled())
            add(ThingKind::Civilian, c->gameObject(), nullptr, 1.f, true);
    for (auto* c : world.findAll<game::CoinPicker>())
        if (!c->once && c->isActiveAndEnabled())
            add(ThingKind::Coin, c->gameObject(), nullptr, 0.f, true);
    // A bay's markings and its arrow stand out over the street: seen from anywhere near.
    for (auto* b : world.findAll<game::VehicleParking_Handler>())
        if (!b->once && b->isActiveAndEnabled())
            add(ThingKind::Bay, b->gameObject(), nullptr, 0.f, false);
    // The zones that offer the car, outlined on the ground.
    for (auto* z : world.findAll<game::PlayerTrigger>())
        if (z->playerType == game::PlayerType::Car && z->isActiveAndEnabled())
            add(ThingKind::CarZone, z->gameObject(), nullptr, 0.f, true);
    if (map)
        for (const kits::minimap::MinimapMarker* m : map->visibleMarkers())
            if (&m->gameObject() != map->target.get())
                add(ThingKind::Marker, m->gameObject(), nullptr, 0.f, false);
}

namespace {

// A goal up on a deck is reached by a ramp whose top is this near it; anything higher or
// farther (a helicopter over the streets) is gone after along the streets.
constexpr float kRampReach = 45.f;

float flatLength(engine::Vec3 v) {
    return std::hypot(v.x, v.z);
}

struct Ramp {
    engine::Vec3 approach, foot, top;
};

// The ramps in sight: sloping decks named so, each with the street in front of its foot.
std::vector<Ramp> ramps(engine::World& world) {
    std::vector<Ramp> out;
    for (auto* box : world.findAll<engine::BoxCollider>()) {
        if (box->gameObject().name() != "Ramp" || !box->isActiveAndEnabled())
            continue;
        const engine::Transform& t = box->transform();
        const engine::Vec3 half{0.f, 0.f, box->size.z * 0.5f};
        engine::Vec3 a = t.transformPoint(box->center + half);
        engine::Vec3 b = t.transformPoint(box->center - half);
        if (a.y > b.y)
            std::swap(a, b);
        // The deck's surface: half the ramp's thickness above its middle line.
        const float lift = box->size.y * 0.5f;
        a.y += lift;
        b.y += lift;
        engine::Vec3 along{a.x - b.x, 0.f, a.z - b.z};
        along = glm::length(along) > 1e-3f ? glm::normalize(along) : along;
        out.push_back({a + along * 10.f, a - along * 2.f, b - along * 4.f});
    }
    return out;
}

} // namespace

namespace {

// Something solid on the straight line between two points at a walker's chest or eye height
// (a wall, a fence, a stopped van); the enemies themselves do not count.
bool sceneryBetween(engine::Vec3 a, engine::Vec3 b, const engine::GameObject* ignore) {
    engine::physics::RaycastHit hit;
    if (!engine::physics::linecast(a, b, hit))
        return false;
    const engine::GameObject& o = hit.collider->gameObject();
    if (ignore && isPartOf(&o, ignore))
        return false;
    return !o.getComponentInParent<kits::shooter::EnemyCharacter>();
}

} // namespace

std::vector<engine::Vec3> Eyes::vantage(const Thing& target) const {
    constexpr float cell = 1.5f;
    constexpr int half = 30; // cells each way: 45 m
    constexpr int side = 2 * half + 1;
    const engine::Vec3 chest{0.f, 1.2f, 0.f}, eye{0.f, 1.6f, 0.f};
    const auto at = [&](int i, int j) {
        return engine::Vec3{me_.x + (i - half) * cell, me_.y, me_.z + (j - half) * cell};
    };
    std::vector<int> from(side * side, -1);
    std::vector<int> queue{half * side + half};
    from[queue.front()] = queue.front();
    const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const int c = queue[q];
        const int i = c / side, j = c % side;
        const engine::Vec3 p = at(i, j);
        if (q > 0 && glm::length(target.point - (p + eye)) < 28.f &&
            !sceneryBetween(p + eye, target.point, target.object.get())) {
            std::vector<engine::Vec3> path;
            for (int k = c; k != from[k]; k = from[k])
                path.insert(path.begin(), at(k / side, k % side));
            return path;
        }
        for (const auto& d : steps) {
            const int ni = i + d[0], nj = j + d[1];
            if (ni < 0 || nj < 0 || ni >= side || nj >= side || from[ni * side + nj] >= 0)
                continue;
            const engine::Vec3 n = at(ni, nj);
            // A clear step, wide enough for the body (both shoulders).
            const engine::Vec3 across =
                glm::normalize(engine::Vec3{-(n.z - p.z), 0.f, n.x - p.x}) * 0.4f;
            if (sceneryBetween(p + chest + across, n + chest + across, nullptr) ||
                sceneryBetween(p + chest - across, n + chest - across, nullptr))
                continue;
            from[ni * side + nj] = c;
            queue.push_back(ni * side + nj);
        }
    }
    return {};
}

std::vector<engine::Vec3> Eyes::junctions() const {
    std::vector<engine::Vec3> out;
    if (const auto* roads = kits::vehicles::RoadGraph::find(app_.engine().world()))
        for (const engine::Vec3 p : roads->points)
            out.push_back(roads->transform().transformPoint(p));
    return out;
}

bool Eyes::blocked(engine::Vec3 point) const {
    const engine::Vec3 chest{0.f, 1.2f, 0.f};
    engine::physics::RaycastHit hit;
    if (!engine::physics::linecast(me_ + chest, engine::Vec3{point.x, me_.y, point.z} + chest, hit))
        return false;
    // Only scenery: a person or a vehicle steps aside.
    return !hit.collider->gameObject().getComponentInParent<kits::shooter::EnemyCharacter>() &&
           !hit.collider->gameObject().getComponent<engine::Rigidbody>();
}

std::vector<Waypoint> Eyes::route(engine::Vec3 to) const {
    engine::World& world = app_.engine().world();
    const kits::vehicles::RoadGraph* roads = kits::vehicles::RoadGraph::find(world);
    const auto byRoad = [&](engine::Vec3 from, engine::Vec3 goal) {
        std::vector<Waypoint> path;
        for (engine::Vec3 p : roads ? roads->route(from, goal) : std::vector<engine::Vec3>{goal})
            path.push_back({p, false});
        return path;
    };
    // Up on a deck and not there yet: the ramp whose top is nearest to the goal.
    if (to.y > me_.y + 2.5f) {
        const Ramp* best = nullptr;
        const std::vector<Ramp> all = ramps(world);
        for (const Ramp& r : all)
            if (flatLength(r.top - to) < kRampReach &&
                (!best || flatLength(r.top - to) < flatLength(best->top - to)))
                best = &r;
        if (best) {
            std::vector<Waypoint> path;
            // Already on it: on up.
            const bool onIt = me_.y > best->foot.y + 0.5f;
            if (!onIt) {
                path = byRoad(me_, best->approach);
                path.back().careful = true;
                path.push_back({best->foot, true});
            }
            path.push_back({best->top, true});
            path.push_back({to, true});
            return path;
        }
    }
    return byRoad(me_, to);
}

} // namespace app::autoplay

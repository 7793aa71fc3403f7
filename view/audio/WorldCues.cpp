/*
 * Turns changes in the world's state into sound cues by comparing what a frame shows with values
 * kept from the one before. update() first refreshes the tracked objects, then runs the detectors
 * in turn, and they append to one list. A detector stores its new baseline as it goes, so a second
 * call in the same frame would find nothing changed, and a skipped frame merges the changes of two
 * into one comparison.
 */
#include "view/audio/WorldCues.h"

#include "engine/loop/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/mission/FootInputDriver.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/InputControl.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"
#include "kits/vehicles/VehicleController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace view::audio {

namespace {

// The world is searched for what sounds when a scene opens and then once a second: a search
// walks every object.
constexpr std::uint64_t kSearchFrames = 60;

std::string lowerCase(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

engine::Vec3 placeOf(const engine::GameObject& o) {
    return o.transform().position();
}

} // namespace

void WorldCues::reset() {
    *this = WorldCues();
}

std::vector<Cue> WorldCues::update(engine::Engine& run) {
    findThings(run);
    std::vector<Cue> out;
    gun(out);
    steps(out);
    hits(out);
    vehicles(out);
    helicopters(out);
    return out;
}

// Keeps what was tracked (its last values) and adds what is new.
void WorldCues::findThings(engine::Engine& run) {
    const std::uint64_t frame = run.time().frameCount;
    const void* scene = run.world().activeScene();
    // A changed scene is searched at once; otherwise a search at frame 100 holds until frame 160.
    // searched_ lets the first call through even at frame 0.
    if (searched_ && scene == scene_ && frame < lastSearch_ + kSearchFrames)
        return;
    scene_ = scene;
    searched_ = true;
    lastSearch_ = frame;
    engine::World& world = run.world();
    if (!foot_.get())
        foot_ = engine::Ref<game::FootInputDriver>(world.findFirst<game::FootInputDriver>(false));
    if (!player_.get())
        player_ = engine::Ref<kits::shooter::PlayerCharacter>(
            world.findFirst<kits::shooter::PlayerCharacter>(false));
    // Drops entries whose object is gone, then adds unknown objects with their present value as
    // the baseline, so that being discovered is not itself taken for a change.
    auto refresh = [](std::vector<Tracked>& list, const auto& found, auto value, auto flag) {
        std::erase_if(list, [](const Tracked& t) { return !t.object.get(); });
        for (auto* c : found) {
            engine::GameObject* o = &c->gameObject();
            const bool known = std::any_of(list.begin(), list.end(),
                                           [o](const Tracked& t) { return t.object.get() == o; });
            if (!known)
                list.push_back({engine::Ref<engine::GameObject>(o), value(*c), flag(*c)});
        }
    };
    refresh(
        vehicles_, world.findAll<kits::vehicles::VehicleController>(true),
        [](const kits::vehicles::VehicleController& v) { return std::abs(v.speed()); },
        [](const kits::vehicles::VehicleController&) { return false; });
    refresh(
        helicopters_, world.findAll<game::HelicopterHealthScript>(true),
        [](const game::HelicopterHealthScript& h) { return h.helicopterHealth; },
        // A newly found flying helicopter starts its rotor below (flag false: not heard yet).
        [](const game::HelicopterHealthScript&) { return false; });
    refresh(
        enemies_, world.findAll<kits::shooter::EnemyCharacter>(true),
        [](const kits::shooter::EnemyCharacter& e) { return e.hitPoints; },
        [](const kits::shooter::EnemyCharacter& e) { return e.dead; });
}

void WorldCues::gun(std::vector<Cue>& out) {
    const game::FootInputDriver* foot = foot_.get();
    const kits::shooter::WeaponManager* rack =
        foot ? (foot->weapons
                    ? foot->weapons.get()
                    : foot->gameObject().getComponentInChildren<kits::shooter::WeaponManager>())
             : nullptr;
    const kits::shooter::Weapon* w = rack && foot->isActiveAndEnabled() ? rack->current() : nullptr;
    const auto* input = foot ? foot->gameObject().getComponent<game::InputControl>() : nullptr;
    const bool trigger = input && input->firePress;
    if (!w) {
        // Forgetting the slot makes the weapon drawn next only set a baseline. The trigger is
        // still followed, so one held down through the gap does not count as a fresh press.
        slot_ = -1;
        triggerWas_ = trigger;
        return;
    }
    // Counts are compared only while the same slot stays in hand; otherwise swapping a full
    // magazine for a half-empty one would sound like a shot.
    if (rack->currentWeapon == slot_) {
        // A magazine going from 30 to 29 is a shot; from 5 to 30 while the spares fall from 90 to
        // 65 is a reload, and a rise that costs no spares stays silent. The branch order matters:
        // a press that fires the last round is caught here, so it does not click as well.
        if (w->ammoInMagazine < ammo_)
            out.push_back({"shot_" + lowerCase(w->gameObject().name()), {}, false, {}});
        else if (w->ammoInMagazine > ammo_ && w->spareAmmo < spare_)
            out.push_back({"reload", {}, false, {}});
        else if (trigger && !triggerWas_ && w->owned && w->ammoInMagazine == 0)
            out.push_back({"empty_click", {}, false, {}});
    }
    slot_ = rack->currentWeapon;
    ammo_ = w->ammoInMagazine;
    spare_ = w->spareAmmo;
    triggerWas_ = trigger;
}

void WorldCues::steps(std::vector<Cue>& out) {
    const game::FootInputDriver* foot = foot_.get();
    const bool live = foot && foot->isActiveAndEnabled();
    if (!live) {
        // The distance in walked_ is kept but the old position is not trusted: the first live
        // frame only sets footAt_, so ground covered in between makes no footstep.
        footLive_ = false;
        return;
    }
    const engine::Vec3 at = placeOf(foot->gameObject());
    if (footLive_) {
        // Along the ground only: a jump or a fall is no step.
        walked_ += std::hypot(at.x - footAt_.x, at.z - footAt_.z);
        if (walked_ >= kStepMetres) {
            // Keeps the remainder, so the rhythm does not drift: 1.5 m walked plus 0.3 m gives one
            // step and leaves 0.2. A long move in a single frame still gives one step.
            walked_ = std::fmod(walked_, kStepMetres);
            out.push_back({"footstep", {}, false, {}});
        }
    }
    footLive_ = true;
    footAt_ = at;
}

void WorldCues::hits(std::vector<Cue>& out) {
    if (const kits::shooter::PlayerCharacter* p = player_.get()) {
        // playerHealth_ starts at 0, so first seeing a player with positive health is no hit. It
        // is refreshed during a restart too, which keeps that drop from being reported afterwards.
        if (p->hitPoints < playerHealth_ && !p->restarting) {
            out.push_back({"hit", {}, false, {}});
            // A shot from afar is heard from the nearest enemy armed with a gun.
            if (!p->lastHitWasMelee)
                if (const engine::GameObject* shooter = nearestGunman(placeOf(p->gameObject())))
                    out.push_back({"shot_rifle", placeOf(*shooter), true, {}});
        }
        playerHealth_ = p->hitPoints;
    }
    for (Tracked& t : enemies_) {
        const engine::GameObject* o = t.object.get();
        const auto* e = o ? o->getComponent<kits::shooter::EnemyCharacter>() : nullptr;
        if (!e)
            continue;
        if (e->hitPoints < t.value)
            out.push_back({"hit", placeOf(*o), true, {}});
        t.value = e->hitPoints;
    }
}

const engine::GameObject* WorldCues::nearestGunman(engine::Vec3 target) const {
    const engine::GameObject* nearest = nullptr;
    float best = 0.f;
    for (const Tracked& t : enemies_) {
        const engine::GameObject* o = t.object.get();
        const auto* a = o ? o->getComponent<kits::shooter::EnemyAttack>() : nullptr;
        if (!a || a->melee || !a->isActiveAndEnabled())
            continue;
        const float d = glm::distance(placeOf(*o), target);
        // An enemy counts only if its own range covers the distance: one 30 m away with a range of
        // 20 is passed over even when there is no other. On a tie the earlier entry stays.
        if (d <= a->range && (!nearest || d < best)) {
            best = d;
            nearest = o;
        }
    }
    return nearest;
}

void WorldCues::vehicles(std::vector<Cue>& out) {
    for (Tracked& t : vehicles_) {
        const engine::GameObject* o = t.object.get();
        const auto* v = o ? o->getComponent<kits::vehicles::VehicleController>() : nullptr;
        if (!v)
            continue;
        const float speed = std::abs(v->speed());
        // Parked, switched off or made kinematic, a vehicle stops dead without a crash.
        const auto* body = o->getComponent<engine::Rigidbody>();
        const bool driven = v->isActiveAndEnabled() && body && !body->isKinematic;
        // A drop from 12 to 4 within one frame is a crash, from 12 to 6 is not. The baseline below
        // is updated even for an undriven vehicle, so its stop is not reported later.
        if (t.value - speed >= kCrashSpeedDrop && driven)
            out.push_back({"crash", placeOf(*o), true, {}});
        t.value = speed;
    }
}

void WorldCues::helicopters(std::vector<Cue>& out) {
    for (Tracked& t : helicopters_) {
        const engine::GameObject* o = t.object.get();
        const auto* h = o ? o->getComponent<game::HelicopterHealthScript>() : nullptr;
        if (!h || !o->activeInHierarchy())
            continue;
        if (!t.flag && !h->helicopterDestroy) {
            t.flag = true; // its rotor, for as long as it flies
            out.push_back({"helicopter_rotor", placeOf(*o), true, t.object});
        }
        // t.value doubles as the mark that the explosion is still due: setting it to 0 afterwards
        // keeps a wreck from exploding again on the next frame.
        if (h->helicopterDestroy && t.value > 0.f) {
            out.push_back({"helicopter_rotor", placeOf(*o), true, t.object, true});
            out.push_back({"explosion", placeOf(*o), true, {}});
            t.value = 0.f;
        }
        // The floor of 1 covers a helicopter whose health reaches 0 before helicopterDestroy is
        // set: the value stays at 1, so the fall still passes the test above.
        if (!h->helicopterDestroy)
            t.value = std::max(h->helicopterHealth, 1.f);
    }
}

} // namespace view::audio

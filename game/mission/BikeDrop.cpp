#include "game/mission/BikeDrop.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

constexpr double presentationSettle = 0.75; // game time

} // namespace

void BikeDrop::start() {
    if (getOutPosition)
        return;
    // A new child starts at the parent's origin with no rotation of its own.
    getOutPosition = &world().createObject("Get Out Position", &gameObject());
}

// Every activation (a spawn included) brings the riding presentation up, mounted or not.
void BikeDrop::onEnable() {
    GetIn();
}

void BikeDrop::GetIn() {
    startRoutine(In());
    engine::runLog().info("show");
}

engine::Routine BikeDrop::Act() {
    if (opened || temp)
        co_return;
    GetIn();
    opened = true;
    temp = true;
    co_await engine::seconds(waitTime);
    temp = false;
}

void BikeDrop::BikeExitbtn() {
    startRoutine(Out());
    opened = false;
    temp = false;
}

// Leaves `opened` set on purpose: after a parking dismount only BikeExitbtn re-arms the mount.
void BikeDrop::GetOut() {
    startRoutine(Out());
}

engine::Routine BikeDrop::In() {
    engine::setActive(BikeCamera, true);
    engine::setActive(firstRider(), true);
    engine::setActive(VehcileControls, true);
    co_await engine::seconds(presentationSettle);
}

// Two frames: the camera, controls and rider go first; the bike goes one frame later, so the
// camera is never left following a bike that is already gone.
engine::Routine BikeDrop::Out() {
    engine::setActive(VehcileControls, false);
    engine::setActive(BikeCamera, false);
    engine::setActive(firstRider(), false);
    co_await engine::nextFrame();
    engine::setActive(bikeenter, false);
    engine::setActive(VehcileControls, false);
    gameObject().setActive(false);
}

engine::GameObject* BikeDrop::firstRider() const {
    return BikeRider.empty() ? nullptr : BikeRider.front().get();
}

void BikeDrop::describe(engine::meta::TypeBuilder<BikeDrop>& t) {
    using B = BikeDrop;
    t.field("BikeRider", &B::BikeRider)
        .help("the rider models; only the first is switched")
        .field("BikeCamera", &B::BikeCamera)
        .help("the camera rig that follows the bike")
        .field("getOutPosition", &B::getOutPosition)
        .help("where the rider gets off; made at start-up when the scene gives none")
        .field("bikeenter", &B::bikeenter)
        .help("switched off when the player gets off")
        .field("opened", &B::opened)
        .help("the player is on the bike")
        .field("waitTime", &B::waitTime)
        .help("seconds of game time the mount lock holds after getting on")
        .field("temp", &B::temp)
        .help("the mount lock, against a second mount while the first settles")
        .field("VehcileControls", &B::VehcileControls)
        .help("the on-screen bike controls")
        .op("GetIn", &B::GetIn)
        .help("brings the bike's camera, rider and controls up")
        .op("Act", &B::Act)
        .help("routine: mounts the bike, locked against a second request for a moment")
        .op("BikeExitbtn", &B::BikeExitbtn)
        .help("gets the rider off: the presentation goes down and the bike is switched off")
        .op("GetOut", &B::GetOut)
        .help("takes the presentation down without clearing the riding flags (parking)")
        .op("In", &B::In)
        .help("routine: switches the camera, rider and controls on")
        .op("Out", &B::Out)
        .help("routine: switches them off, then the bike itself");
}

} // namespace game

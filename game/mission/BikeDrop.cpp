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
        .field("BikeCamera", &B::BikeCamera)
        .field("getOutPosition", &B::getOutPosition)
        .field("bikeenter", &B::bikeenter)
        .field("opened", &B::opened)
        .field("waitTime", &B::waitTime)
        .field("temp", &B::temp)
        .field("VehcileControls", &B::VehcileControls)
        .op("GetIn", &B::GetIn)
        .op("Act", &B::Act)
        .op("BikeExitbtn", &B::BikeExitbtn)
        .op("GetOut", &B::GetOut)
        .op("In", &B::In)
        .op("Out", &B::Out);
}

} // namespace game

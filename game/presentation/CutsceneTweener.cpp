/*
 * Plays a list of camera shots in a ring for as long as the component stays enabled. For each shot
 * `placeAtStart` cuts the camera to the start marker and `ChangeCamera` tweens it to the end
 * marker; on completion `NextCamera` steps `index`, pauses and calls both again. `index` and the
 * handle `shot_` are the shared state. Apart from this, `update` turns the sky.
 */
#include "game/presentation/CutsceneTweener.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace game {

void TransitionTween::describe(engine::meta::TypeBuilder<TransitionTween>& t) {
    t.field("startingTransform", &TransitionTween::startingTransform)
        .help("the marker whose place and facing the shot begins at")
        .field("endingTransform", &TransitionTween::endingTransform)
        .help("the marker whose place and facing the shot ends at")
        .field("tweenDuration", &TransitionTween::tweenDuration)
        .help("seconds the shot lasts");
}

void CutsceneTweener::onEnable() {
    if (CameraTransform.empty())
        return;
    // Enabling starts again from the first shot, wherever the last run stopped.
    index = 0;
    placeAtStart();
    ChangeCamera();
}

// The shot in flight moves another object (the camera): it must not outlive the cutscene.
void CutsceneTweener::onDisable() {
    shot_.kill();
}

void CutsceneTweener::update() {
    if (CameraTransform.empty())
        return;
    const double now = engine::runTime().time;
    // The angle is worked out from the total game time, not added up frame by frame, so it does
    // not depend on the frame rate.
    engine::render::RenderSettings::current().skybox.setFloat(
        "_Rotation", kSkyDegreesPerSecond * static_cast<float>(now));
}

void CutsceneTweener::placeAtStart() {
    // `index` is a public, described field and can be set from outside, so it is checked before it
    // is used on the list.
    if (index < 0 || index >= static_cast<int>(CameraTransform.size()))
        return;
    engine::GameObject* camera = cameraObject.get();
    const engine::GameObject* marker = CameraTransform[index].startingTransform.get();
    if (!camera || !marker)
        return;
    camera->transform().setPosition(marker->transform().position());
    camera->transform().setRotation(marker->transform().rotation());
}

void CutsceneTweener::ChangeCamera() {
    // The old shot is stopped before any check, so two sequences never pull at the camera
    // together, and an index out of range leaves no shot running.
    shot_.kill();
    if (index < 0 || index >= static_cast<int>(CameraTransform.size()))
        return;
    const TransitionTween& shot = CameraTransform[index];
    engine::GameObject* camera = cameraObject.get();
    const engine::GameObject* end = shot.endingTransform.get();
    // Without a camera or an end marker no sequence is made, so no completion follows to bring on
    // the next shot.
    if (!camera || !end)
        return;
    const engine::Ref<CutsceneTweener> self(this);
    // `join` runs the turn alongside the move, so the shot lasts `tweenDuration` and not twice
    // that.
    shot_ =
        engine::tween::sequence()
            .append(engine::tween::move(*camera, end->transform().position(), shot.tweenDuration))
            .join(
                engine::tween::rotate(*camera, end->transform().eulerAngles(), shot.tweenDuration))
            .target(gameObject())
            .onComplete([self] {
                // The cutscene may be gone when the shot ends, so it is looked up through the
                // reference first.
                if (CutsceneTweener* c = self.get())
                    c->startRoutine(c->NextCamera());
            });
}

engine::Routine CutsceneTweener::NextCamera() {
    if (CameraTransform.empty())
        co_return;
    // Steps round the list, so with three shots 2 is followed by 0; the empty check above keeps
    // the divisor from being zero. The step comes before the pause, so during it `index` already
    // names the coming shot while the camera rests at the end of the last.
    index = (index + 1) % static_cast<int>(CameraTransform.size());
    co_await engine::realtime(kPauseSeconds);
    // The cut has to come before `ChangeCamera`, whose tweens start from wherever the camera
    // stands.
    placeAtStart();
    ChangeCamera();
}

void CutsceneTweener::describe(engine::meta::TypeBuilder<CutsceneTweener>& t) {
    t.field("cameraObject", &CutsceneTweener::cameraObject)
        .help("the camera, or camera rig, that is moved")
        .field("CameraTransform", &CutsceneTweener::CameraTransform)
        .help("the shots, in playing order")
        .field("index", &CutsceneTweener::index)
        .help("the shot being played")
        .op("ChangeCamera", &CutsceneTweener::ChangeCamera)
        .help("plays the current shot")
        .op("NextCamera", &CutsceneTweener::NextCamera)
        .help("routine: after a pause moves on to the next shot and plays it");
}

} // namespace game

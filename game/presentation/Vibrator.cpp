/*
 * Runs two endless motions on one object: a wiggle that keeps queuing its successor, and a looping
 * scale. Disabling cancels both.
 */
#include "game/presentation/Vibrator.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

// The object reference must be set first, since both starters return when it is empty. The
// rotation starts at one extreme so that the first half-swing covers the full 30 degrees.
void Vibrator::onEnable() {
    myTransform = &gameObject();
    transform().setLocalEulerAngles({0.f, 0.f, -kSwingDegrees});
    Animate(0.f);
    Scale();
}

void Vibrator::onDisable() {
    if (engine::GameObject* o = myTransform.get())
        engine::tween::killTweensOf(*o);
}

// Each wiggle queues the next as it starts. Ten half-swings of 0.075 s take 0.75 s, leaving 0.75 s
// of rest in the 1.5 s period; more than 20 would run into the next wiggle.
void Vibrator::Animate(float delay) {
    engine::GameObject* o = myTransform.get();
    if (!o)
        return;
    const engine::Ref<Vibrator> self(this);
    engine::tween::localRotate(*o, {0.f, 0.f, kSwingDegrees}, kHalfSwingSeconds)
        .loops(numberOfLoops, engine::tween::LoopType::Yoyo)
        .delay(delay)
        .onStart([self] {
            if (Vibrator* v = self.get())
                v->Animate(kWigglePeriod);
        });
}

void Vibrator::Scale() {
    if (engine::GameObject* o = myTransform.get())
        engine::tween::scale(*o, targetScale, 1.f).loops(-1, engine::tween::LoopType::Yoyo);
}

void Vibrator::describe(engine::meta::TypeBuilder<Vibrator>& t) {
    t.field("targetScale", &Vibrator::targetScale)
        .help("the scale it breathes up to, once a second each way")
        .field("numberOfLoops", &Vibrator::numberOfLoops)
        .help("half-swings of 15 degrees in each wiggle")
        .field("myTransform", &Vibrator::myTransform)
        .help("the object that wiggles and breathes")
        .op("Animate", &Vibrator::Animate)
        .help("starts a wiggle after the seconds of game time given; one follows every 1.5 s")
        .op("Scale", &Vibrator::Scale)
        .help("starts the breathing of the scale");
}

} // namespace game

/*
 * One endless routine keeps the rhythm, and `SetPosition` turns each place into a tween whose
 * callbacks do the rest. At a change the showing item goes Right and is hidden on landing, while
 * the next goes Left, still hidden, and on landing there sends itself to Middle. Enabling hides
 * the items and replaces the running routine.
 */
#include "game/presentation/CarouselTweener.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "game/presentation/SoundManager.h"

namespace game {

namespace {

// A marker that is unset or gone reads as the anchored origin.
engine::Vec3 markerOf(const engine::Ref<engine::GameObject>& marker) {
    const engine::GameObject* m = marker.get();
    return m ? m->transform().anchoredPosition3D() : engine::Vec3(0.f);
}

} // namespace

void CarouselTweener::onEnable() {
    for (const engine::Ref<engine::GameObject>& item : carouselObjects)
        engine::setActive(item, false);
    // Re-enabling only the component must not leave two carousels running.
    if (carousel_)
        stopRoutine(carousel_);
    carousel_ = startRoutine(Carousel());
}

engine::Routine CarouselTweener::Carousel() {
    // An empty list ends the routine here, which also keeps the modulo below from dividing by
    // zero.
    if (carouselObjects.empty()) {
        co_await engine::nextFrame();
        co_return;
    }
    std::size_t index = 0;
    SetPosition(Position::Middle, carouselObjects[index]);
    for (;;) {
        co_await engine::realtime(kShowSeconds);
        SetPosition(Position::Right, carouselObjects[index]);
        // Wraps round the list: with three items the index runs 0, 1, 2, 0.
        index = (index + 1) % carouselObjects.size();
        SetPosition(Position::Left, carouselObjects[index]);
        if (SoundManager* s = SoundManager::Instance().get())
            s->WhooshSound();
    }
}

void CarouselTweener::SetPosition(Position position, const engine::Ref<engine::GameObject>& item) {
    engine::GameObject* o = item.get();
    if (!o)
        return;
    // The callbacks run after this call has returned, so they hold references that can be tested,
    // not raw pointers.
    const engine::Ref<CarouselTweener> self(this);
    switch (position) {
    case Position::Right:
        engine::tween::anchorPos3D(*o, markerOf(rightMostTransform), kSlideSeconds)
            .onComplete([item] { engine::setActive(item, false); });
        break;
    case Position::Left:
        engine::tween::anchorPos3D(*o, markerOf(leftMostTransform), kJumpSeconds)
            .onComplete([self, item] {
                // Chaining from the landing makes the slide to the middle start at the left marker
                // and not at the place where the item was last hidden.
                if (CarouselTweener* c = self.get())
                    c->SetPosition(Position::Middle, item);
            });
        break;
    case Position::Middle:
        // Showing the item at the start of this slide, and not earlier, keeps the jump to the left
        // marker out of sight.
        engine::tween::anchorPos3D(*o, markerOf(middleTransform), kSlideSeconds).onStart([item] {
            engine::setActive(item, true);
        });
        break;
    }
}

void CarouselTweener::describe(engine::meta::TypeBuilder<CarouselTweener>& t) {
    t.field("carouselObjects", &CarouselTweener::carouselObjects)
        .help("the items shown one after another, each for 2 s")
        .field("leftMostTransform", &CarouselTweener::leftMostTransform)
        .help("the marker an item slides in from")
        .field("middleTransform", &CarouselTweener::middleTransform)
        .help("the marker the showing item stands at")
        .field("rightMostTransform", &CarouselTweener::rightMostTransform)
        .help("the marker the showing item slides out to before it hides");
}

} // namespace game

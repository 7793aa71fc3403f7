/*
 * `SpawnCoins` chooses a start point by the canvas's render mode, makes the marker there under the
 * canvas and hands it to `MoveCoins`. That moves it under this object and tweens its anchored
 * position to zero, which brings it to the counter. Other code finds the manager through a
 * reference kept with the run's singletons.
 */
#include "game/presentation/CoinAnimationManager.h"

#include "engine/input/Input.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenManager.h"

namespace game {

namespace {

// The class's static, kept per run so a restart starts with none recorded.
struct CoinAnimationStatics {
    engine::Ref<CoinAnimationManager> instance;
};

// Returns a copy, so the described property reads the reference without giving access to the
// stored one.
engine::Ref<CoinAnimationManager> recordedInstance() {
    return CoinAnimationManager::instance();
}

} // namespace

engine::Ref<CoinAnimationManager>& CoinAnimationManager::instance() {
    return engine::runSingletons().get<CoinAnimationStatics>().instance;
}

void CoinAnimationManager::awake() {
    // Each manager that wakes replaces the one recorded before it.
    instance() = this;
}

// `pos` is also the fallback when there is no canvas, or when a camera canvas has no usable
// camera.
engine::Vec3 CoinAnimationManager::startPoint(engine::Vec3 pos) const {
    const engine::ui::Canvas* canvas = _canvas.get();
    if (!canvas)
        return pos;
    const engine::Vec3 pointer = engine::input::Input::mousePosition();
    switch (canvas->renderMode) {
    case engine::ui::RenderMode::ScreenSpaceOverlay:
        return pointer;
    case engine::ui::RenderMode::ScreenSpaceCamera: {
        const engine::GameObject* camObject = canvas->worldCamera.get();
        const engine::render::Camera* cam =
            camObject ? camObject->getComponent<engine::render::Camera>() : nullptr;
        // The pointer has only x and y; the canvas's plane distance serves as the depth, so that
        // the point lies on the canvas plane.
        return cam ? cam->screenToWorldPoint({pointer.x, pointer.y, canvas->planeDistance}) : pos;
    }
    case engine::ui::RenderMode::WorldSpace:
        break;
    }
    return pos;
}

void CoinAnimationManager::SpawnCoins(engine::Vec3 pos) {
    // Despite its name this holds the start of the flight; the end is the zero anchored position
    // in `MoveCoins`.
    finalPos = startPoint(pos);
    engine::ui::Canvas* canvas = _canvas.get();
    engine::GameObject* marker =
        engine::instantiate(world(), markerPrefab, finalPos, engine::math::identity(),
                            canvas ? &canvas->gameObject() : nullptr);
    if (marker)
        MoveCoins(*marker);
}

void CoinAnimationManager::MoveCoins(engine::GameObject& obj) {
    // The new parent comes first, because the anchored positions set below are relative to it.
    obj.setParent(&gameObject());
    // An anchored position is the interface's own coordinate, apart from the world pose: set
    // it to where the marker was made, seen from this object, so the flight starts there.
    const engine::Vec3 offset = obj.transform().position() - transform().position();
    // With this object at (900, 500) and the marker made at (400, 200), the offset is (-500,
    // -300), and the flight runs from there to (0, 0).
    obj.transform().setAnchoredPosition({offset.x, offset.y});
    const engine::Ref<engine::GameObject> marker(&obj);
    // The marker is switched off on arrival, not destroyed; the reference lets the callback
    // outlast this call.
    engine::tween::anchorPos(obj, {0.f, 0.f}, kFlightSeconds).onComplete([marker] {
        engine::setActive(marker, false);
    });
}

void CoinAnimationManager::describe(engine::meta::TypeBuilder<CoinAnimationManager>& t) {
    t.staticProperty("instance", &recordedInstance)
        .help("the coin manager made last")
        .field("markerPrefab", &CoinAnimationManager::markerPrefab)
        .help("the coin marker template, an interface element")
        .field("_canvas", &CoinAnimationManager::_canvas)
        .help("the canvas the markers are made on")
        .field("finalPos", &CoinAnimationManager::finalPos)
        .help("where the last marker was made")
        .op("SpawnCoins", &CoinAnimationManager::SpawnCoins)
        .help("makes a coin marker at the point given and flies it to the counter");
}

} // namespace game

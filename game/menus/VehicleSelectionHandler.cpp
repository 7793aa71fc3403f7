/*
 * Turns the preview and zooms the main camera from the pointer each frame, and formats prices for
 * display. Holding the button builds up a timer that fades the interface out once; a press or
 * release resets it and fades the interface back in. Turn and field of view are both eased from
 * their last values.
 */
#include "game/menus/VehicleSelectionHandler.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/loop/Run.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cstdlib>

namespace game {

namespace {
// Clamping t keeps a long frame from overshooting: a delta of 0.5 s times 5 gives 2.5, which is
// cut to 1 and lands on b.
float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
} // namespace

void VehicleSelectionHandler::start() {
    openAt(1);
}

std::string VehicleSelectionHandler::groupedNumber(int value) {
    // Widened before abs because the lowest int has no positive int counterpart.
    const std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: for 1500, at i = 1 three
        // are left, giving 1,500.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void VehicleSelectionHandler::showPrice(int value) {
    if (!price)
        return;
    if (auto* text = price->gameObject().getComponentInChildren<engine::ui::Text>(true))
        text->text = groupedNumber(value);
}

void VehicleSelectionHandler::showPriceLabel(bool shown) {
    if (price)
        price->gameObject().setActive(shown);
}

void VehicleSelectionHandler::fadeInterface(float alpha) {
    if (engine::ui::CanvasGroup* group = canvasGroup.get())
        engine::ui::fadeTo(*group, alpha, fadeTime);
}

void VehicleSelectionHandler::update() {
    using engine::input::Input;
    engine::render::Camera* camera = engine::render::Camera::main();
    if (!camera)
        return;
    const float delta = static_cast<float>(engine::runTime().deltaTime);
    if (Input::getMouseButtonDown(0) || Input::getMouseButtonUp(0)) {
        timeSpent = 0.f;
        isUIFadeSet = false;
        fadeInterface(1.f);
    }
    float targetFieldOfView = idleFieldOfView;
    if (Input::getMouseButton(0)) {
        timeSpent += delta;
        const float drag = std::clamp(Input::getAxis("Mouse X"), -dragLimit, dragLimit);
        x = lerp(x, drag * cameraRotateSpeed, delta * 2.4f);
        camera->setFieldOfView(std::clamp(camera->fieldOfView(), heldFieldOfView, idleFieldOfView));
        targetFieldOfView = heldFieldOfView;
    } else {
        // Released, the turn eases towards a slow 0.015 degrees a frame; a held drag reaches at
        // most 2 * 1.5 = 3 either way.
        x = lerp(x, cameraRotateSpeed * 0.01f, delta * 5.f);
    }
    camera->setFieldOfView(lerp(camera->fieldOfView(), targetFieldOfView, delta));
    if (timeSpent > fadeAfter && !isUIFadeSet) {
        // The flag keeps the fade from being restarted on every later frame of the same hold.
        isUIFadeSet = true;
        fadeInterface(0.f);
    }
    if (engine::GameObject* pivot = camera->gameObject().parent()) {
        engine::Transform& t = pivot->transform();
        t.setEulerAngles(t.eulerAngles() + engine::Vec3(0.f, x, 0.f));
    }
}

} // namespace game

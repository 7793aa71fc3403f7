/*
 * Records host input by stamping each event with the number of the coming frame. Reads compare
 * that stamp with the current frame, so an event expires by itself when the count moves on.
 */
#include "engine/input/InputSystem.h"

#include "engine/loop/Engine.h"

#include <algorithm>

namespace engine::input {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {}

std::int64_t InputSystem::frame() const {
    return engine_.time().frameCount;
}

void InputSystem::pointerDown() {
    // A repeated press while held keeps the first stamp, so it makes no second down edge. A press
    // and release before the same frame both show in it, though held_ is already false.
    if (held_)
        return;
    held_ = true;
    downFrame_ = nextFrame();
}

void InputSystem::pointerUp() {
    if (!held_)
        return;
    held_ = false;
    upFrame_ = nextFrame();
}

void InputSystem::pointerMove(float dx, float dy) {
    // The first move for a new frame discards the old sum; moves of 5 and 3 pixels then read as 8.
    if (moveFrame_ != nextFrame())
        delta_ = Vec2{0.f};
    moveFrame_ = nextFrame();
    delta_ += Vec2{dx, dy};
    position_ += Vec2{dx, dy};
}

void InputSystem::setPointerPosition(Vec2 pixels) {
    // Leaves delta_ alone, so a jump does not show on the mouse axes.
    position_ = pixels;
}

void InputSystem::pressKey(KeyCode key) {
    auto it = std::find_if(keyFrames_.begin(), keyFrames_.end(),
                           [key](const auto& k) { return k.first == key; });
    if (it == keyFrames_.end())
        keyFrames_.emplace_back(key, nextFrame());
    else
        it->second = nextFrame();
}

bool InputSystem::keyWentDown(KeyCode key) const {
    return std::any_of(keyFrames_.begin(), keyFrames_.end(),
                       [&](const auto& k) { return k.first == key && thisFrame(k.second); });
}

float InputSystem::axis(std::string_view name) {
    if (name == "Mouse X")
        return pointerDelta().x * kMouseAxisPerPixel;
    if (name == "Mouse Y")
        return pointerDelta().y * kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel" || name == "Horizontal" || name == "Vertical")
        return 0.f;
    // insert() reports true only for a new name, which limits the warning to one per name.
    if (reportedAxes_.insert(std::string(name)).second)
        engine_.log().warning("input: unknown axis \"" + std::string(name) + "\" reads 0");
    return 0.f;
}

} // namespace engine::input

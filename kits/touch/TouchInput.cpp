/*
 * Keeps button, axis and published-name state in three maps that gain an entry the first time a
 * name is written or published. Edges and nudges are stamped with the coming frame's number, and
 * readers compare that stamp with the current frame, so they expire without a clearing pass. Held
 * state and plain axis values change at once. Publishing is separate bookkeeping: writes don't
 * consult it and releaseAll leaves it alone.
 */
#include "kits/touch/TouchInput.h"

#include "engine/loop/Engine.h"

namespace kits::touch {

TouchInput& TouchInput::current() {
    return of(engine::run());
}

TouchInput& TouchInput::of(engine::Engine& run) {
    return run.singletons().get<TouchInput>();
}

std::int64_t TouchInput::frame() {
    engine::Engine* e = engine::runOrNull();
    return e ? e->time().frameCount : 0;
}

void TouchInput::setButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        it = buttons_.emplace(std::string(name), ButtonState{}).first;
    ButtonState& b = it->second;
    // Repeating the current state must not stamp a new edge, or a held button would read as
    // pressed again.
    if (b.held == down)
        return;
    // A press and release both made during frame 10 stamp 11 twice: in frame 11 both edges read
    // true though the button is no longer held.
    b.held = down;
    (down ? b.downFrame : b.upFrame) = frame() + 1;
}

void TouchInput::setAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        it = axes_.emplace(std::string(name), AxisState{}).first;
    it->second.value = value;
}

void TouchInput::nudgeAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        it = axes_.emplace(std::string(name), AxisState{}).first;
    AxisState& a = it->second;
    const std::int64_t next = frame() + 1;
    // Writes of 0.2 and 0.3 during frame 10 share stamp 11 and sum to 0.5; a different stamp
    // starts the sum afresh.
    a.nudge = a.nudgeFrame == next ? a.nudge + value : value;
    a.nudgeFrame = next;
}

void TouchInput::releaseAll() {
    for (auto& [name, b] : buttons_)
        if (b.held) {
            b.held = false;
            b.upFrame = frame() + 1;
        }
    // The reset also drops a nudge still waiting for the next frame.
    for (auto& [name, a] : axes_)
        a = AxisState{};
}

bool TouchInput::button(std::string_view name) const {
    const auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool TouchInput::buttonDown(std::string_view name) const {
    const auto it = buttons_.find(name);
    return it != buttons_.end() && thisFrame(it->second.downFrame);
}

bool TouchInput::buttonUp(std::string_view name) const {
    const auto it = buttons_.find(name);
    return it != buttons_.end() && thisFrame(it->second.upFrame);
}

float TouchInput::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    if (it == axes_.end())
        return 0.f;
    const AxisState& a = it->second;
    return a.value + (thisFrame(a.nudgeFrame) ? a.nudge : 0.f);
}

void TouchInput::publish(std::string_view name, bool movement) {
    auto it = published_.find(name);
    if (it == published_.end())
        it = published_.emplace(std::string(name), Published{}).first;
    ++it->second.count;
    // Once one publisher marks the name as movement it stays so until the last one withdraws and
    // the entry is erased.
    it->second.movement = it->second.movement || movement;
}

void TouchInput::withdraw(std::string_view name) {
    auto it = published_.find(name);
    if (it == published_.end())
        return;
    if (--it->second.count <= 0)
        published_.erase(it);
}

bool TouchInput::isPublished(std::string_view name) const {
    return published_.find(name) != published_.end();
}

bool TouchInput::isMovementAxis(std::string_view name) const {
    const auto it = published_.find(name);
    return it != published_.end() && it->second.movement;
}

std::vector<std::string> TouchInput::published() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : published_)
        names.push_back(name);
    return names;
}

} // namespace kits::touch

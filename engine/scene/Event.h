#pragma once
// A list of bindings set in a scene file (a button's click, a slider's value change): each
// names a target component and one of its registered operations, with at most one argument.
// Bindings are resolved when the scene loads; a binding that does not resolve is a load
// error, never a failure at the click.

#include "engine/EngineFwd.h"
#include "engine/core/Signal.h"
#include "engine/meta/Value.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct EventBinding {
    Ref<Component> target;
    const meta::OpInfo* op = nullptr;
    std::optional<meta::Value> argument;
    // Text of the binding as written, for messages: "/Canvas/Pause:LevelManager.PauseGame".
    std::string description;
};

class Event {
  public:
    std::vector<EventBinding> bindings;

    Event() = default;
    // A copy takes the bindings; listeners are held by their connections and stay with the
    // event they were added to.
    Event(const Event& other) : bindings(other.bindings) {}
    Event& operator=(const Event& other) {
        bindings = other.bindings;
        return *this;
    }

    // Listeners from code, on the engine's signal: each lasts as long as its connection.
    [[nodiscard]] Connection addListener(std::function<void()> listener) {
        return listeners_.connect(std::move(listener));
    }
    void removeAllListeners() { listeners_.disconnectAll(); }
    // Runs every binding in order, then the listeners added from code. A binding whose
    // target was destroyed is skipped. Returns false when a call failed (logged).
    bool invoke() const;
    // For value-carrying events (a slider's value): bindings without a fixed argument get
    // `value`.
    bool invoke(const meta::Value& value) const;

    std::size_t size() const { return bindings.size() + listeners_.connections(); }

  private:
    bool run(const meta::Value* passed) const;
    Signal<> listeners_;
};

} // namespace engine

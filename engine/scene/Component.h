#pragma once
// A component: behaviour attached to a scene object. Hooks default to doing nothing; a type
// overrides only what it uses, and only types that override update / late update / the
// inverse-kinematics pass sit on those per-frame lists (an idle component costs nothing).
//
// Lifecycle, as the world drives it:
//   awake      once, when the object is first active in the hierarchy (even if disabled)
//   onEnable   after awake, and whenever the component becomes enabled on an active object
//   start      once, before the first update, in frame step 3
//   update / lateUpdate / onAnimatorIK   every frame while enabled on an active object;
//              update and late update phase by phase (UpdatePhase.h), in creation order
//   onDisable  whenever it stops being enabled on an active object (also before destroy)
//   onDestroy  once, when the deferred destroy runs at the end of the frame, if it was awoken

#include "engine/EngineFwd.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/UpdatePhase.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace hooks {
inline constexpr std::uint8_t kUpdate = 1;
inline constexpr std::uint8_t kLateUpdate = 2;
inline constexpr std::uint8_t kAnimatorIK = 4;
} // namespace hooks

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awoken and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    const meta::TypeInfo* type() const { return type_; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onAnimatorIK(int /*layer*/) {}

    // Routines: owned by this component, ended when its object is deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    // By registered operation name (an operation that returns a routine).
    bool startRoutine(std::string_view operation);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Invocations of registered operations by name, in game time.
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Calls `operation` on every component of this object that has it: without arguments, or
    // with `argument` on those whose operation takes one.
    bool sendMessage(std::string_view operation, bool requireReceiver = true);
    bool sendMessage(std::string_view operation, const meta::Value& argument,
                     bool requireReceiver = true);

    // Bumped whenever this component's routines and invocations must end.
    std::uint32_t epoch() const { return epoch_; }

  private:
    bool deliverMessage(std::string_view operation, std::span<const meta::Value> args,
                        bool requireReceiver);
    friend class World;
    friend class GameObject; // its component queries skip destroyed components
    GameObject* owner_ = nullptr;
    const meta::TypeInfo* type_ = nullptr;
    std::uint64_t sequence_ = 0; // creation order
    std::uint32_t epoch_ = 1;
    std::uint8_t hooks_ = 0;
    UpdatePhase phase_ = UpdatePhase::Default; // its type's, fixed when it is adopted
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false; // destroy queued or done
};

// Which per-frame hooks a type overrides, found at compile time.
template <class T> constexpr std::uint8_t hookMaskOf() {
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        mask |= hooks::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>)
        mask |= hooks::kLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>)
        mask |= hooks::kAnimatorIK;
    return mask;
}

} // namespace engine

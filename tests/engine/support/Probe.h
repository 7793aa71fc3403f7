#pragma once
// Recording probes: components that push (object name, hook) into the running engine's
// recorder for every lifecycle hook.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"

#include <string>

namespace engine::test {

// Every hook, per-frame ones included; it sits on the update, late-update and IK lists.
// Operations (for invocations and messages): "Ping" records "Ping"; "Wait" is a routine that
// records "waited" after one frame.
class Probe : public Component {
  public:
    static void describe(meta::TypeBuilder<Probe>& t);

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onAnimatorIK(int) override { note("ik"); }

    void ping() { note("Ping"); }
    Routine waitAFrame();

  protected:
    void note(const char* hook) const;
};

// Lifecycle hooks only: stays off the per-frame lists.
class QuietProbe : public Component {
  public:
    static void describe(meta::TypeBuilder<QuietProbe>& t);

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void ping() { note("Ping"); }

  private:
    void note(const char* hook) const;
};

void registerProbes(meta::Registry& registry);

} // namespace engine::test

#pragma once
// The world: every loaded scene, the lifecycle of objects and components, deferred destroy,
// the per-frame hook lists, scene loads by build index, and queries.
//
// Tree changes while a hook list is walked are safe: walks go over snapshots of handles or
// bounded indices, and destroys wait in a queue flushed once, at the end of the frame.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoad.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class World {
  public:
    // Builds the objects of a scene file into `scene`; returns an error text on failure.
    using SceneBuilder =
        std::function<std::optional<std::string>(World&, Scene&, const std::string& file)>;

    explicit World(const meta::Registry* registry = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    ObjectTable& objects() { return objects_; }
    const meta::Registry* registry() const { return registry_; }
    void setScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }
    Scheduler* scheduler() const { return scheduler_; }

    // --- creation ---------------------------------------------------------------------
    // A new object, live at once (awake and enable run now when it is active in hierarchy).
    GameObject& createObject(std::string name, GameObject* parent = nullptr,
                             Scene* scene = nullptr);
    // A new object whose hooks wait until finishBuild() on its root (used by the loader).
    GameObject& createUnbuilt(std::string name, GameObject* parent, Scene* scene);
    void finishBuild(GameObject& root);
    void adoptComponent(GameObject& owner, std::unique_ptr<Component> component,
                        std::uint8_t hookMask);

    // --- lifecycle --------------------------------------------------------------------
    void setActive(GameObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void setParent(GameObject& child, GameObject* parent, bool keepWorldPose);
    // Deferred to the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);
    void flushDestroys();
    bool hasPendingDestroys() const { return !pendingDestroy_.empty(); }

    // --- frame steps --------------------------------------------------------------------
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    void runAnimatorIK();
    // Drops emptied entries from the hook lists; called after the destroys of a frame.
    void compactHookLists();

    // --- scenes -----------------------------------------------------------------------
    void setBuildTable(std::vector<std::string> files) { buildTable_ = std::move(files); }
    const std::vector<std::string>& buildTable() const { return buildTable_; }
    void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // Requests a load performed at the start of the next frame.
    SceneLoadOperation loadScene(int buildIndex);
    SceneLoadOperation loadSceneAsync(int buildIndex) { return loadScene(buildIndex); }
    bool hasPendingLoad() const { return pendingLoad_ != nullptr; }
    // Performs the requested load (frame step 2); returns an error text when it failed.
    std::optional<std::string> performPendingLoad();
    // Replaces every scene but the survivors with this file, now.
    std::optional<std::string> loadFileNow(const std::string& file, int buildIndex = -1);
    Scene* activeScene() const { return active_.get(); }
    Scene& survivors() { return *survivors_; }
    void dontDestroyOnLoad(GameObject& object);
    // Active scene first, then the survivors.
    std::vector<Scene*> loadedScenes() const;
    // Ends every scene: disable, then destroy hooks (a quit).
    void shutdown();

    // --- queries ----------------------------------------------------------------------
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Null when the path names no object or more than one (resolvePath in ObjectPath.h says
    // which).
    GameObject* findByPath(std::string_view path) const;
    // The first component of `type`, preferring an active one (a scene's `Instance` lookup).
    Component* findFirst(const meta::TypeInfo& type, bool activeOnly = false) const;
    template <class T> T* findFirst(bool activeOnly = true) const {
        T* inactive = nullptr;
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            for (const auto& c : o.components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t || c->destroyed_)
                    continue;
                if (o.activeInHierarchy()) {
                    found = t;
                    return false;
                }
                if (!inactive)
                    inactive = t;
            }
            return true;
        });
        return found ? found : (activeOnly ? nullptr : inactive);
    }
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy())
                return true;
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    // Pre-order over every object of every loaded scene; `visit` returns false to stop.
    void forEachObject(const std::function<bool(GameObject&)>& visit) const;

    std::uint64_t componentCount() const { return nextSequence_ - 1; }
    // Counts the objects given another parent: what was found among an object's ancestors
    // (the body a collider belongs to) still holds while the count stands.
    std::uint64_t reparentings() const { return reparentings_; }
    // Counts the changes of watched transforms (Transform::watch).
    std::uint64_t watchedChanges() const { return watchedChanges_; }
    // A watched transform changed; `moved` is its object the first time since it was watched.
    void noteWatchedChange(GameObject* moved) {
        ++watchedChanges_;
        if (moved)
            watchedMoves_.emplace_back(moved);
    }
    // The objects whose watched transforms changed since the last take, each once.
    std::vector<Ref<GameObject>> takeWatchedMoves() { return std::exchange(watchedMoves_, {}); }

  private:
    void placeObject(std::unique_ptr<GameObject> owned, GameObject* parent, Scene* scene);
    std::unique_ptr<GameObject> takeOut(GameObject& object);
    void refreshActive(GameObject& object, bool parentActive);
    void becomeLive(Component& c);
    void stopBeingLive(Component& c);
    void updateLive(Component& c);
    void markBuilt(GameObject& root);
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void endScene(Scene& scene);
    void dropEndedComponents();
    // One list per update phase, each in creation order.
    using PhasedList = std::array<std::vector<Component*>, kUpdatePhases>;
    void runHookList(std::vector<Component*>& list, std::size_t count, void (Component::*hook)());
    void runPhased(PhasedList& lists, void (Component::*hook)());

    ObjectTable objects_;
    const meta::Registry* registry_;
    Scheduler* scheduler_ = nullptr;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t reparentings_ = 0;
    std::uint64_t watchedChanges_ = 0;
    std::vector<Ref<GameObject>> watchedMoves_;
    PhasedList updaters_, lateUpdaters_;
    std::vector<Component*> ikPassers_, pendingStart_;
    bool listsDirty_ = false;
    // The scene endScene is tearing down: its roots and their components are freed together
    // once all are destroyed, rather than each looked up and erased from long lists.
    Scene* ending_ = nullptr;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::vector<std::string> buildTable_;
    SceneBuilder builder_;
    SceneLoadOperation pendingLoad_;
};

} // namespace engine

/*
 * Owns the objects of the active scene and of a second one that outlives loads, and drives their
 * hooks. New objects start unbuilt; finishBuild marks a subtree built, then refreshActive carries
 * activity down it while updateLive turns that into awake, enable and disable calls. Components
 * that go live queue for runStarts, and the per-phase lists filled on adoption run their updates
 * once they have started. Destroy requests wait for flushDestroys, and a requested load waits for
 * performPendingLoad. Hooks may change the tree while it is walked, so loops that call them go
 * over weak handles or fixed counts.
 */
#include "engine/scene/World.h"

#include "engine/meta/Registry.h"
#include "engine/scene/ObjectPath.h"

#include <algorithm>

namespace engine {

namespace {
// A snapshot to walk while hooks run: the owning vector may grow, shrink or reallocate meanwhile,
// and a handle whose object has gone gives null instead of a dangling pointer.
template <class T> std::vector<Ref<T>> handlesOf(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> out;
    out.reserve(owned.size());
    for (const auto& o : owned)
        out.emplace_back(o.get());
    return out;
}
} // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

GameObject* Scene::findRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->name() == name && !r->destroyed_)
            return r.get();
    return nullptr;
}

World::World(const meta::Registry* registry)
    : registry_(registry), survivors_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    ObjectTable::makeCurrent(&objects_);
}

World::~World() {
    // Objects are freed without hooks; shutdown() runs them first when a quit wants them.
    active_.reset();
    survivors_.reset();
    // Another world may have made its own table current since this one was built; that one must
    // stay.
    if (ObjectTable::current() == &objects_)
        ObjectTable::makeCurrent(nullptr);
}

// ---------------------------------------------------------------------------------- creation

void World::placeObject(std::unique_ptr<GameObject> owned, GameObject* parent, Scene* scene) {
    GameObject& o = *owned;
    o.transform_.parentChanged(); // its world pose now hangs on another parent
    // A parent decides the scene, and the `scene` argument is then ignored. Without a parent the
    // object becomes a root of `scene`, else of the active scene, which is created here if there
    // is none.
    if (parent) {
        o.parent_ = parent;
        o.scene_ = parent->scene_;
        parent->children_.push_back(std::move(owned));
    } else {
        if (!scene) {
            if (!active_)
                active_ = std::make_unique<Scene>("Untitled", -1);
            scene = active_.get();
        }
        o.parent_ = nullptr;
        o.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
}

GameObject& World::createUnbuilt(std::string name, GameObject* parent, Scene* scene) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    // The object enters the table before it is placed. No hook runs here: it stays unbuilt until
    // finishBuild reaches it.
    objects_.attach(o);
    placeObject(std::move(owned), parent, scene);
    return o;
}

GameObject& World::createObject(std::string name, GameObject* parent, Scene* scene) {
    GameObject& o = createUnbuilt(std::move(name), parent, scene);
    // Under an unbuilt parent the object waits, since finishBuild on an ancestor will mark and
    // activate the whole subtree together.
    if (!parent || parent->built_)
        finishBuild(o);
    return o;
}

void World::markBuilt(GameObject& root) {
    root.visitSubtree(true, [](const GameObject& o) {
        const_cast<GameObject&>(o).built_ = true;
        return true;
    });
}

void World::finishBuild(GameObject& root) {
    // The whole subtree is marked before the first hook runs, so an awake that reaches a
    // descendant finds it built.
    markBuilt(root);
    const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : true;
    refreshActive(root, parentActive);
}

void World::adoptComponent(GameObject& owner, std::unique_ptr<Component> component,
                           std::uint8_t hookMask) {
    Component& c = *component;
    c.owner_ = &owner;
    // Adoption order; runStarts sorts by it, so start() does not depend on the order in which
    // components were enabled.
    c.sequence_ = nextSequence_++;
    c.hooks_ = hookMask;
    if (registry_)
        c.type_ = registry_->findByTypeId(typeid(c));
    if (c.type_)
        c.phase_ = c.type_->updatePhase();
    objects_.attach(c);
    owner.components_.push_back(std::move(component));
    // The lists hold raw pointers, so destroyComponentNow must use this same phase and hook mask
    // to find the entries again. Neither may change after adoption.
    const auto phase = static_cast<std::size_t>(c.phase_);
    if (hookMask & hooks::kUpdate)
        updaters_[phase].push_back(&c);
    if (hookMask & hooks::kLateUpdate)
        lateUpdaters_[phase].push_back(&c);
    if (hookMask & hooks::kAnimatorIK)
        ikPassers_.push_back(&c);
    // On an object already active, awake and onEnable run inside this call; otherwise they wait
    // for the object's activation.
    if (owner.built_ && owner.activeInHierarchy_)
        updateLive(c);
}

// --------------------------------------------------------------------------------- lifecycle

void World::becomeLive(Component& c) {
    // Set before onEnable, so a component that disables itself in that hook is seen as live and
    // gets its onDisable. One disabled and enabled again before its start is queued twice;
    // runStarts skips the second entry by started_.
    c.live_ = true;
    if (!c.started_)
        pendingStart_.push_back(&c);
    c.onEnable();
}

void World::stopBeingLive(Component& c) {
    // Cleared before the hook, so a nested updateLive from onDisable does not run it a second
    // time.
    c.live_ = false;
    c.onDisable();
}

// Brings a component's live flag in line with its object and enabled flag, running hooks.
void World::updateLive(Component& c) {
    const bool objectLive = c.owner_->built_ && c.owner_->activeInHierarchy_ && !c.destroyed_;
    if (objectLive && !c.awoken_) {
        // Set first, so changes made inside awake do not call it again. The enabled flag plays no
        // part: a disabled component on an active object is still awoken.
        c.awoken_ = true;
        c.awake();
        // awake may have deactivated the object or disabled the component
        if (!c.owner_->activeInHierarchy_ || c.destroyed_)
            return;
    }
    // enabled_ is read after awake, so a component that switches itself off there gets no
    // onEnable.
    const bool shouldBeLive = objectLive && c.enabled_ && c.awoken_;
    if (shouldBeLive && !c.live_)
        becomeLive(c);
    else if (!shouldBeLive && c.live_)
        stopBeingLive(c);
}

void World::refreshActive(GameObject& object, bool parentActive) {
    // An object that is active itself stays inactive under an inactive parent: activeSelf_ true
    // with parentActive false gives false, and activeSelf_ keeps its value for when the parent
    // returns.
    const bool now = object.built_ && parentActive && object.activeSelf_ && !object.destroyed_;
    const bool changed = now != object.activeInHierarchy_;
    object.activeInHierarchy_ = now;
    if (changed || now) {
        if (!now) {
            // Deactivation ends the routines and invocations the components own.
            for (const auto& c : object.components_)
                ++c->epoch_;
            objects_.noteEnding();
        }
        // The new state is already stored, so hooks see it. An object that was active and stays so
        // is walked too, which brings along components and children not yet in line.
        for (const Ref<Component>& ref : handlesOf(object.components_)) {
            if (Component* c = ref.get())
                updateLive(*c);
            if (object.activeInHierarchy_ != now)
                return; // a hook changed it; that call finished the job
        }
    }
    if (!changed && !now)
        return;
    for (const Ref<GameObject>& ref : handlesOf(object.children_)) {
        GameObject* child = ref.get();
        // A hook may have moved the child elsewhere; setParent has then refreshed it under its new
        // parent.
        if (child && child->parent_ == &object)
            refreshActive(*child, object.activeInHierarchy_);
    }
}

void World::setActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active)
        return;
    object.activeSelf_ = active;
    // Before the build is finished just the flag is kept; finishBuild applies it without an extra
    // round of hooks.
    if (!object.built_)
        return;
    refreshActive(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

void World::setEnabled(Component& component, bool enabled) {
    if (component.enabled_ == enabled)
        return;
    component.enabled_ = enabled;
    if (component.owner_->built_)
        updateLive(component);
}

std::unique_ptr<GameObject> World::takeOut(GameObject& object) {
    // The object must still be in the list its parent_ and scene_ point to, as the search result
    // is used unchecked. Those two fields are left alone; placeObject rewrites them.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

void World::setParent(GameObject& child, GameObject* parent, bool keepWorldPose) {
    if (parent == child.parent_)
        return;
    if (parent && (parent == &child || parent->isChildOf(child)))
        return; // no cycles
    // The world pose has to be read before the move, because placeObject marks it stale and it
    // would then be worked out from the new parent.
    const Vec3 pos = child.transform_.position();
    const Quat rot = child.transform_.rotation();
    const Vec3 scale = child.transform_.lossyScale();
    Scene* scene = child.scene_;
    ++reparentings_;
    std::unique_ptr<GameObject> owned = takeOut(child);
    // With no parent the child becomes a root of the scene it was in, not of the active one.
    placeObject(std::move(owned), parent, scene);
    // placeObject sets the scene of the child alone; its descendants must follow when the new
    // parent belongs to another scene.
    child.visitSubtree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o).scene_ = child.scene_;
        return true;
    });
    if (keepWorldPose) {
        child.transform_.setPosition(pos);
        child.transform_.setRotation(rot);
        // A child of world scale 6 put under a parent of scale 2 gets local scale 3. Where the
        // parent's scale is 0, the old world value is kept as the local one.
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1.f);
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        child.transform_.setLocalScale(
            {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    // Runs enable or disable hooks at once if the new parent's activity differs from the old
    // one's. The pose is already final by then.
    if (child.built_)
        refreshActive(child, parent ? parent->activeInHierarchy_ : true);
}

// ----------------------------------------------------------------------------------- destroy

void World::destroy(GameObject& object) {
    if (object.destroyed_)
        return;
    // Nothing is marked yet, so the object stays usable until the flush and may be queued twice;
    // the second entry finds an empty handle or returns on destroyed_.
    pendingDestroy_.push_back({Ref<GameObject>(object), {}});
}

void World::destroy(Component& component) {
    if (component.destroyed_)
        return;
    pendingDestroy_.push_back({{}, Ref<Component>(component)});
}

void World::flushDestroys() {
    // Hooks run by a destroy may queue more; keep going until the queue is empty.
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        for (const PendingDestroy& p : batch) {
            if (GameObject* o = p.object.get())
                destroyNow(*o);
            else if (Component* c = p.component.get())
                destroyComponentNow(*c);
        }
    }
    if (listsDirty_)
        compactHookLists();
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_)
        return;
    if (c.live_)
        stopBeingLive(c);
    // onDisable has already run by now, and marking comes before onDestroy, so a repeated destroy
    // from that hook returns at the top. A component that was never awoken gets no onDestroy.
    c.destroyed_ = true;
    ++c.epoch_;
    objects_.noteEnding();
    if (c.awoken_)
        c.onDestroy();
    GameObject& owner = *c.owner_;
    objects_.detach(c);
    if (ending_ && owner.destroyed_ && owner.scene_ == ending_)
        return; // endScene drops it from the lists, and its object frees it
    listsDirty_ = true;
    // Entries are nulled, not removed, so the indexes of a walk in progress keep their meaning;
    // compactHookLists closes the gaps later.
    auto erase = [&](std::vector<Component*>& list) {
        for (auto& e : list)
            if (e == &c)
                e = nullptr;
    };
    // Only the lists its hooks put it on: the per-frame lists are long.
    const auto phase = static_cast<std::size_t>(c.phase_);
    if (c.hooks_ & hooks::kUpdate)
        erase(updaters_[phase]);
    if (c.hooks_ & hooks::kLateUpdate)
        erase(lateUpdaters_[phase]);
    if (c.hooks_ & hooks::kAnimatorIK)
        erase(ikPassers_);
    // Not tied to a hook bit: a live component that has not started may be waiting here whatever
    // its mask.
    erase(pendingStart_);
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != owner.components_.end())
        owner.components_.erase(it);
}

void World::destroyNow(GameObject& object) {
    if (object.destroyed_)
        return;
    // Disable hooks first (deepest state change), then destroy hooks, children before parents.
    if (object.activeInHierarchy_) {
        object.activeSelf_ = false;
        refreshActive(object, false);
    }
    // Set after the disable hooks and before the children go: each child sees a destroyed parent
    // and leaves its freeing to this object, so children_ is not altered by their teardown.
    object.destroyed_ = true;
    // Destroy hooks may add children or components to this object: they go with it, so no
    // hook list keeps an entry for something its teardown frees.
    for (bool more = true; more;) {
        // Another pass follows whenever this one destroyed something; the loop ends when a full
        // pass finds nothing left to destroy.
        more = false;
        for (const Ref<GameObject>& ref : handlesOf(object.children_))
            if (GameObject* child = ref.get(); child && !child->destroyed_) {
                destroyNow(*child);
                more = true;
            }
        for (const Ref<Component>& ref : handlesOf(object.components_))
            if (Component* c = ref.get(); c && !c->destroyed_) {
                destroyComponentNow(*c);
                more = true;
            }
    }
    objects_.detach(object);
    if (object.parent_ && object.parent_->destroyed_)
        return; // the parent's teardown frees it
    if (!object.parent_ && ending_ && object.scene_ == ending_)
        return; // endScene frees the scene's roots together
    // Freeing the object also frees the children and components it still owns, all of them already
    // through their hooks.
    std::unique_ptr<GameObject> owned = takeOut(object);
    owned.reset();
}

void World::compactHookLists() {
    auto compact = [](std::vector<Component*>& list) {
        // Moves later entries down, so it must not run while a hook list is being walked by index.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    };
    for (std::size_t p = 0; p < kUpdatePhases; ++p) {
        compact(updaters_[p]);
        compact(lateUpdaters_[p]);
    }
    compact(ikPassers_);
    listsDirty_ = false;
}

// ------------------------------------------------------------------------------ frame steps

void World::runStarts() {
    if (pendingStart_.empty())
        return;
    std::vector<Component*> batch;
    // Components that go live during these starts land in the emptied queue and wait for the next
    // call.
    batch.swap(pendingStart_);
    std::vector<Ref<Component>> refs;
    refs.reserve(batch.size());
    // Handles are taken before any start runs, since a start may free a later entry. Nulls are
    // components destroyed while queued.
    for (Component* c : batch)
        if (c)
            refs.emplace_back(c);
    // If component 7 was enabled before component 3, 3 still starts first.
    std::stable_sort(refs.begin(), refs.end(),
                     [](const Ref<Component>& a, const Ref<Component>& b) {
                         return a->sequence_ < b->sequence_;
                     });
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.get();
        // One disabled since it was queued is dropped here; becomeLive queues it again when it is
        // next enabled.
        if (!c || c->started_ || !c->live_)
            continue;
        c->started_ = true;
        c->start();
    }
}

void World::runHookList(std::vector<Component*>& list, std::size_t n, void (Component::*hook)()) {
    // Components added during the walk are appended and wait for the next frame; removed
    // ones leave a null entry, so the bounded index walk stays valid.
    for (std::size_t i = 0; i < n; ++i) {
        // Each entry is a separate allocation: ask for the component a few entries ahead.
        if (i + 8 < n)
            __builtin_prefetch(list[i + 8]);
        Component* c = list[i];
        // A component that went live after runStarts waits until its start has run, so start()
        // comes before its first update.
        if (c && c->live_ && c->started_)
            (c->*hook)();
    }
}

// The lengths are taken before the walk: a component added in an earlier phase's hook waits
// for the next frame like one added in its own phase.
void World::runPhased(PhasedList& lists, void (Component::*hook)()) {
    std::array<std::size_t, kUpdatePhases> counts{};
    for (std::size_t p = 0; p < kUpdatePhases; ++p)
        counts[p] = lists[p].size();
    for (std::size_t p = 0; p < kUpdatePhases; ++p)
        runHookList(lists[p], counts[p], hook);
}

void World::runUpdates() {
    runPhased(updaters_, &Component::update);
}
void World::runLateUpdates() {
    runPhased(lateUpdaters_, &Component::lateUpdate);
}

void World::runAnimatorIK() {
    // These passes have no phases: one list in adoption order, with its length fixed up front as
    // in runHookList.
    const std::size_t n = ikPassers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n)
            __builtin_prefetch(ikPassers_[i + 8]);
        Component* c = ikPassers_[i];
        if (c && c->live_ && c->started_)
            c->onAnimatorIK(0);
    }
}

// ------------------------------------------------------------------------------------ scenes

SceneLoadOperation World::loadScene(int buildIndex) {
    // A later request in the same frame wins; the earlier one still ends, so nothing waits
    // on it forever.
    if (pendingLoad_) {
        pendingLoad_->done = pendingLoad_->failed = true;
        pendingLoad_->progress = 1.f;
        pendingLoad_->error = "replaced by a later load of scene " + std::to_string(buildIndex);
    }
    // Nothing is loaded yet, and the index is not checked here: performPendingLoad does both and
    // reports through this shared state, which the caller may keep.
    pendingLoad_ = std::make_shared<SceneLoadState>();
    pendingLoad_->buildIndex = buildIndex;
    return pendingLoad_;
}

void World::endScene(Scene& scene) {
    // Disable for everything first, then destroy, as a scene unload does. Objects that these
    // hooks make land in the ending scene and end with it. Each pass frees what it destroyed
    // in one sweep, so ending a scene costs time in proportion to its objects.
    Scene* const outer = ending_;
    // While this is set, destroyNow and destroyComponentNow leave objects and list entries of this
    // scene in place for the sweep below. The outer value is put back for nested calls.
    ending_ = &scene;
    while (!scene.roots_.empty()) {
        for (const Ref<GameObject>& ref : handlesOf(scene.roots_))
            if (GameObject* o = ref.get(); o && o->activeInHierarchy_) {
                o->activeSelf_ = false;
                refreshActive(*o, false);
            }
        for (const Ref<GameObject>& ref : handlesOf(scene.roots_))
            if (GameObject* o = ref.get())
                destroyNow(*o);
        // Must come before the roots are erased: it reads destroyed_ through the raw pointers, and
        // erasing the roots frees those components.
        dropEndedComponents();
        std::erase_if(scene.roots_, [](const auto& root) { return root->destroyed_; });
    }
    ending_ = outer;
    if (listsDirty_)
        compactHookLists();
}

// The hook lists without the components of destroyed objects, while those are still alive.
void World::dropEndedComponents() {
    const auto ended = [](const Component* c) { return c && c->destroyed_; };
    for (PhasedList* lists : {&updaters_, &lateUpdaters_})
        for (std::vector<Component*>& list : *lists)
            std::erase_if(list, ended);
    for (std::vector<Component*>* list : {&ikPassers_, &pendingStart_})
        std::erase_if(*list, ended);
}

std::optional<std::string> World::loadFileNow(const std::string& file, int buildIndex) {
    if (active_)
        endScene(*active_);
    // The old scene has ended completely, hooks included, before the new one exists. Objects in
    // survivors_ are not touched.
    active_ = std::make_unique<Scene>(file, buildIndex);
    active_->setFile(file);
    if (!builder_)
        return std::string("no scene loader is installed");
    // An error does not stop the step below: whatever roots the builder made are still marked
    // built.
    std::optional<std::string> error = builder_(*this, *active_, file);
    // Awake and enable in hierarchy order, once the whole scene exists.
    for (const Ref<GameObject>& ref : handlesOf(active_->roots_))
        if (GameObject* o = ref.get(); o && !o->built_)
            finishBuild(*o);
    return error;
}

std::optional<std::string> World::performPendingLoad() {
    if (!pendingLoad_)
        return std::nullopt;
    // The slot is emptied before loading, so a loadScene called from a hook of this load becomes a
    // new request instead of marking this one as replaced.
    SceneLoadOperation op = std::move(pendingLoad_);
    pendingLoad_.reset();
    const int index = op->buildIndex;
    std::optional<std::string> error;
    // With 3 scenes in the table the valid indexes are 0 to 2. A bad index fails the operation but
    // leaves the active scene running.
    if (index < 0 || index >= static_cast<int>(buildTable_.size())) {
        error = "scene " + std::to_string(index) + " is not in the build table (" +
                std::to_string(buildTable_.size()) + " scenes)";
    } else {
        error = loadFileNow(buildTable_[static_cast<std::size_t>(index)], index);
    }
    op->failed = error.has_value();
    if (error)
        op->error = *error;
    op->progress = 1.f;
    op->done = true;
    return error;
}

void World::dontDestroyOnLoad(GameObject& object) {
    // A child cannot survive apart from its parent, so the whole tree up to its root moves.
    GameObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root->scene_ == survivors_.get())
        return;
    Scene* from = root->scene_;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& p) { return p.get() == root; });
    if (it == from->roots_.end())
        return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->roots_.erase(it);
    survivors_->roots_.push_back(std::move(owned));
    // The move runs no hooks and leaves poses alone, as the root has no parent before or after;
    // just the scene pointers need rewriting.
    root->visitSubtree(true, [&](const GameObject& o) {
        const_cast<GameObject&>(o).scene_ = survivors_.get();
        return true;
    });
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    // The active scene comes first, so searches find its objects before the surviving ones.
    if (active_)
        out.push_back(active_.get());
    out.push_back(survivors_.get());
    return out;
}

void World::shutdown() {
    if (active_)
        endScene(*active_);
    // Survivors go last, so hooks of the active scene can still reach them. The flush then clears
    // requests those hooks queued; handles to objects already freed are skipped.
    endScene(*survivors_);
    flushDestroys();
}

// ----------------------------------------------------------------------------------- queries

void World::forEachObject(const std::function<bool(GameObject&)>& visit) const {
    // `visit` returns false to end the whole walk, across scenes too. The roots are walked
    // directly, so it must not add or remove any.
    for (Scene* s : loadedScenes())
        for (const auto& root : s->roots_) {
            if (root->destroyed_)
                continue;
            const bool goOn = root->visitSubtree(true, [&](const GameObject& o) {
                return o.destroyed_ || visit(const_cast<GameObject&>(o));
            });
            if (!goOn)
                return;
        }
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag)
            found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag)
            out.push_back(&o);
        return true;
    });
    return out;
}

GameObject* World::findByPath(std::string_view path) const {
    return resolvePath(*this, path).object;
}

Component* World::findFirst(const meta::TypeInfo& type, bool activeOnly) const {
    // The first match on an inactive object is kept as a fallback while the search goes on: with
    // matches on an inactive, then an active object, the second is returned. A component's own
    // enabled flag is not considered.
    Component* inactive = nullptr;
    Component* found = nullptr;
    forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->destroyed_ || !type.isInstance(*c))
                continue;
            if (o.activeInHierarchy()) {
                found = c.get();
                return false;
            }
            if (!inactive)
                inactive = c.get();
        }
        return true;
    });
    return found ? found : (activeOnly ? nullptr : inactive);
}

} // namespace engine

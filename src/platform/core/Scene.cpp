/*
 * Owns the scene objects, issues the handles that name them and their components, and delivers
 * component hooks. A new component goes through Register, which activates it at once or, during a
 * build, leaves it to EndBuild; activation runs OnCreate, then OnEnable, and queues OnStart for
 * RunPendingStarts. Destruction has two phases: Destroy marks a subtree, and FlushDestroyed later
 * runs the tear-down hooks and frees the memory. Hooks can re-enter these methods, so the flags
 * for create, enable and start change before the call.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"

namespace wr {

Scene::Scene(Engine& engine) : engine_(engine) {
    objects_.reserve(512);
    components_.reserve(2048);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
    delayedDestroys_.reserve(64);
    // One slot for each of 512 objects and 2048 components: 2560.
    slots_.reserve(2560);
    freeSlots_.reserve(256);
    updates_.Reserve(2048);
    fixedUpdates_.Reserve(2048);
}

Scene::~Scene() {
    // Tear-down runs no game hooks: managers looked up from a dying scene would only be made
    // again. Weak references expire first, so nothing reads a half-destroyed component.
    for (Component* c : components_) {
        c->destroyed_ = true;
        *c->lifetime_ = nullptr;
    }
    for (auto& object : objects_) {
        object->destroyed_ = true;
    }
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, Handle{}, std::move(name)));
    SceneObject& object = *objects_.back();
    object.id_ = Issue(&object, nullptr);
    if (parent != nullptr) {
        object.SetParent(parent, false);
    }
    if (HooksDeferred()) {
        pendingBuild_.push_back(&object);
    }
    return object;
}

SceneObject& Scene::Instantiate(const ObjectTemplate& objectTemplate, Vec2 position,
                                SceneObject* parent) {
    BeginBuild();
    SceneObject& object = CreateObject(objectTemplate.Name(), parent);
    object.SetPosition(position);
    objectTemplate.Apply(object);
    EndBuild();
    return object;
}

void Scene::BeginBuild() {
    ++buildDepth_;
}

// Only the outermost EndBuild runs hooks, so a nested Instantiate waits for the build around it.
// The queue is swapped out first because a hook may start a build of its own, which fills
// pendingBuild_ anew.
void Scene::EndBuild() {
    WR_ASSERT(buildDepth_ > 0, "every EndBuild closes a BeginBuild");
    if (buildDepth_ == 0 || --buildDepth_ > 0) {
        return;
    }
    std::vector<SceneObject*> built;
    built.swap(pendingBuild_);
    for (SceneObject* object : built) {
        if (!object->destroyed_ && object->activeInHierarchy_) {
            Activate(*object);
        }
    }
    if (pendingBuild_.empty()) {
        built.clear();
        pendingBuild_.swap(built);  // keep the capacity for the next template
    }
}

Handle Scene::Issue(SceneObject* object, Component* component) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = object;
    slot.component = component;
    return {index, slot.generation};
}

// Moving the generation on makes old handles stale: once slot 3 at generation 5 is retired, its
// next Issue gives generation 6 and Live rejects the old pair. A stale handle is ignored, so a
// second Retire cannot free the slot again.
void Scene::Retire(Handle id) {
    if (Live(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.Slot()];
    slot.object = nullptr;
    slot.component = nullptr;
    ++slot.generation;
    freeSlots_.push_back(id.Slot());
}

const Scene::Slot* Scene::Live(Handle id) const {
    if (id.IsNone() || id.Slot() >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[id.Slot()];
    return slot.generation == id.Generation() ? &slot : nullptr;
}

void Scene::Register(Component& component) {
    component.order_ = nextOrder_++;
    component.id_ = Issue(nullptr, &component);
    components_.push_back(&component);
    SceneObject& owner = component.Owner();
    if (HooksDeferred()) {
        // Checks just the last entry, so building A, then B, then adding to A queues A, B, A. The
        // repeat is harmless: created_ and enableDelivered_ keep Activate from delivering a hook
        // twice.
        if (pendingBuild_.empty() || pendingBuild_.back() != &owner) {
            pendingBuild_.push_back(&owner);
        }
        return;
    }
    if (owner.ActiveInHierarchy()) {
        ActivateComponent(component);
    }
}

void Scene::ActivateComponent(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (!c.created_) {
        c.created_ = true;
        c.OnCreate();
        // OnCreate may have destroyed the component or deactivated its owner; either way it is not
        // enabled now.
        if (c.destroyed_ || !c.Owner().ActiveInHierarchy()) {
            return;
        }
    }
    if (c.enabled_ && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        c.OnEnable();
        if (!c.started_) {
            pendingStart_.push_back(&c);
        }
        // False when OnEnable disabled the component again: Leave has already run, so a Join now
        // would keep a disabled component in the update lists.
        if (c.enableDelivered_) {
            updates_.Join(c);
            fixedUpdates_.Join(c);
        }
    }
}

void Scene::DeactivateComponent(Component& c) {
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
        updates_.Leave(c);
        fixedUpdates_.Leave(c);
    }
}

void Scene::Activate(SceneObject& object) {
    // Components a hook adds are left out of the count because Register handles them itself.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && object.ActiveInHierarchy(); ++i) {
        ActivateComponent(*object.components_[i]);
    }
}

void Scene::Deactivate(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        DeactivateComponent(c);
        // Routines stop for disabled components too; DeactivateComponent by itself leaves them
        // running.
        engine_.Routines().StopAllOf(&c);
    }
}

// Switches the subtree depth first, an object's hooks before its children's. Children with
// activeSelf_ off are not descended into. While hooks are deferred just the flags move, and
// EndBuild reads them to pick what to activate.
void Scene::PropagateActive(SceneObject& object, bool active) {
    object.activeInHierarchy_ = active;
    if (!HooksDeferred()) {
        if (active) {
            Activate(object);
        } else {
            Deactivate(object);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (object.activeInHierarchy_ != active) {
            return;  // a hook changed this object's state again; that change has propagated
        }
        SceneObject* child = object.children_[i];
        if (child->activeSelf_ && child->activeInHierarchy_ != active) {
            PropagateActive(*child, active);
        }
    }
}

void Scene::Destroy(SceneObject& object, float delay) {
    if (object.destroyed_) {
        return;
    }
    if (delay > 0.0f) {
        // Keeps the handle, not the pointer, since the object may be gone by then. The due time is
        // on the scaled clock: at time 10 a delay of 1.5 falls due at 11.5, and a time scale of 0
        // holds it back.
        delayedDestroys_.push_back({object.Id(), engine_.GetTime().time + delay});
        return;
    }
    MarkDestroyed(object);
    destroyQueue_.push_back(&object);
}

// Object handles of the whole subtree stop resolving here, while component handles last until
// DestroyNow retires them.
void Scene::MarkDestroyed(SceneObject& object) {
    if (!object.destroyed_) {
        Retire(object.id_);
    }
    object.destroyed_ = true;
    for (SceneObject* child : object.children_) {
        MarkDestroyed(*child);
    }
}

void Scene::DestroyNow(SceneObject& object) {
    for (SceneObject* child : object.children_) {
        DestroyNow(*child);
    }
    const bool wasActive = object.activeInHierarchy_;
    for (auto& c : object.components_) {
        // A child queued on its own as well as through its parent is visited twice; the cleared
        // lifetime marks the second visit.
        if (*c->lifetime_ == nullptr) {
            continue;  // already torn down
        }
        if (wasActive) {
            DeactivateComponent(*c);
        }
        engine_.Routines().StopAllOf(c.get());
        // A component whose OnCreate never ran gets no OnDestroy.
        if (c->created_) {
            c->OnDestroy();
        }
        c->destroyed_ = true;
        *c->lifetime_ = nullptr;
        Retire(c->id_);
        updates_.Forget(*c);
        fixedUpdates_.Forget(*c);
    }
}

void Scene::FlushDestroyed() {
    if (destroyQueue_.empty()) {
        return;
    }
    // OnDestroy hooks may destroy more; keep going until the queue stays empty.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        DestroyNow(*destroyQueue_[i]);
    }
    for (SceneObject* object : destroyQueue_) {
        // A destroyed parent is freed in this same flush, so just live parents need the link
        // removed.
        if (object->parent_ != nullptr && !object->parent_->destroyed_) {
            auto& siblings = object->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        }
    }
    destroyQueue_.clear();
    SceneObject::ContentsChanged();
    // The raw pointer lists are purged before objects_, whose objects own the components;
    // otherwise the predicates would read freed memory.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](Component* c) { return c->destroyed_; }),
                        pendingStart_.end());
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
        objects_.end());
}

// Only roots are asked whether they survive; children share the fate of their root.
void Scene::UnloadNonSurvivors() {
    for (auto& object : objects_) {
        if (object->parent_ == nullptr && !object->destroyed_ && !object->SurvivesSceneChange()) {
            Destroy(*object);
        }
    }
    FlushDestroyed();
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (object->ActiveInHierarchy() && object->tag_ == tag) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : objects_) {
        if (object->ActiveInHierarchy() && object->tag_ == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

SceneObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
    for (const auto& object : objects_) {
        if (object->destroyed_ || object->name_ != name) {
            continue;
        }
        if (includeInactive || object->ActiveInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

// A component's handle gives null too, as its slot holds no object.
SceneObject* Scene::FindById(Handle id) const {
    const Slot* slot = Live(id);
    return slot != nullptr ? slot->object : nullptr;
}

Camera* Scene::MainCamera() const {
    return engine_.MainCamera();
}

// Objects marked as destroyed but not yet flushed do not count.
int Scene::ObjectCount() const {
    int n = 0;
    for (const auto& object : objects_) {
        n += object->destroyed_ ? 0 : 1;
    }
    return n;
}

void Scene::RunPendingStarts() {
    WR_ASSERT(buildDepth_ == 0, "a frame runs only with every build closed");
    // Rereads the size each time: a component enabled by an OnStart is appended and handled in
    // this same pass. One that is inactive now is dropped with started_ still false, so
    // ActivateComponent queues it at its next enable.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->OnStart();
        }
    }
    pendingStart_.clear();
}

void Scene::RunFixedUpdates() {
    fixedUpdates_.Run();
}

void Scene::RunUpdates() {
    updates_.Run();
}

void Scene::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) {
        return;
    }
    const double now = engine_.GetTime().time;
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= now) {
            const Handle id = delayedDestroys_[i].id;
            // The next entry moves into this place, so i stays put.
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (SceneObject* object = FindById(id)) {
                Destroy(*object);
            }
        } else {
            ++i;
        }
    }
}

void Scene::BroadcastApplicationPause(bool paused) {
    // The count is fixed up front, so components added by a hook do not hear this broadcast. A
    // hook must not flush destroyed objects, which could shrink the list below the count.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->IsActiveAndEnabled()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Scene::BroadcastApplicationQuit() {
    // Bounded as in the pause broadcast: components created by a quit hook are not told.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->IsActiveAndEnabled()) {
            c->OnApplicationQuit();
        }
    }
}

}  // namespace wr

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/UpdateList.h"
#include "platform/core/Vec2.h"

namespace wr {

class Engine;
class Camera;

// Holds every scene object and drives the component hooks. Objects are kept in creation order,
// which is also the order of the per-frame hooks. Every object and component gets a handle
// from the scene's slot table, so a lookup by handle is one index and one generation check.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return engine_; }

    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds an object from a template; its creation hooks run after the template's factory.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Vec2 position,
                             SceneObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame, or after `delay` scaled
    // seconds. The object counts as gone for lookups at once.
    void Destroy(SceneObject& object, float delay = 0.0f);
    // Destroys every root object that was not marked to survive scene changes.
    void UnloadNonSurvivors();

    // While a build is open, creation and enable hooks wait; closing the outermost build runs
    // them for every object made or extended meanwhile, in creation order. The scene builder
    // uses this so that fields are set before creation hooks read them.
    void BeginBuild();
    void EndBuild();
    bool Building() const { return buildDepth_ > 0; }

    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* FindByName(std::string_view name, bool includeInactive = false) const;
    // The live object of that handle, or null (also for a component's handle).
    SceneObject* FindById(Handle id) const;
    // The live component of that handle, or null.
    Component* FindComponentById(Handle id) const;
    // The live component of that handle if it is a T, or null.
    template <class T>
    T* FindComponentById(Handle id) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;

    // Engine::MainCamera: of the enabled cameras, the oldest tagged "MainCamera", else the oldest.
    Camera* MainCamera() const;

    int ObjectCount() const;
    // Components whose per-frame / fixed-step hook runs (or may run) this frame.
    std::size_t UpdateListSize() const { return updates_.Size(); }
    std::size_t FixedUpdateListSize() const { return fixedUpdates_.Size(); }
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }

    // Frame-loop entry points, called by the Engine in its fixed order.
    void RunPendingStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunDelayedDestroys();
    void FlushDestroyed();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

private:
    // Whether a search by type sees the component: alive, and active unless asked otherwise.
    static bool Searchable(const Component* c, bool includeInactive) {
        return c != nullptr && !c->IsDestroyed() &&
               (includeInactive || c->Owner().ActiveInHierarchy());
    }
    friend class SceneObject;
    friend class Component;

    struct DelayedDestroy {
        Handle id;
        double due;
    };
    struct Slot {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        std::uint32_t generation = 1;
    };

    bool HooksDeferred() const { return buildDepth_ > 0; }
    Handle Issue(SceneObject* object, Component* component);
    void Retire(Handle id);
    const Slot* Live(Handle id) const;
    void Register(Component& component);
    void Activate(SceneObject& object);
    void Deactivate(SceneObject& object);
    void PropagateActive(SceneObject& object, bool active);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void MarkDestroyed(SceneObject& object);
    void DestroyNow(SceneObject& object);

    Engine& engine_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // creation order; the destroyed leave in FlushDestroyed
    std::vector<Component*> pendingStart_;
    std::vector<SceneObject*> pendingBuild_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    UpdateList updates_{UpdateList::Hook::Update};
    UpdateList fixedUpdates_{UpdateList::Hook::FixedUpdate};
    std::int64_t nextOrder_ = 1;
    int buildDepth_ = 0;
};

inline Component* Scene::FindComponentById(Handle id) const {
    const Slot* slot = Live(id);
    return slot != nullptr ? slot->component : nullptr;
}

template <class T>
T* Scene::FindComponentById(Handle id) const {
    return dynamic_cast<T*>(FindComponentById(id));
}

template <class T>
T* Scene::FindComponent(bool includeInactive) const {
    for (Component* c : components_) {
        if (!Searchable(c, includeInactive)) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (Component* c : components_) {
        if (!Searchable(c, includeInactive)) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c)) {
            found.push_back(t);
        }
    }
    return found;
}

}  // namespace wr

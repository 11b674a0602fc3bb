#pragma once

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/ManagerRegistry.h"
#include "platform/core/Scene.h"

// The manager singleton. Every manager derives from it with itself as T, declares the name of
// the object it lives on (`static constexpr const char* kObjectName`), and is reached through
// T::Instance(): the current engine's registry names the live manager; without one, Instance()
// takes a live T of the scene, else attaches one to the object of that name, else makes that
// object. Each manager decides in its creation step whether a second instance survives (see
// IsDuplicate()).
template <class T>
class SingletonBase : public wr::Component {
public:
    // Always returns a manager while an engine is current; null only without one. Not during a
    // build: the new manager's creation step would run before the scene's fields are set.
    static T* Instance() {
        wr::Engine* engine = wr::Engine::Current();
        if (engine == nullptr) {
            return nullptr;
        }
        wr::Scene& scene = engine->GetScene();
        WR_ASSERT(!scene.Building(), "no manager Instance() while a build is open");
        wr::ManagerRegistry& registry = engine->Managers();
        const std::size_t index = wr::ManagerRegistry::IndexOf<T>();
        // The table holds only handles of T, and a handle outlives no reuse of its slot.
        if (wr::Component* live = scene.FindComponentById(registry.Get(index))) {
            return static_cast<T*>(live);
        }
        // First lookup, or the registered manager is gone: the slow path, once.
        if (T* found = scene.FindComponent<T>()) {
            registry.Set(index, found->Id());
            return found;
        }
        const char* name = T::kObjectName;
        wr::SceneObject* object = scene.FindByName(name);
        if (object == nullptr) {
            object = &scene.CreateObject(name);
        }
        // The creation step runs inside AddComponent; its IsDuplicate() registers it.
        T& created = object->AddComponent<T>();
        if (wr::Component* live = scene.FindComponentById(registry.Get(index))) {
            return static_cast<T*>(live);
        }
        if (!created.IsDestroyed()) {
            registry.Set(index, created.Id());
        }
        return &created;
    }

protected:
    // Run first in each manager's creation step; the base does nothing.
    virtual void OnSingletonCreate() {}

    // True when another manager of this type is the one: the caller then destroys its own
    // scene object (where its rule says so) and skips the rest of its creation step.
    bool IsDuplicate() {
        OnSingletonCreate();
        return Instance() != static_cast<T*>(this);
    }
};

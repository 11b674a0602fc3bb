#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

// The manager singleton. Every manager derives from it with itself as T and is reached through
// T::Instance(), which finds the live manager, else attaches one to the object named after the
// type, else makes that object. Each manager decides in its creation step whether a second
// instance survives (see IsDuplicate()).
template <class T>
class SingletonBase : public wr::Component {
public:
    // Always returns a manager while an engine is current; null only without one.
    static T* Instance() {
        wr::Engine* engine = wr::Engine::Current();
        if (engine == nullptr) {
            return nullptr;
        }
        wr::Scene& scene = engine->GetScene();
        // An instance from another engine (a finished test, a bot's earlier run) is not ours.
        if (T* live = _instance.Get(); live != nullptr && &live->GetScene() == &scene) {
            return live;
        }
        _instance = scene.FindComponent<T>();
        if (T* found = _instance.Get()) {
            return found;
        }
        const std::string name = TypeName();
        wr::SceneObject* object = scene.FindByName(name);
        if (object == nullptr) {
            object = &scene.CreateObject(name);
        }
        // Stored before the creation step runs, so the new manager sees itself as the one.
        T& created = object->AddComponent<T>();
        if (!created.IsDestroyed() && _instance.Get() == nullptr) {
            _instance = &created;
        }
        return _instance.Get() != nullptr ? _instance.Get() : &created;
    }

    // The unqualified name of T, e.g. "GameManager".
    static std::string TypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = (status == 0 && demangled != nullptr) ? demangled : typeid(T).name();
        std::free(demangled);
        const auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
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

    static inline wr::Ref<T> _instance;
};

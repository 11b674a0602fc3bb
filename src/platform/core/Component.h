#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>

#include "platform/core/Handle.h"
#include "platform/core/SlabPool.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace wr {

class BoxCollider2D;
class Engine;
class Scene;
class SceneObject;
class Time;

// Behaviour attached to a scene object. The scene calls the hooks; an inactive object gets
// none of them. The creation hook runs once, when the object is first active (and, for objects
// built by the scene builder or a template, after all their fields are set).
class Component {
public:
    enum class Hook : std::uint8_t { Update, FixedUpdate };
    // The per-frame hooks a class asks for. A class that overrides OnUpdate or OnFixedUpdate
    // says so in its public part:
    //     static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    // Only components that ask are visited, so idle ones (colliders, renderers, pooled
    // instances) cost nothing per frame. SceneObject::AddComponent does not compile for a class
    // whose overrides and PerFrameHooks disagree, so a hook is never dropped or forgotten.
    struct Hooks {
        bool update = false;
        bool fixedUpdate = false;
    };
    static constexpr Hooks PerFrameHooks() { return {}; }

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Every component class lives in the slabs, so that the components a scene walks each
    // frame lie in creation order in memory. A delete through the base passes the size of the
    // whole object, which finds its block again.
    static void* operator new(std::size_t size) {
        return SlabPool::Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return SlabPool::Allocate(size, static_cast<std::size_t>(alignment));
    }
    static void operator delete(void* block, std::size_t size) noexcept {
        SlabPool::Release(block, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    }
    static void operator delete(void* block, std::size_t size,
                                std::align_val_t alignment) noexcept {
        SlabPool::Release(block, size, static_cast<std::size_t>(alignment));
    }

    SceneObject& Owner() const { return *owner_; }
    // Issued by the scene when the component is added; stale once it is destroyed.
    Handle Id() const { return id_; }
    // Rises with every component added to a scene: the order of the per-frame hooks.
    std::int64_t CreationOrder() const { return order_; }
    Scene& GetScene() const;
    Engine& GetEngine() const;
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, not destroyed, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Runs the routine's first step now; the routine ends with this object's deactivation or
    // destruction, or by StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;
    // Calls `action` after `delay` scaled seconds and then every `period` scaled seconds.
    RoutineHandle InvokeRepeating(std::function<void()> action, float delay, float period);

    // Weak identity shared with Ref<T>: expires when the component is destroyed.
    const std::shared_ptr<Component*>& Lifetime() const { return lifetime_; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    // Empty, so an override may call them (or a base class's version) freely. Called only for a
    // class whose PerFrameHooks asks for them.
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnTriggerBegin(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerEnd(BoxCollider2D& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;
    friend class Physics2D;
    friend class Engine;
    friend class UpdateList;

    SceneObject* owner_ = nullptr;
    Handle id_;
    std::int64_t order_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable was the last of enable/disable to run
    bool destroyed_ = false;
    // One flag per hook.
    struct HookFlags {
        bool& operator[](Hook hook) { return flags[static_cast<std::size_t>(hook)]; }
        bool operator[](Hook hook) const { return flags[static_cast<std::size_t>(hook)]; }
        std::array<bool, 2> flags{};
    };
    HookFlags listed_;  // in the scene's list for the hook
    HookFlags wanted_;  // the class asked for the hook
    std::shared_ptr<Component*> lifetime_;
};

}  // namespace wr

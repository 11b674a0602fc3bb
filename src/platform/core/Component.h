#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Handle.h"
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
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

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
    // The empty base hooks tell the scene that the class has no such work, and it stops
    // calling them. A class that overrides one must not call the base version.
    virtual void OnUpdate();
    virtual void OnFixedUpdate();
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
    bool listed_[2] = {false, false};  // in the scene's per-frame / fixed-step lists
    bool noHook_[2] = {false, false};  // the class has no per-frame / fixed-step hook
    std::shared_ptr<Component*> lifetime_;
};

}  // namespace wr

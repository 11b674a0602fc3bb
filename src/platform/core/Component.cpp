/*
 * Connects a component to its scene, engine and routines through the object that owns it. Enabling
 * is a stored flag that reaches the scene only once the component is created and its object
 * active; routines are handed to the engine under this component as their owner. GetScene,
 * GetEngine and GetTime follow the owner pointer unchecked, so they need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace wr {

namespace {
// Parameters are taken by value so that the suspended coroutine keeps its own copy of the action.
// With delay 2 and period 0.5 the action runs at about 2, 2.5 and 3 seconds.
Routine RepeatRoutine(std::function<void()> action, float delay, float period) {
    co_await WaitForSeconds{delay};
    for (;;) {
        action();
        co_await WaitForSeconds{period};
    }
}
}  // namespace

// The shared cell can outlive the component; the destructor nulls it, which is how holders learn
// that the component is gone.
Component::Component() : lifetime_(std::make_shared<Component*>(this)) {}

Component::~Component() {
    *lifetime_ = nullptr;
}

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

Engine& Component::GetEngine() const {
    return owner_->GetScene().GetEngine();
}

const Time& Component::GetTime() const {
    return GetEngine().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before creation, while the scene is being built or under an inactive object, only the flag
    // changes and the scene is not told.
    if (owner_ == nullptr || destroyed_ || !created_ || !owner_->ActiveInHierarchy() ||
        GetScene().Building()) {
        return;
    }
    if (enabled) {
        GetScene().ActivateComponent(*this);
    } else {
        GetScene().DeactivateComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    WR_ASSERT(!destroyed_ && (owner_ == nullptr || !owner_->IsDestroyed()),
              "a routine started on a dead owner");
    if (owner_ == nullptr || destroyed_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("Routine not started: its object " +
                     (owner_ != nullptr ? owner_->Name() : std::string("?")) + " is inactive");
        return {};
    }
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (owner_ != nullptr) {
        GetEngine().Routines().Stop(handle);
    }
}

void Component::StopAllRoutines() {
    if (owner_ != nullptr) {
        GetEngine().Routines().StopAllOf(this);
    }
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return owner_ != nullptr && GetEngine().Routines().IsRunning(handle);
}

RoutineHandle Component::InvokeRepeating(std::function<void()> action, float delay, float period) {
    return StartRoutine(RepeatRoutine(std::move(action), delay, period));
}

}  // namespace wr

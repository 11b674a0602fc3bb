/*
 * Routes each pointer from its press to its release. Down finds the topmost widget, walks up to a
 * target and stores both in a capture slot; Drag and Up find that slot by pointer id instead of
 * searching for a new receiver. A target can be destroyed or disabled in between, even by its own
 * callbacks, so Alive is checked before it is called again. Claims on the input state are separate
 * from captures, since a press can be claimed without being captured.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/Widget.h"

namespace wr {

void EventSystem::OnCreate() {
    canvases_.reserve(8);
}

void EventSystem::OnEnable() {
    GetEngine().SetPointerHandler(this);
}

void EventSystem::OnDisable() {
    GetEngine().SetPointerHandler(nullptr);
    // Unlike CancelPointers, this drops the captures without calling OnPointerUp on their targets.
    for (Capture& capture : captures_) {
        if (capture.used) {
            GetEngine().Input().ReleasePointer(capture.pointerId);
        }
        capture = {};
    }
}

void EventSystem::OnDestroy() {
    GetEngine().SetPointerHandler(nullptr);
}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) {
        return;
    }
    // Highest order first: that is the order of hit tests. Equal orders keep their joining.
    // (Inserting in place needs no sorting buffer from the heap.)
    const auto at = std::upper_bound(
        canvases_.begin(), canvases_.end(), &canvas,
        [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
    // The new canvas goes behind those of equal order: adding order 5 to 10, 5, 0 gives 10, 5, 5,
    // 0. The order is read at this moment, so sortOrder has to be set before the canvas is added
    // for hit tests to follow it.
    canvases_.insert(at, &canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

Widget* EventSystem::Raycast(Vec2 screen) const {
    for (const Canvas* canvas : canvases_) {
        if (!canvas->IsActiveAndEnabled()) {
            continue;
        }
        if (Widget* hit = canvas->Raycast(screen)) {
            return hit;
        }
    }
    return nullptr;
}

PointerTarget* EventSystem::TargetOf(const Widget* widget, Component** component) {
    // The search starts at the hit widget's own object and climbs, so a press on a button's
    // caption finds the button above it. On one object, the first enabled target in component
    // order wins.
    for (SceneObject* o = widget != nullptr ? &widget->Owner() : nullptr; o != nullptr;
         o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsActiveAndEnabled()) {
                continue;
            }
            if (auto* target = dynamic_cast<PointerTarget*>(c.get())) {
                *component = c.get();
                return target;
            }
        }
    }
    *component = nullptr;
    return nullptr;
}

EventSystem::Capture* EventSystem::Find(int pointerId) {
    for (Capture& capture : captures_) {
        if (capture.used && capture.pointerId == pointerId) {
            return &capture;
        }
    }
    return nullptr;
}

const EventSystem::Capture* EventSystem::Find(int pointerId) const {
    // The cast only shares the search loop; the lookup changes nothing, and the result is const
    // again.
    return const_cast<EventSystem*>(this)->Find(pointerId);
}

bool EventSystem::Alive(const Capture& capture) {
    // The lifetime must be tested first: once it has expired, the component pointer dangles and
    // must not be followed.
    return !capture.life.expired() && capture.component->IsActiveAndEnabled();
}

void EventSystem::Forget(const Widget& widget) {
    for (Capture& capture : captures_) {
        if (capture.used && capture.hit == &widget) {
            // The input claim stays until the pointer goes up, because Up releases it even when no
            // capture is found.
            capture = {};
        }
    }
}

PointerTarget* EventSystem::CapturedBy(int pointerId) const {
    const Capture* capture = Find(pointerId);
    return capture != nullptr && Alive(*capture) ? capture->target : nullptr;
}

void EventSystem::HandlePointer(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            Down(event);
            break;
        case PointerEvent::Kind::Drag:
            Drag(event);
            break;
        case PointerEvent::Kind::Up:
            Up(event);
            break;
    }
}

void EventSystem::CancelPointers() {
    for (Capture& capture : captures_) {
        if (!capture.used) {
            continue;
        }
        // The slot is copied and emptied before the callback, so code run by OnPointerUp already
        // sees the pointer as free and cannot alter the data being passed.
        const Capture taken = capture;
        capture = {};
        GetEngine().Input().ReleasePointer(taken.pointerId);
        if (Alive(taken)) {
            taken.target->OnPointerUp(taken.data);
        }
    }
}

void EventSystem::Down(const PointerEvent& event) {
    if (Find(event.pointerId) != nullptr) {
        return;  // a second down of a pointer that is down already
    }
    const Widget* hit = Raycast(event.position);
    if (hit == nullptr) {
        return;
    }
    Component* component = nullptr;
    PointerTarget* target = TargetOf(hit, &component);
    // A hit without any target still claims the pointer; a target that declines the claim is
    // captured below all the same, and the play field keeps the pointer too.
    if (target == nullptr || target->ClaimsPointer()) {
        // A press on a panel, or on a button, is the UI's, not the play field's.
        GetEngine().Input().ClaimPointer(event.pointerId);
    }
    if (target == nullptr) {
        return;
    }
    auto slot =
        std::find_if(captures_.begin(), captures_.end(), [](const Capture& c) { return !c.used; });
    // With every slot in use the press is not delivered to the target.
    if (slot == captures_.end()) {
        return;
    }
    slot->used = true;
    slot->pointerId = event.pointerId;
    slot->component = component;
    slot->target = target;
    slot->hit = hit;
    // The component is held only weakly, so a capture does not keep it alive.
    slot->life = component->Lifetime();
    slot->data = {event.pointerId, event.position,   event.delta,
                  event.position,  hit->GetCanvas(), event.time};
    // The slot is complete before this call, so CapturedBy already names the target while it
    // handles the press.
    target->OnPointerDown(slot->data);
}

void EventSystem::Drag(const PointerEvent& event) {
    Capture* capture = Find(event.pointerId);
    if (capture == nullptr) {
        return;
    }
    if (!Alive(*capture)) {
        return;
    }
    // Only position and delta move on; the press position, canvas and time keep their values from
    // the down.
    capture->data.position = event.position;
    capture->data.delta = event.delta;
    capture->target->OnDrag(capture->data);
}

void EventSystem::Up(const PointerEvent& event) {
    // This comes before the lookup because a claimed pointer may have no capture, as after a press
    // on a plain panel or after Forget.
    GetEngine().Input().ReleasePointer(event.pointerId);
    Capture* capture = Find(event.pointerId);
    if (capture == nullptr) {
        return;
    }
    const Capture taken = *capture;
    *capture = {};
    if (!Alive(taken)) {
        return;
    }
    PointerEventData data = taken.data;
    data.position = event.position;
    data.delta = event.delta;
    taken.target->OnPointerUp(data);
    Component* over = nullptr;
    // The hit test runs after OnPointerUp and so sees any change that call made. Components are
    // compared, not widgets: pressing a button's icon and releasing over its caption is still a
    // click.
    TargetOf(Raycast(event.position), &over);
    // OnPointerUp may have disabled or destroyed the target, so it is checked a second time.
    if (over == taken.component && Alive(taken)) {
        taken.target->OnPointerClick(data);
    }
}

}  // namespace wr

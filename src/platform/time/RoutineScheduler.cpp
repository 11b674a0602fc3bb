/*
 * Runs coroutines in slots, resuming those whose wait is over in the order they were started.
 * Start takes the coroutine over from its Routine and Step runs it to its next suspension, where
 * the awaiter has left a RoutineWait in the promise; Step turns that into a deadline, which Due
 * checks in later frames. Free ends a routine and recycles its slot, and generations keep old
 * handles from matching the new occupant. The clocks belong to the caller's Time and must be
 * advanced before ResumeDue for waits to end.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

#include "platform/time/Time.h"

namespace wr {

namespace {
// Waits are compared against clocks that add up frame deltas; without a little slack a wait of
// 0.2 s at 60 frames per second could end one frame late through rounding alone.
constexpr double kWaitSlack = 1e-5;
}  // namespace

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    order_.reserve(256);
    resumeList_.reserve(256);
    freeSlots_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& slot : slots_) {
        // Routines still suspended at shutdown are owned by their slots, so their coroutines are
        // destroyed here.
        if (slot.busy && slot.coroutine) {
            slot.coroutine.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    std::int32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::int32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.coroutine = routine.Release();
    slot.owner = owner;
    slot.busy = true;
    slot.running = false;
    slot.cancelled = false;
    // A handle {3, 5} stops matching once slot 3 is reused with generation 6, so a late Stop
    // cannot hit the newcomer.
    ++slot.generation;
    // Listed before the first step, because a routine that ends in it is freed at once and Free
    // must find it in order_.
    order_.push_back(index);
    RoutineHandle handle{index, slot.generation};
    if (!Step(index)) {
        return {};
    }
    return handle;
}

bool RoutineScheduler::Step(std::int32_t index) {
    {
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        slot.running = true;
        slot.coroutine.resume();
    }
    // The step may have started other routines; the deque keeps this slot where it was.
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.running = false;
    // The cancelled flag is set when the routine was stopped during its own step; it is freed
    // here, now that it is suspended.
    if (slot.cancelled || slot.coroutine.done()) {
        Free(index);
        return false;
    }
    const RoutineWait& wait = slot.coroutine.promise().wait;
    slot.suspendedFrame = time_.frameCount;
    switch (wait.kind) {
        case RoutineWait::Kind::ScaledSeconds:
            // The deadline is fixed at suspension: a wait of 0.5 s begun at time 10.0 is due at
            // 10.5, on the scaled clock here and the unscaled one below.
            slot.deadline = time_.time + wait.seconds;
            break;
        case RoutineWait::Kind::RealSeconds:
            slot.deadline = time_.unscaledTime + wait.seconds;
            break;
        default:
            slot.deadline = 0.0;
            break;
    }
    return true;
}

void RoutineScheduler::Free(std::int32_t index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.coroutine) {
        slot.coroutine.destroy();
    }
    slot.coroutine = nullptr;
    slot.owner = nullptr;
    slot.busy = false;
    slot.cancelled = false;
    freeSlots_.push_back(index);
    auto it = std::find(order_.begin(), order_.end(), index);
    // Erasing keeps the others in start order, at the cost of a linear search.
    if (it != order_.end()) {
        order_.erase(it);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) {
        return;
    }
    Slot& slot = slots_[static_cast<std::size_t>(handle.slot)];
    // A coroutine may be destroyed only while suspended, so one that stops itself, directly or
    // through a call it makes, is just marked.
    if (slot.running) {
        slot.cancelled = true;  // freed when its current step suspends
    } else {
        Free(handle.slot);
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.busy && !slot.cancelled && slot.owner == owner) {
            // Goes through Stop so that an owner's routine in the middle of its step is marked
            // rather than destroyed.
            Stop({static_cast<std::int32_t>(i), slot.generation});
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.slot < 0 || static_cast<std::size_t>(handle.slot) >= slots_.size()) {
        return false;
    }
    const Slot& slot = slots_[static_cast<std::size_t>(handle.slot)];
    // A cancelled routine counts as ended at once, even while its slot is busy finishing the step.
    return slot.busy && !slot.cancelled && slot.generation == handle.generation;
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    for (const Slot& slot : slots_) {
        n += (slot.busy && !slot.cancelled) ? 1 : 0;
    }
    return n;
}

bool RoutineScheduler::Due(const Slot& slot) const {
    // Nothing resumes in the frame in which it suspended.
    if (slot.suspendedFrame >= time_.frameCount) {
        return false;
    }
    const RoutineWait& wait = slot.coroutine.promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            return time_.time + kWaitSlack >= slot.deadline;
        case RoutineWait::Kind::RealSeconds:
            return time_.unscaledTime + kWaitSlack >= slot.deadline;
        case RoutineWait::Kind::Request:
            // A null request counts as finished, so the routine goes on instead of waiting
            // forever.
            return wait.request == nullptr || wait.request->isDone;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass had their first step already; they wait for next frame.
    resumeList_.assign(order_.begin(), order_.end());
    for (std::int32_t index : resumeList_) {
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        // Checked afresh for each index, since an earlier step may have stopped this routine or
        // even reused its slot. A newcomer in a reused slot suspended in this very frame, so Due
        // holds it back.
        if (!slot.busy || slot.cancelled || !Due(slot)) {
            continue;
        }
        Step(index);
    }
}

}  // namespace wr

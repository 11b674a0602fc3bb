#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace wr {

class Component;
class Time;

// Runs the stepped routines of all components. Slots and frames are reused, so starting and
// ending routines in steady play does not touch the heap.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once; the returned handle is invalid if the routine ended in it.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    // Resumes every routine whose wait is over. Called once per frame by the frame loop.
    void ResumeDue();

private:
    struct Slot {
        Routine::Handle coroutine;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        std::int64_t suspendedFrame = 0;
        double deadline = 0.0;
        bool busy = false;
        bool running = false;
        bool cancelled = false;
    };

    bool Step(std::int32_t index);  // false when the routine is over and its slot freed
    void Free(std::int32_t index);
    bool Due(const Slot& slot) const;

    const Time& time_;
    std::deque<Slot> slots_;
    std::vector<std::int32_t> freeSlots_;
    std::vector<std::int32_t> order_;  // busy slots in start order
    std::vector<std::int32_t> resumeList_;
};

}  // namespace wr

#pragma once

#include <cstdint>

namespace wr {

// Names one started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    std::int32_t slot = -1;
    std::uint32_t generation = 0;
    bool Valid() const { return slot >= 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace wr

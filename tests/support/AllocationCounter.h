#pragma once

#include <cstdint>

namespace wr {

// Counts calls of the global operator new in this binary. Include AllocationCounter.inc in
// exactly one source of the binary to install the counting operators.
struct AllocationCounter {
    static std::uint64_t Count();
};

}  // namespace wr

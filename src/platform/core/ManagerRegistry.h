#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

namespace wr {

// The live manager of each manager type, per engine: a table indexed by a number each type
// draws once per process, so a lookup is one index and one handle check.
class ManagerRegistry {
public:
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = nextIndex_++;
        return index;
    }

    Handle Get(std::size_t index) const {
        return index < entries_.size() ? entries_[index] : Handle{};
    }
    void Set(std::size_t index, Handle manager);

private:
    static inline std::size_t nextIndex_ = 0;
    std::vector<Handle> entries_;
};

}  // namespace wr

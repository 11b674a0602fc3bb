/*
 * Grows the table on demand; indexes skipped over hold the empty handle.
 */
#include "platform/core/ManagerRegistry.h"

namespace wr {

void ManagerRegistry::Set(std::size_t index, Handle manager) {
    if (index >= entries_.size()) {
        entries_.resize(index + 1);
    }
    entries_[index] = manager;
}

}  // namespace wr

/*
 * Finds the segment and first cell of a row from its key, and adds up the memory a table holds.
 */
#include "data/TableRows.h"

#include <algorithm>
#include <stdexcept>

TableRow TableRows::at(int32_t key) const {
    if (!contains(key)) {
        throw std::out_of_range("table has no row " + std::to_string(key));
    }
    return Row(key);
}

TableRow TableRows::Row(int32_t key) const {
    // Almost every table is one segment; later texts append segments in key order.
    std::size_t segment = 0;
    if (segments_.size() > 1) {
        auto after = std::upper_bound(segments_.begin(), segments_.end(), key,
                                      [](int32_t k, const Segment& s) { return k < s.firstRow; });
        // With segments starting at rows 0 and 5, key 4 falls in the first and key 5 in the
        // second. A segment without rows shares its start with the next, and the later one is
        // chosen.
        segment = static_cast<std::size_t>(after - segments_.begin()) - 1;
    }
    const Segment& s = segments_[segment];
    return TableRow(*this, segment,
                    s.firstCell + static_cast<std::size_t>(key - s.firstRow) * s.names.size(),
                    s.id);
}

std::size_t TableRows::MemoryBytes() const {
    std::size_t bytes = text_.capacity() + starts_.capacity() * sizeof(uint32_t) +
                        segments_.capacity() * sizeof(Segment);
    for (const Segment& s : segments_) {
        bytes += s.names.capacity() * sizeof(std::string) + s.firstOfName.capacity() * 4;
        for (const std::string& name : s.names) {
            // Names of up to 15 characters are counted as stored inside the string object; longer
            // ones add their heap block and terminator.
            bytes += name.capacity() > 15 ? name.capacity() + 1 : 0;
        }
    }
    return bytes;
}

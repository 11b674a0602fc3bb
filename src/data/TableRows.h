#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "data/TableRow.h"

// The rows of a table, keyed 0, 1, 2, ... without gaps, stored lean: the text of the rows once,
// in one buffer, and one 32-bit start per cell, about 4 bytes a cell beside the text. The
// columns are named once per parsed text (a segment), not once per row. Reads like a map from
// key to row: size, at, and iteration in key order giving (key, row) pairs.
class TableRows {
public:
    using value_type = std::pair<int32_t, TableRow>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TableRows::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        const_iterator(const TableRows* rows, int32_t key) : rows_(rows), key_(key) {}
        value_type operator*() const { return {key_, rows_->Row(key_)}; }
        const_iterator& operator++() {
            ++key_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++key_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return key_ == other.key_; }

    private:
        const TableRows* rows_ = nullptr;
        int32_t key_ = 0;
    };

    std::size_t size() const { return static_cast<std::size_t>(rowCount_); }
    bool empty() const { return rowCount_ == 0; }
    bool contains(int32_t key) const { return key >= 0 && key < rowCount_; }
    // The row under the key, or std::out_of_range.
    TableRow at(int32_t key) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, rowCount_}; }

    // Heap bytes held, for the memory figures of the benchmark.
    std::size_t MemoryBytes() const;

private:
    friend class TableData;
    friend class TableRow;

    struct Segment {
        std::vector<std::string> names;
        // Per column, the first column with the same name: a repeated name reads as its first.
        std::vector<uint32_t> firstOfName;
        std::size_t distinctNames = 0;
        int32_t firstRow = 0;
        std::size_t firstCell = 0;
        // Unique among all segments of the program's life (0 is none), so that a reader can
        // remember where its column was.
        std::uint64_t id = 0;
    };

    // Assumes a valid key.
    TableRow Row(int32_t key) const;
    // A cell's text runs from its start to the separator before the next start; after the last
    // cell comes an end mark, one past the end of the buffer, so every cell has a next start.
    // Separators, rejected lines and what a line break's expansion freed are carriage returns
    // in the buffer, and carriage returns and double quotes at the ends never count, so
    // trimming on reading gives the cell exactly.
    std::string_view Cell(std::size_t cell) const {
        return TableRow::Trimmed(text_.data() + starts_[cell],
                                 text_.data() + starts_[cell + 1] - 1);
    }

    // Leaves new elements uninitialised: the parser sizes the starts to a bound once and writes
    // every one it keeps, so zero-filling tens of megabytes first would be wasted.
    template <class T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        UninitialisedAllocator() = default;
        template <class U>
        UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
        T* allocate(std::size_t n) {
            const std::size_t bytes = n * sizeof(T);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            // The starts of a large table are tens of megabytes, read once in order: huge
            // pages spare a page fault and a TLB miss every 4 KiB.
            constexpr std::size_t kHuge = std::size_t{2} << 20;
            if (bytes >= 2 * kHuge) {
                const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
                if (void* p = std::aligned_alloc(kHuge, rounded)) {
                    madvise(p, rounded, MADV_HUGEPAGE);
                    return static_cast<T*>(p);
                }
                throw std::bad_alloc();
            }
#endif
            return static_cast<T*>(::operator new(bytes));
        }
        void deallocate(T* p, [[maybe_unused]] std::size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
            if (n * sizeof(T) >= (std::size_t{4} << 20)) {
                std::free(p);
                return;
            }
#endif
            ::operator delete(p);
        }
        template <class U>
        void construct(U* p) {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    // Cells held: the starts less the end mark.
    std::size_t CellCount() const {
        return starts_.empty() ? 0 : starts_.size() - 1;
    }

    std::string text_;
    std::vector<uint32_t, UninitialisedAllocator<uint32_t>> starts_;
    std::vector<Segment> segments_;
    int32_t rowCount_ = 0;
};

inline std::string_view TableRow::CellAt(std::size_t column) const {
    return rows_->Cell(firstCell_ + column);
}

inline TableRow::CellView TableRow::View() const {
    return CellView(rows_->text_.data(), rows_->starts_.data() + firstCell_);
}

inline std::size_t TableRow::Columns() const {
    return rows_->segments_[segment_].names.size();
}

inline const std::string& TableRow::ColumnName(std::size_t column) const {
    return rows_->segments_[segment_].names[column];
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/TableData.h"

// One typed column of a row form: reads its own cell from a table row.
class IValue {
public:
    virtual ~IValue() = default;
    std::string_view Name() const { return name_; }
    // True when the cell was present and converted; otherwise logs one line and keeps the value.
    // `position` is the column where the cell is expected (the form's own order).
    bool Load(const TableData::Row& row, std::size_t position = TableRow::kAnywhere) {
        if (row.SegmentId() != segment_) {
            Locate(row, position);
        }
        if (column_ == TableRow::kAnywhere) {
            return LogMissing();
        }
        return Read(row.CellAt(column_)) || LogRejected();
    }
    // Back to the value of a fresh form, so that one form can read row after row.
    virtual void Reset() = 0;

protected:
    // `name` must outlive the column: the forms pass literals.
    explicit IValue(std::string_view name) : name_(name) {}
    // Converts the cell; false (value kept) when it is not one of its kind.
    virtual bool Read(std::string_view cell) = 0;
    // The phrase of the line logged for a rejected cell ("is not integer value").
    virtual const char* RejectedPhrase() const = 0;

private:
    // The form reads whole rows through its own column lookup, straight to Read.
    friend class DataForm;

    void Locate(const TableData::Row& row, std::size_t position);
    // Each logs its line and returns false.
    bool LogMissing() const;
    bool LogRejected() const;

    std::string_view name_;
    // Where this column was found in the rows of the segment last read: a form reads a
    // whole table, and its columns stay where they are from row to row.
    std::uint64_t segment_ = 0;
    std::size_t column_ = TableRow::kAnywhere;
};

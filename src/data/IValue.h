#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/TableData.h"

// One typed column of a row form: reads its own cell from a table row.
class IValue {
public:
    virtual ~IValue() = default;
    std::string_view Name() const { return name_; }
    // An optional column may be left out of a sheet: rows then read its fallback, with no line.
    // A sheet written before the column existed still loads as it did.
    bool Optional() const { return optional_; }
    // True when the cell was present and converted; otherwise logs one line and keeps the value.
    // A row without the cell of an optional column keeps the value too, but silently and as read.
    // `position` is the column where the cell is expected (the form's own order).
    // A form reads whole rows with its own column lookup; this is for one column of one row.
    bool Load(const TableData::Row& row, std::size_t position = TableRow::kAnywhere) {
        const std::size_t column = row.ColumnOf(name_, position);
        if (column == TableRow::kAnywhere) {
            return optional_ || LogMissing();
        }
        return Read(row.CellAt(column)) || LogRejected();
    }
    // Back to the value of a fresh form, so that one form can read row after row.
    virtual void Reset() = 0;

protected:
    // `name` must outlive the column: the forms pass literals.
    explicit IValue(std::string_view name, bool optional = false)
        : name_(name), optional_(optional) {}
    // Converts the cell; false (value kept) when it is not one of its kind.
    virtual bool Read(std::string_view cell) = 0;
    // The phrase of the line logged for a rejected cell ("is not integer value").
    virtual const char* RejectedPhrase() const = 0;

private:
    // The form reads whole rows through its own column lookup, straight to Read.
    friend class DataForm;

    // Each logs its line and returns false.
    bool LogMissing() const;
    bool LogRejected() const;

    std::string_view name_;
    bool optional_;
};

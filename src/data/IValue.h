#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/TableData.h"

// One typed column of a row form: reads its own cell from a table row.
class IValue {
public:
    virtual ~IValue() = default;
    virtual std::string_view Name() const = 0;
    // True when the cell was present and converted; otherwise logs one line and keeps the value.
    // `position` is the column where the cell is expected (the form's own order).
    bool Load(const TableData::Row& row, std::size_t position = TableRow::kAnywhere);

protected:
    // Converts the cell; false (value kept) when it is not one of its kind.
    virtual bool Read(std::string_view cell) = 0;
    // The phrase of the line logged for a rejected cell ("is not integer value").
    virtual const char* RejectedPhrase() const = 0;
};

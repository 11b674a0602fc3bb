#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/IValue.h"
#include "data/PlainNumber.h"
#include "data/TableData.h"
#include "platform/text/Culture.h"

// Base of every row form. A concrete form holds its typed columns as members; each registers
// here when constructed, so valueList follows the order of the members. The form owns them,
// which is why it can be neither copied nor moved.
class DataForm {
public:
    // The culture is the one the cells were written in; the game's own tables are invariant.
    explicit DataForm(const wr::Culture& culture = wr::Culture::Invariant());
    virtual ~DataForm() = default;
    DataForm(const DataForm&) = delete;
    DataForm& operator=(const DataForm&) = delete;

    void AddValue(IValue* value) { valueList.push_back(value); }
    // Reads every column from the row; a column that fails keeps its value and logs one line.
    // True when every column was read (an optional column missing from the sheet counts as read).
    bool SetDataValues(const TableData::Row& row);
    // Reads the row as a fresh form would: each column gets its cell, or its initial value
    // after the line of a missing or rejected cell. One form then reads a whole table as a new
    // form per row would, without making one.
    void ReadRow(const TableData::Row& row);

    const wr::Culture& Culture() const { return *culture_; }
    PlainNumber::Symbols Symbols() const { return symbols_; }

    std::vector<IValue*> valueList;

private:
    // Where each column was found in the rows of the segment last read by ReadRow, by column
    // of valueList: found once per parsed text rather than checked once per cell.
    // Sheets keep the form's column order, so each column is looked for at its own place first.
    void LocateColumns(const TableData::Row& row);
    // Both reads: a column that fails logs its line and, with `resetFailed`, gets its initial
    // value. True when every column was read.
    bool ReadColumns(const TableData::Row& row, bool resetFailed);
    std::vector<std::size_t> columns_;
    std::uint64_t segment_ = 0;

    // The invariant culture is shared; any other is copied, so a form never outlives its
    // culture.
    std::unique_ptr<wr::Culture> ownCulture_;
    const wr::Culture* culture_;
    PlainNumber::Symbols symbols_;
};

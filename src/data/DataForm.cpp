#include "data/DataForm.h"

DataForm::DataForm(const wr::Culture& culture) : culture_(&culture) {
    static const PlainNumber::Symbols invariant = PlainNumber::Of(wr::Culture::Invariant());
    if (&culture != &wr::Culture::Invariant()) {
        ownCulture_ = std::make_unique<wr::Culture>(culture);
        culture_ = ownCulture_.get();
        symbols_ = PlainNumber::Of(culture);
    } else {
        symbols_ = invariant;
    }
    // Room for every column of the game's forms, so that registering them allocates once.
    valueList.reserve(16);
    columns_.reserve(16);
}

void DataForm::LocateColumns(const TableData::Row& row) {
    segment_ = row.SegmentId();
    columns_.resize(valueList.size());
    for (std::size_t i = 0; i < valueList.size(); ++i) {
        columns_[i] = row.ColumnOf(valueList[i]->Name(), i);
    }
}

void DataForm::ReadRow(const TableData::Row& row) {
    ReadColumns(row, true);
}

bool DataForm::SetDataValues(const TableData::Row& row) {
    return ReadColumns(row, false);
}

bool DataForm::ReadColumns(const TableData::Row& row, bool resetFailed) {
    if (row.SegmentId() != segment_ || columns_.size() != valueList.size()) {
        LocateColumns(row);
    }
    // This runs for every row of every table: the row's cells are found once, and each column
    // goes straight to its conversion with no lookup of its own.
    const TableRow::CellView cells = row.View();
    const std::size_t count = valueList.size();
    IValue* const* values = valueList.data();
    const std::size_t* columns = columns_.data();
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        IValue& value = *values[i];
        const std::size_t column = columns[i];
        bool read;
        if (column == TableRow::kAnywhere) {
            read = value.Optional() || value.LogMissing();
            // A fresh form holds the initial value (an optional column's fallback).
            if (resetFailed) {
                value.Reset();
            }
        } else {
            read = value.Read(cells[column]) || value.LogRejected();
            if (!read && resetFailed) {
                value.Reset();
            }
        }
        all = all && read;
    }
    return all;
}

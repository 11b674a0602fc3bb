#include "data/IValue.h"

#include "platform/core/Log.h"

bool IValue::Load(const TableData::Row& row, std::size_t position) {
    if (row.SegmentId() != segment_) {
        segment_ = row.SegmentId();
        column_ = row.ColumnOf(name_, position);
    }
    if (column_ == TableRow::kAnywhere) {
        wr::Log::Error("ERROR:" + std::string(name_) + "is not found in column");
        return false;
    }
    if (!Read(row.CellAt(column_))) {
        wr::Log::Error("ERROR:" + std::string(name_) + RejectedPhrase());
        return false;
    }
    return true;
}

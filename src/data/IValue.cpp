#include "data/IValue.h"

#include "platform/core/Log.h"

void IValue::Locate(const TableData::Row& row, std::size_t position) {
    segment_ = row.SegmentId();
    column_ = row.ColumnOf(name_, position);
}

bool IValue::LogMissing() const {
    wr::Log::Error("ERROR:" + std::string(name_) + "is not found in column");
    return false;
}

bool IValue::LogRejected() const {
    wr::Log::Error("ERROR:" + std::string(name_) + RejectedPhrase());
    return false;
}

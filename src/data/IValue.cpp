#include "data/IValue.h"

#include "platform/core/Log.h"

bool IValue::Load(const TableData::Row& row, std::size_t position) {
    const std::optional<std::string_view> cell = row.Find(Name(), position);
    if (!cell) {
        wr::Log::Error("ERROR:" + std::string(Name()) + "is not found in column");
        return false;
    }
    if (!Read(*cell)) {
        wr::Log::Error("ERROR:" + std::string(Name()) + RejectedPhrase());
        return false;
    }
    return true;
}

#include "data/IValue.h"

#include "platform/core/Log.h"

const std::string* IValue::FindCell(const TableData::Row& row, const std::string& name) {
    auto it = row.find(name);
    if (it == row.end()) {
        wr::Log::Error("ERROR:" + name + "is not found in column");
        return nullptr;
    }
    return &it->second;
}

void IValue::LogRejected(const std::string& name, const char* phrase) {
    wr::Log::Error("ERROR:" + name + phrase);
}

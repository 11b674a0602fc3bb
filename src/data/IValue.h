#pragma once

#include <string>

#include "data/TableData.h"

// One typed column of a row form: reads its own cell from a table row.
class IValue {
public:
    virtual ~IValue() = default;
    virtual const std::string& Name() const = 0;
    // True when the cell was present and converted; otherwise logs one line and keeps the value.
    virtual bool Load(const TableData::Row& row) = 0;

protected:
    // The cell under `name`, or nullptr after logging that the column is missing.
    static const std::string* FindCell(const TableData::Row& row, const std::string& name);
    static void LogRejected(const std::string& name, const char* phrase);
};

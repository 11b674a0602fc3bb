#pragma once

#include <cstdint>
#include <string>

#include "data/IValue.h"

class DataForm;

class TInt : public IValue {
public:
    TInt(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const int32_t& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    int32_t value = 0;
    const DataForm& form;
};

#pragma once

#include <string>

#include "data/IValue.h"

class DataForm;

class TBool : public IValue {
public:
    TBool(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const bool& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    bool value = false;
    const DataForm& form;
};

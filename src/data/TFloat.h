#pragma once

#include <string>

#include "data/IValue.h"

class DataForm;

class TFloat : public IValue {
public:
    TFloat(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const float& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    float value = 0.0f;
    const DataForm& form;
};

#pragma once

#include <string>

#include "data/IValue.h"

class DataForm;

class TDouble : public IValue {
public:
    TDouble(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const double& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    double value = 0.0;
    const DataForm& form;
};

#pragma once

#include <string>

#include "data/IValue.h"

class DataForm;

class TString : public IValue {
public:
    TString(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const std::string& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    std::string value;
    const DataForm& form;
};

#pragma once

#include <string>
#include "platform/text/DateTime.h"

#include "data/IValue.h"

class DataForm;

class TDateTime : public IValue {
public:
    TDateTime(std::string name, DataForm& dataForm);
    const std::string& Name() const override { return name; }
    const wr::DateTime& Value() const { return value; }
    bool Load(const TableData::Row& row) override;

private:
    std::string name;
    wr::DateTime value;
    const DataForm& form;
};

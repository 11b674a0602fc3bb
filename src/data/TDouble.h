#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TDouble : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TDouble(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const double& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not double value"; }

private:
    std::string_view name;
    double value = 0.0;
    const DataForm& form;
};

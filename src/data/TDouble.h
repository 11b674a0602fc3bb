#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TDouble : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TDouble(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TDouble(std::string_view name, DataForm& dataForm, double fallback);
    const double& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not double value"; }

private:
    double initial{};
    double value{};
    const DataForm& form;
};

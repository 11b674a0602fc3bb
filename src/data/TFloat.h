#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TFloat : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TFloat(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TFloat(std::string_view name, DataForm& dataForm, float fallback);
    const float& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not float value"; }

private:
    float initial{};
    float value{};
    const DataForm& form;
};

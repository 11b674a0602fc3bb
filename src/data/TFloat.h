#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TFloat : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TFloat(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const float& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not float value"; }

private:
    std::string_view name;
    float value = 0.0f;
    const DataForm& form;
};

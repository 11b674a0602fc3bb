#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TInt : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TInt(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const int32_t& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not integer value"; }

private:
    std::string_view name;
    int32_t value = 0;
    const DataForm& form;
};

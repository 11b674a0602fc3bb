#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TInt : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TInt(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TInt(std::string_view name, DataForm& dataForm, int32_t fallback);
    const int32_t& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not integer value"; }

private:
    int32_t initial{};
    int32_t value{};
    const DataForm& form;
};

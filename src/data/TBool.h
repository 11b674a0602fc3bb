#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TBool : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TBool(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TBool(std::string_view name, DataForm& dataForm, bool fallback);
    const bool& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not bool value"; }

private:
    bool initial{};
    bool value{};
    const DataForm& form;
};

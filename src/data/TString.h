#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TString : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TString(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TString(std::string_view name, DataForm& dataForm, std::string_view fallback);
    const std::string& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return ""; }

private:
    std::string initial{};
    std::string value{};
};

#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TString : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TString(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const std::string& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return ""; }

private:
    std::string_view name;
    std::string value;
    const DataForm& form;
};

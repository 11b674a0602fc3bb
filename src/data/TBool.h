#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"

class DataForm;

class TBool : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TBool(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const bool& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not bool value"; }

private:
    std::string_view name;
    bool value = false;
    const DataForm& form;
};

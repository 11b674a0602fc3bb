#pragma once

#include <string>
#include <string_view>
#include "platform/text/DateTime.h"

#include "data/IValue.h"

class DataForm;

class TDateTime : public IValue {
public:
    // `name` is a literal: the form keeps only the pointer.
    TDateTime(const char* name, DataForm& dataForm);
    std::string_view Name() const override { return name; }
    const wr::DateTime& Value() const { return value; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not DateTime value"; }

private:
    std::string_view name;
    wr::DateTime value;
    const DataForm& form;
};

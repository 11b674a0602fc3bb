#pragma once

#include <string>
#include <string_view>

#include "data/IValue.h"
#include "platform/text/DateTime.h"

class DataForm;

class TDateTime : public IValue {
public:
    // `name` is a literal: the column keeps only a view of it.
    TDateTime(std::string_view name, DataForm& dataForm);
    // An optional column: a sheet without it reads as if every cell held `fallback`.
    TDateTime(std::string_view name, DataForm& dataForm, const wr::DateTime& fallback);
    const wr::DateTime& Value() const { return value; }
    void Reset() override { value = initial; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not DateTime value"; }

private:
    wr::DateTime initial{};
    wr::DateTime value{};
    const DataForm& form;
};

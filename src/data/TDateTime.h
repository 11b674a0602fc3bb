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
    const wr::DateTime& Value() const { return value; }
    void Reset() override { value = wr::DateTime{}; }

protected:
    bool Read(std::string_view cell) override;
    const char* RejectedPhrase() const override { return "is not DateTime value"; }

private:
    wr::DateTime value{};
    const DataForm& form;
};

#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace wr {

// The fields of a text between separators, as views into it: "a,,b" gives "a", "", "b", an
// empty text gives one empty field and a trailing separator a last empty field, so joining the
// fields with the separator gives the text back. An empty separator makes the whole text one
// field.
class TextSplitter {
public:
    TextSplitter(std::string_view text, std::string_view separator);

    // The next field; false once every field has been given.
    bool Next(std::string_view& field);

    static std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
    // Fills `fields` with the first fields and returns how many the text holds in all, so a
    // caller that expects exactly N compares the result with N and allocates nothing.
    static std::size_t SplitInto(std::string_view text, std::string_view separator,
                                 std::span<std::string_view> fields);

private:
    std::string_view rest_;
    std::string_view separator_;
    bool done_ = false;
};

}  // namespace wr

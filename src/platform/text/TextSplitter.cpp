/*
 * Cuts a text into views without copying characters, so the source text must outlive the fields.
 * Next does the cutting, shrinking rest_ from the front; Split and SplitInto just run it to the
 * end.
 */
#include "platform/text/TextSplitter.h"

namespace wr {

TextSplitter::TextSplitter(std::string_view text, std::string_view separator)
    : rest_(text), separator_(separator) {}

bool TextSplitter::Next(std::string_view& field) {
    if (done_) {
        return false;
    }
    // Searching for an empty separator would match at 0 and remove nothing, so Next would never
    // finish.
    const std::size_t at = separator_.empty() ? std::string_view::npos : rest_.find(separator_);
    if (at == std::string_view::npos) {
        field = rest_;
        // A flag is needed because an empty rest_ may still be a field: "a," leaves "" after "a".
        done_ = true;
        return true;
    }
    field = rest_.substr(0, at);
    rest_.remove_prefix(at + separator_.size());
    return true;
}

std::vector<std::string_view> TextSplitter::Split(std::string_view text,
                                                  std::string_view separator) {
    std::vector<std::string_view> fields;
    TextSplitter splitter(text, separator);
    std::string_view field;
    while (splitter.Next(field)) {
        fields.push_back(field);
    }
    return fields;
}

std::size_t TextSplitter::SplitInto(std::string_view text, std::string_view separator,
                                    std::span<std::string_view> fields) {
    TextSplitter splitter(text, separator);
    std::size_t count = 0;
    std::string_view field;
    while (splitter.Next(field)) {
        if (count < fields.size()) {
            fields[count] = field;
        }
        ++count;
    }
    return count;
}

}  // namespace wr

#include "data/TableData.h"

#include <exception>
#include <vector>

#include "platform/core/Log.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool IsTrimmed(char c) {
    return c == '\r' || c == '"';
}

// A cell carries a line break as the two characters backslash and n, since a real line feed
// always ends the line. One pass that copies forward: replacing in place moved the rest of the
// cell for every pair, which made a long cell quadratic.
std::string ExpandLineBreaks(std::string text) {
    size_t at = text.find("\\n");
    if (at == std::string::npos) {
        return text;
    }
    size_t out = at;
    while (at < text.size()) {
        if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'n') {
            text[out++] = '\n';
            at += 2;
        } else {
            text[out++] = text[at++];
        }
    }
    text.resize(out);
    return text;
}

}  // namespace

std::string TableData::Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

void TableData::LoadRawText(std::string_view rawData) {
    const std::vector<std::string_view> lines = Split(rawData, '\n');
    if (lines.size() < 3) {
        return;
    }
    std::vector<std::string> names;
    for (std::string_view name : Split(lines[0], ',')) {
        names.push_back(Trim(name));
    }
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], ',');
        if (fields.size() != names.size()) {
            wr::Log::Error("Table Name length is not matching for Data Length");
            continue;
        }
        if (names.size() == 1 && Trim(fields[0]).empty()) {
            continue;
        }
        try {
            Row& row = dicTableData[static_cast<int32_t>(dicTableData.size())];
            for (size_t j = 0; j < names.size(); ++j) {
                if (row.contains(names[j])) {
                    wr::Log::Error("[" + std::to_string(j) + "/" + std::to_string(names.size()) +
                                   "]" + names[j] + "is Already Exist");
                    continue;
                }
                row.emplace(names[j], ExpandLineBreaks(Trim(fields[j])));
            }
        } catch (const std::exception& failure) {
            wr::Log::Error(failure.what());
        }
    }
}

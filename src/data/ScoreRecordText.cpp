#include "data/ScoreRecordText.h"

#include <charconv>
#include <system_error>
#include <vector>

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

ScoreRecordText::Parsed ScoreRecordText::Parse(std::string_view text) {
    Parsed parsed;
    if (text.empty()) {
        return parsed;
    }
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    for (;;) {
        const auto comma = rest.find(',');
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        int32_t score = 0;
        int32_t stage = 0;
        if (!ParseInt(pieces[i], score) || !ParseInt(pieces[i + 1], stage) ||
            !parsed.records.emplace(score, stage).second) {
            ++parsed.skipped;
        }
    }
    return parsed;
}

std::string ScoreRecordText::Format(const std::map<int32_t, int32_t>& records) {
    std::string text;
    int written = 0;
    for (auto it = records.rbegin(); it != records.rend() && written < 10; ++it, ++written) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(it->first) + "," + std::to_string(it->second);
    }
    return text;
}

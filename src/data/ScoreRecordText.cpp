#include "data/ScoreRecordText.h"

#include <vector>

#include "platform/text/ParseInteger.h"
#include "platform/text/TextSplitter.h"

ScoreRecordText::Parsed ScoreRecordText::Parse(std::string_view text) {
    Parsed parsed;
    if (text.empty()) {
        return parsed;
    }
    // Pieces pair up as score, stage.
    const std::vector<std::string_view> pieces = wr::TextSplitter::Split(text, ",");
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        int32_t score = 0;
        int32_t stage = 0;
        if (wr::ParseInteger(pieces[i], score) != wr::IntegerParse::Ok ||
            wr::ParseInteger(pieces[i + 1], stage) != wr::IntegerParse::Ok ||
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

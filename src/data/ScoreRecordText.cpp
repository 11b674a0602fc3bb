/*
 * Converts the score records between their stored text and maps keyed by score. Parse reads pair
 * by pair and counts what it has to leave out instead of failing as a whole. Format writes the
 * highest scores in the same layout, using AppendStage for the part after the score.
 */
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
    // "120,3:40:5:1,90,2" gives the records 120 -> 3 and 90 -> 2, with grades {40, 5, 1} for 120
    // only. The bound i + 1 leaves a last piece without a partner unread.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        int32_t score = 0;
        int32_t stage = 0;
        const std::string_view stagePiece = pieces[i + 1];
        const std::size_t mark = stagePiece.find(':');
        // The order matters: emplace runs only after both numbers have parsed, so an unreadable
        // pair never enters the map. Without a colon, `mark` is npos and substr takes the whole
        // piece.
        if (wr::ParseInteger(pieces[i], score) != wr::IntegerParse::Ok ||
            wr::ParseInteger(stagePiece.substr(0, mark), stage) != wr::IntegerParse::Ok ||
            !parsed.records.emplace(score, stage).second) {
            ++parsed.skipped;
            continue;
        }
        if (mark == std::string_view::npos) {
            continue;
        }
        const std::vector<std::string_view> counts =
            wr::TextSplitter::Split(stagePiece.substr(mark + 1), ":");
        Grades grades{};
        // A wrong number of counts ends the loop before it starts, so counts[g] is never read out
        // of range.
        bool readable = counts.size() == grades.size();
        for (std::size_t g = 0; readable && g < grades.size(); ++g) {
            readable =
                wr::ParseInteger(counts[g], grades[g]) == wr::IntegerParse::Ok && grades[g] >= 0;
        }
        if (readable) {
            parsed.grades.emplace(score, grades);
        } else {
            ++parsed.gradesDropped;
        }
    }
    return parsed;
}

void ScoreRecordText::AppendStage(std::string& text, int32_t stage, const Grades* grades) {
    text += std::to_string(stage);
    if (grades != nullptr) {
        for (const int32_t count : *grades) {
            text += ':';
            text += std::to_string(count);
        }
    }
}

std::string ScoreRecordText::Format(const std::map<int32_t, int32_t>& records,
                                    const std::map<int32_t, Grades>& grades) {
    std::string text;
    int written = 0;
    // The map is sorted by ascending score, so walking it backwards gives the best first.
    for (auto it = records.rbegin(); it != records.rend() && written < 10; ++it, ++written) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(it->first) + ",";
        const auto g = grades.find(it->first);
        AppendStage(text, it->second, g != grades.end() ? &g->second : nullptr);
    }
    return text;
}

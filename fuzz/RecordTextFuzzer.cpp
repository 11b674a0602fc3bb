// The stored score records: any text reads without a scene, and the best ten written out (with
// the grades of those that carry them) read back as exactly those ten with nothing skipped.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "data/ScoreRecordText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ScoreRecordText::Parsed parsed = ScoreRecordText::Parse(text);
    // Every pair is read or counted as skipped.
    std::size_t pieces = text.empty() ? 0 : 1;
    for (char c : text) {
        pieces += c == ',';
    }
    FUZZ_CHECK(parsed.records.size() + static_cast<std::size_t>(parsed.skipped) == pieces / 2);

    // Grades belong to records that were read.
    for (const auto& [score, grades] : parsed.grades) {
        FUZZ_CHECK(parsed.records.count(score) == 1);
        for (const int32_t count : grades) {
            FUZZ_CHECK(count >= 0);
        }
    }

    const std::string written = ScoreRecordText::Format(parsed.records, parsed.grades);
    const ScoreRecordText::Parsed again = ScoreRecordText::Parse(written);
    FUZZ_CHECK(again.skipped == 0);
    std::map<int32_t, int32_t> best;
    std::map<int32_t, ScoreRecordText::Grades> bestGrades;
    for (auto it = parsed.records.rbegin(); it != parsed.records.rend() && best.size() < 10; ++it) {
        best.insert(*it);
        const auto g = parsed.grades.find(it->first);
        if (g != parsed.grades.end()) {
            bestGrades.insert(*g);
        }
    }
    FUZZ_CHECK(again.records == best);
    FUZZ_CHECK(again.grades == bestGrades);
    FUZZ_CHECK(ScoreRecordText::Format(again.records, again.grades) == written);
    return 0;
}

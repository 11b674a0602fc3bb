// The stored score records: any text reads without a scene, and the best ten written out read
// back as exactly those ten with nothing skipped.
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

    const std::string written = ScoreRecordText::Format(parsed.records);
    const ScoreRecordText::Parsed again = ScoreRecordText::Parse(written);
    FUZZ_CHECK(again.skipped == 0);
    std::map<int32_t, int32_t> best;
    for (auto it = parsed.records.rbegin(); it != parsed.records.rend() && best.size() < 10; ++it) {
        best.insert(*it);
    }
    FUZZ_CHECK(again.records == best);
    FUZZ_CHECK(ScoreRecordText::Format(again.records) == written);
    return 0;
}

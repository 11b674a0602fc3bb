#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The stored form of the score records: "score,stage,score,stage,..." with the best ten,
// best first. Reading needs no scene, so that it can be checked on any text.
class ScoreRecordText {
public:
    struct Parsed {
        std::map<int32_t, int32_t> records;  // stage by score
        int skipped = 0;  // pairs with an unreadable piece, or a score seen before
    };

    // Pieces pair up as score, stage. A pair with a piece that is not a whole 32-bit number is
    // skipped, a score seen twice keeps its first stage, and an odd last piece is ignored, so a
    // text this game did not write cannot stop start-up.
    static Parsed Parse(std::string_view text);
    // The best ten records, best first, as Parse reads them back.
    static std::string Format(const std::map<int32_t, int32_t>& records);
};

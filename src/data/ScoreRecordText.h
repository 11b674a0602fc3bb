#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// The stored form of the score records: "score,stage,score,stage,..." with the best ten,
// best first. A stage may carry the run's note grades as "stage:perfect:great:good"; records
// written before grades existed have none and read as before. Reading needs no scene, so that
// it can be checked on any text.
class ScoreRecordText {
public:
    using Grades = std::array<int32_t, 3>;  // Perfect, Great, Good hits of the run

    struct Parsed {
        std::map<int32_t, int32_t> records;  // stage by score
        std::map<int32_t, Grades> grades;    // by score, for the records that carry them
        int skipped = 0;        // pairs with an unreadable piece, or a score seen before
        int gradesDropped = 0;  // records kept without their unreadable grades
    };

    // Pieces pair up as score, stage. A pair with a piece that is not a whole 32-bit number is
    // skipped, a score seen twice keeps its first stage, and an odd last piece is ignored, so a
    // text this game did not write cannot stop start-up. Grades that do not read as three
    // whole numbers of at least 0 are dropped and the record is kept without them.
    static Parsed Parse(std::string_view text);
    // The best ten records, best first, as Parse reads them back.
    static std::string Format(const std::map<int32_t, int32_t>& records,
                              const std::map<int32_t, Grades>& grades = {});
    // One record's stage piece: the stage, then the grades when there are any.
    static void AppendStage(std::string& text, int32_t stage, const Grades* grades);
};

/*
 * Checks how a spawnPattern cell becomes a set of weighted patterns and how a roll picks one of
 * them. Parse warns about each entry it leaves out, puts its second argument in front of the
 * message, and ends up with single when nothing usable is left. Pick maps the rolls from 0 to
 * TotalWeight() - 1 onto the patterns.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/SpawnPatternSet.h"
#include "platform/core/CapturingLogSink.h"

using Pattern = SpawnPatternSet::Pattern;

TEST(SpawnPatternSet, CellsReadAsTheirPatternsAndWhatCannotBeReadIsLoggedAndLeftOut) {
    struct Case {
        const char* cell;
        const char* read;  // as Text() writes it
        std::vector<std::string> warnings;
    };
    // Text() writes the patterns in a fixed order, so late followed by double:3 comes back as
    // double:3 late:1. A name without a weight gets 1, weights run from 1 to 1000, and of a
    // pattern named twice the first weight stays. An empty cell means single without a warning,
    // unlike a cell with nothing usable in it.
    const Case cases[] = {
        {"", "single:1", {}},
        {"single:6 burst:2 wall:1", "single:6 burst:2 wall:1", {}},
        {"wall", "wall:1", {}},
        {"  late\tdouble:3 ", "double:3 late:1", {}},
        {"double:1000 single:1", "single:1 double:1000", {}},
        {"zigzag wall:2",
         "wall:2",
         {"Stage 7: spawnPattern \"zigzag\" names no pattern (single, burst, double, wall, late); "
          "left out"}},
        {"Wall:2 single", "single:1", {"Stage 7: spawnPattern \"Wall:2\" names no pattern"}},
        {"burst:x",
         "single:1",
         {"Stage 7: spawnPattern \"burst:x\" has no whole weight from 1 to 1000; left out",
          "Stage 7: spawnPattern names no usable pattern, played with single"}},
        {"burst:0 double:1001 late:-1 wall:2.5 single: burst:3",
         "burst:3",
         {"spawnPattern \"burst:0\" has no whole weight", "\"double:1001\" has no whole weight",
          "\"late:-1\" has no whole weight", "\"wall:2.5\" has no whole weight",
          "\"single:\" has no whole weight"}},
        {"burst:99999999999999999999 late", "late:1", {"has no whole weight"}},
        {"burst:2 burst:5", "burst:2", {"Stage 7: spawnPattern names burst twice"}},
        {";", "single:1", {"\";\" names no pattern", "names no usable pattern"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        wr::CapturingLogSink log;
        const SpawnPatternSet set = SpawnPatternSet::Parse(c.cell, "Stage 7: ");
        EXPECT_EQ(set.Text(), c.read);
        ASSERT_EQ(log.Lines().size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_EQ(log.Lines()[i].level, wr::LogLevel::Warning);
            // The expected text may be any part of the line, so a case can give just the telling
            // piece. The order of the lines counts.
            EXPECT_NE(log.Lines()[i].text.find(c.warnings[i]), std::string::npos)
                << log.Lines()[i].text;
        }
    }
}

TEST(SpawnPatternSet, DrawsShareTheRangeByWeightAndOnlyAPlainSetDrawsNothing) {
    EXPECT_TRUE(SpawnPatternSet().OnlySingle());
    EXPECT_TRUE(SpawnPatternSet::Parse("single:4", "").OnlySingle());
    EXPECT_FALSE(SpawnPatternSet::Parse("single:4 late:1", "").OnlySingle());
    EXPECT_FALSE(SpawnPatternSet::Parse("wall", "").OnlySingle());

    const SpawnPatternSet set =
        SpawnPatternSet::Parse("single:3 burst:1 double:2 wall:4 late:5", "");
    ASSERT_EQ(set.TotalWeight(), 15);
    std::array<int, SpawnPatternSet::kCount> picked{};
    // Each roll is used once, so the tally equals the weights. The ranges follow one another:
    // single 0 to 2, burst 3, double 4 and 5, wall 6 to 9, late 10 to 14.
    for (int roll = 0; roll < set.TotalWeight(); ++roll) {
        ++picked[static_cast<std::size_t>(set.Pick(roll))];
    }
    EXPECT_EQ(picked, (std::array<int, SpawnPatternSet::kCount>{3, 1, 2, 4, 5}));
    EXPECT_EQ(set.Pick(0), Pattern::Single);
    EXPECT_EQ(set.Pick(3), Pattern::Burst);
    EXPECT_EQ(set.Pick(14), Pattern::Late);
    // A roll outside the range is the plain step, never a pattern past the end.
    EXPECT_EQ(set.Pick(15), Pattern::Single);
    EXPECT_EQ(set.Pick(-1), Pattern::Single);
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceCommand.h"
#include "app/SurvivalChart.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

namespace wr {
namespace {

BalanceRun MakeRun(int withoutLoss, int withRevives, int firstLoss, int earned, int spent) {
    BalanceRun r;
    r.stageWithoutGameOver = withoutLoss;
    r.stageWithRevives = withRevives;
    r.firstGameOverStage = firstLoss;
    r.jellyEarned = earned;
    r.jellySpent = spent;
    r.jellyAtFirstGameOver = firstLoss > 0 ? 10 : -1;
    r.revivePriceAtFirstGameOver = firstLoss > 0 ? 9 : 0;
    return r;
}

TEST(BalanceReport, CountsTheSharesPerStageAndTheMedianOfTheFirstGameOver) {
    // Four runs: lost in stage 2, 3 and 3 (one revived on to 5), one never lost up to stage 4.
    const std::vector<BalanceRun> runs = {MakeRun(1, 1, 2, 4, 0), MakeRun(2, 5, 3, 30, 9),
                                          MakeRun(2, 2, 3, 6, 0), MakeRun(4, 4, 0, 40, 0)};
    std::ostringstream out;
    PrintBalanceReport(out, "human", runs, 40);
    const std::string text = out.str();
    // Per stage: reached without a game over, with revives, lost here first, and the median
    // jelly and the revive price of those losses.
    const char* const rows[] = {
        "    1                       100%                  100%                     0%\n",
        "    2                        75%                   75%                    25%"
        "               10.0             9\n",
        "    3                        25%                   50%                    50%"
        "               10.0             9\n",
        "    5                         0%                   25%                     0%\n",
    };
    for (const char* row : rows) {
        EXPECT_NE(text.find(row), std::string::npos) << row << " in\n" << text;
    }
    // The table stops after the first stage nobody reached.
    EXPECT_NE(text.find("\n    6 "), std::string::npos) << text;
    EXPECT_EQ(text.find("\n    7 "), std::string::npos) << text;
    // First game overs 2, 3, 3 and (none, after stage 4) 5: the median is 3.
    EXPECT_NE(text.find("median stage of the first game over: 3.0 (1 of 4 runs had none)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("jelly per run: 20.0 earned, 2.2 spent"), std::string::npos) << text;
}

TEST(BalanceCommand, SameSeedsGiveTheSameReportAndAPictureOfBothSkills) {
    ScratchFolder scratch;
    const std::string png = (scratch.Path() / "curve.png").string();
    const std::string line = "balance --seeds 3 --frames 9000 --jobs 2 --out '" + png + "'";
    const BinaryResult first = RunGameBinary(line);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("skill perfect, 3 runs"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("skill human, 3 runs"), std::string::npos) << first.out;
    const BinaryResult second = RunGameBinary(line);
    ASSERT_EQ(second.status, 0) << second.out;
    auto report = [](const std::string& out) { return out.substr(out.find("skill perfect")); };
    EXPECT_EQ(report(first.out), report(second.out));

    // A PNG of the chart's size: the signature, then the header chunk's width and height.
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    auto big = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(big(16), static_cast<unsigned>(SurvivalChart::kWidth));
    EXPECT_EQ(big(20), static_cast<unsigned>(SurvivalChart::kHeight));

    const BinaryResult bad = RunGameBinary("balance --skill expert");
    EXPECT_EQ(bad.status, 2) << bad.out;
    EXPECT_NE(bad.out.find("--skill needs perfect, human or both"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace wr

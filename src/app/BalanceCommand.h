#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

// The `balance` command for designers: many seeded runs of the bot played headless, one
// process each (the game's managers are one per process, so runs cannot share one), a few at a
// time, and what they say about the difficulty curve. `argv` holds the words after "balance":
//   [--seeds N] [--skill perfect|human|both] [--frames N] [--jobs N] [--out FILE.png]
// Each run starts after the tutorial with no jelly, answers a game over with a jelly revive when
// it can pay one and ends at the first game over it cannot (a restart would start again at
// stage 1). Prints per stage the share of runs that reached it without a game over and with
// revives, then the median stage of the first game over and the jelly figures; the PNG shows the
// share of runs alive without a game over against the stage, one curve per skill.
// Returns 0, 1 when a run or the picture failed, 2 for bad usage.
int RunBalanceCommand(const std::filesystem::path& assets, int argc, char** argv);

// What one run did.
struct BalanceRun {
    int firstGameOverStage = 0;    // 0: none
    int stageWithoutGameOver = 0;  // the last stage reached before the first game over
    int stageWithRevives = 0;      // the last stage reached before a game over it could not pay
    int revives = 0;
    int jellyEarned = 0;
    int jellySpent = 0;
    int jellyAtFirstGameOver = -1;  // -1: no game over
    int revivePriceAtFirstGameOver = 0;
    bool failed = false;
};

// One seeded run in this process.
BalanceRun PlayBalanceRun(const std::filesystem::path& assets, std::uint64_t seed, bool human,
                          std::int64_t frames);

// The printed report of one skill's runs.
void PrintBalanceReport(std::ostream& out, const char* skill, const std::vector<BalanceRun>& runs,
                        int stages);

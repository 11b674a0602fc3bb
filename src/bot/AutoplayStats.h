#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wr {
class Engine;
class JsonWriter;
class SceneObject;
}  // namespace wr

// What a headless run achieved, read from the game's snapshot after every frame, never from the
// player's own account: a replay that has no bot in it counts the same figures as the run it
// recorded. Hits are the jelly that note mode pays, misses the miss texts that show up, game overs
// the times the run ended, revives the game overs left with the stage and score kept.
class AutoplayStats {
public:
    AutoplayStats();

    void Observe(wr::Engine& engine);

    std::int64_t frames = 0;
    int stage = 0;
    int maxStage = 0;
    int score = 0;
    int jelly = 0;
    int noteHits = 0;
    int noteMisses = 0;
    // Hits by the grade their text showed, and presses the lock ignored.
    int notePerfect = 0;
    int noteGreat = 0;
    int noteGood = 0;
    int noteTooEarly = 0;
    int gameOvers = 0;
    int revives = 0;
    int jellyRevives = 0;  // the revives that paid jelly, and what they paid
    int jellySpent = 0;
    bool tutorialCleared = false;

    // The summary line, without a line end; `extra` writes more members before the last one,
    // wallSeconds.
    std::string Json(int errors, double wallSeconds,
                     const std::function<void(wr::JsonWriter&)>& extra = {}) const;

private:
    bool seen_ = false;
    bool wasGameOver_ = false;
    std::vector<const wr::SceneObject*> missTextsShowing_;
    std::vector<const wr::SceneObject*> scratch_;
};

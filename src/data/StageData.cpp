/*
 * Turns a filled row form into the record a stage is played from. The constructor copies the
 * columns, then MakePlayable replaces the numbers the game cannot play and logs a warning for each
 * replacement, and the pattern cell is parsed last. Both kinds of warning start with the stage
 * number, so index has to be copied before either step runs.
 */
#include "data/StageData.h"

#include <string>
#include <utility>

#include "data/TStageData.h"
#include "platform/core/Log.h"
#include "platform/text/FormatDecimal.h"

namespace {

// Text of a float for the log lines. The buffer is not read as a terminated string: its length
// comes from the end pointer, and a null end gives "?".
std::string Number(float value) {
    char text[32];
    char* end = wr::FormatDecimal(text, text + sizeof text, value);
    return end == nullptr ? std::string("?") : std::string(text, end);
}

}  // namespace

StageData::StageData(const TStageData& form)
    : index(form.stageIndex.Value()),
      stageName(form.name.Value()),
      spawnSpeed(form.spawnSpeed.Value()),
      enemySpeedMin(form.enemySpeedMin.Value()),
      enemySpeedMax(form.enemySpeedMax.Value()),
      stageTime(form.stageTime.Value()),
      stageScore(form.stageScore.Value()),
      revivalJelly(form.revivalJelly.Value()),
      stageJellyscore(form.stageJellyScore.Value()),
      noteMaxCount(form.noteMax.Value()) {
    // Works on the members just copied, so it belongs after the initializer list.
    MakePlayable();
    // An empty cell keeps the default set, which is single only.
    if (!form.spawnPattern.Value().empty()) {
        spawnPattern = SpawnPatternSet::Parse(form.spawnPattern.Value(),
                                              "Stage " + std::to_string(index) + ": ");
    }
}

void StageData::MakePlayable() {
    // Built only for a line that is logged: most rows are fine and loading stays lean.
    const auto stage = [this] { return "Stage " + std::to_string(index) + ": "; };
    // An interval of zero would spawn on every frame and flood the pools; one fixed step is
    // the shortest interval the play field is built for.
    if (!(spawnSpeed > 0.0f)) {
        // The negated test also catches NaN, which fails every comparison, along with zero and
        // negatives.
        wr::Log::Warning(stage() + "spawnSpeed " + Number(spawnSpeed) +
                         " is not above 0, played with " + Number(kMinimumSpawnSpeed));
        spawnSpeed = kMinimumSpawnSpeed;
    } else if (spawnSpeed < kMinimumSpawnSpeed) {
        wr::Log::Warning(stage() + "spawnSpeed " + Number(spawnSpeed) +
                         " is shorter than one fixed step, played with " +
                         Number(kMinimumSpawnSpeed));
        spawnSpeed = kMinimumSpawnSpeed;
    }
    // Swapping comes before raising: bounds of 3 and 0.2 become 0.2 and 3, then 0.5 and 3. Two
    // bounds below the floor both end at 0.5.
    if (enemySpeedMin > enemySpeedMax) {
        wr::Log::Warning(stage() + "enemySpeedMin " + Number(enemySpeedMin) +
                         " is above enemySpeedMax " + Number(enemySpeedMax) +
                         ", played with the two swapped");
        std::swap(enemySpeedMin, enemySpeedMax);
    }
    // Takes the member by reference and corrects it in place; NaN fails the comparison and is
    // raised too.
    const auto raiseFall = [&](const char* name, float& speed) {
        if (!(speed >= kMinimumFallSpeed)) {
            wr::Log::Warning(stage() + name + " " + Number(speed) +
                             " is below the slowest fall, played with " +
                             Number(kMinimumFallSpeed));
            speed = kMinimumFallSpeed;
        }
    };
    raiseFall("enemySpeedMin", enemySpeedMin);
    raiseFall("enemySpeedMax", enemySpeedMax);
    // Zero passes without a warning; negatives and NaN become 0.
    if (!(stageTime >= 0.0f)) {
        wr::Log::Warning(stage() + "stageTime " + Number(stageTime) +
                         " is not a time of play, played with 0");
        stageTime = 0.0f;
    }
    const auto floorAtZero = [&](const char* name, int32_t& value) {
        if (value < 0) {
            wr::Log::Warning(stage() + name + " " + std::to_string(value) +
                             " is below 0, played with 0");
            value = 0;
        }
    };
    floorAtZero("stageScore", stageScore);
    floorAtZero("revivalJelly", revivalJelly);
    // The warning uses the column's spelling, which differs from the member's.
    floorAtZero("stageJellyScore", stageJellyscore);
    // A count of 0 becomes 1 and 45 becomes 30, while 1 and 30 themselves pass unchanged.
    if (noteMaxCount < 1) {
        wr::Log::Warning(stage() + "noteMax " + std::to_string(noteMaxCount) +
                         " is below 1, played with 1");
        noteMaxCount = 1;
    } else if (noteMaxCount > kMaxNoteCount) {
        wr::Log::Warning(stage() + "noteMax " + std::to_string(noteMaxCount) + " is above " +
                         std::to_string(kMaxNoteCount) +
                         ", what the note pools hold; played with " +
                         std::to_string(kMaxNoteCount));
        noteMaxCount = kMaxNoteCount;
    }
}

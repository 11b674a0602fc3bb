#include "bot/AutoplayStats.h"

#include <algorithm>
#include <cstdio>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {
// The name the miss-text pool gives its instances.
constexpr const char* kMissTextName = "MissText";
}  // namespace

AutoplayStats::AutoplayStats() {
    missTextsShowing_.reserve(16);
    scratch_.reserve(16);
}

void AutoplayStats::Observe(wr::Engine& engine) {
    frames = engine.GetTime().frameCount;
    const GameManager* game = GameManager::Instance();
    if (game == nullptr) {
        return;
    }
    const int nowJelly = game->Jelly();
    if (seen_) {
        if (nowJelly > jelly) {
            noteHits += nowJelly - jelly;
        }
        if (game->isGameOver && !wasGameOver_) {
            ++gameOvers;
        }
        // A revive keeps stage and score (a jelly revive also pays); a restart or quit starts
        // again at stage 1 with no score.
        if (!game->isGameOver && wasGameOver_ &&
            (nowJelly < jelly ||
             (game->Score() == score && game->currentStage == stage && score > 0))) {
            ++revives;
        }
    }
    seen_ = true;
    wasGameOver_ = game->isGameOver;
    jelly = nowJelly;
    score = game->Score();
    stage = game->currentStage;
    maxStage = std::max(maxStage, stage);
    tutorialCleared = game->IsTutorialClear();

    // A miss text that was not showing after the last frame is a new miss.
    scratch_.clear();
    for (const auto& object : engine.GetScene().Objects()) {
        if (object->ActiveInHierarchy() && object->Name() == kMissTextName) {
            scratch_.push_back(object.get());
            if (std::find(missTextsShowing_.begin(), missTextsShowing_.end(), object.get()) ==
                missTextsShowing_.end()) {
                ++noteMisses;
            }
        }
    }
    missTextsShowing_.swap(scratch_);
}

std::string AutoplayStats::Json(int errors, double wallSeconds, const std::string& extra) const {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"frames\":%lld,\"stage\":%d,\"maxStage\":%d,\"score\":%d,\"jelly\":%d,"
                  "\"noteHits\":%d,\"noteMisses\":%d,\"gameOvers\":%d,\"revives\":%d,"
                  "\"tutorialCleared\":%s,\"errors\":%d",
                  static_cast<long long>(frames), stage, maxStage, score, jelly, noteHits,
                  noteMisses, gameOvers, revives, tutorialCleared ? "true" : "false", errors);
    char wall[64];
    std::snprintf(wall, sizeof wall, ",\"wallSeconds\":%.3f", wallSeconds);
    return std::string(buffer) + extra + wall + "}";
}

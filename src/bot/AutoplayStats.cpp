/*
 * Turns successive snapshots of the game into running totals by comparing each one with the values
 * kept from the call before. Observe is meant to run after each frame, since a change that comes
 * and goes between two calls goes unseen. Feedback texts are counted by walking the scene for
 * objects that were not showing last time.
 */
#include "bot/AutoplayStats.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/text/JsonWriter.h"
#include "scene/GameSnapshot.h"

namespace {
// The names the feedback pools give their instances, in the order of AutoplayStats::Texts.
constexpr const char* kTextNames[] = {"MissText", "PerfectText", "GreatText", "GoodText",
                                      "TooEarlyText"};
}  // namespace

AutoplayStats::AutoplayStats() {
    missTextsShowing_.reserve(32);
    scratch_.reserve(32);
}

void AutoplayStats::Observe(wr::Engine& engine) {
    const GameSnapshot game = GameSnapshot::Take(engine);
    frames = game.frame;
    // Without a game only the frame count moves; the other figures keep their last values for the
    // next comparison.
    if (!game.hasGame) {
        return;
    }
    const int nowJelly = game.jelly;
    // The first snapshot is only a baseline, so jelly already owned is not taken for hits. Later,
    // a rise from 12 to 15 adds 3.
    if (seen_) {
        if (nowJelly > jelly) {
            noteHits += nowJelly - jelly;
        }
        if (game.gameOver && !wasGameOver_) {
            ++gameOvers;
        }
        // A revive keeps stage and score (a jelly revive also pays); a restart or quit starts
        // again at stage 1 with no score.
        if (!game.gameOver && wasGameOver_ &&
            (nowJelly < jelly || (game.score == score && game.stage == stage && score > 0))) {
            // A game over at stage 1 with score 0 looks the same after a restart, so there only a
            // drop in jelly counts as a revive.
            ++revives;
            if (nowJelly < jelly) {
                ++jellyRevives;
                jellySpent += jelly - nowJelly;
            }
        }
    }
    // The comparisons above need the previous values, so the fields are overwritten only here.
    seen_ = true;
    wasGameOver_ = game.gameOver;
    jelly = nowJelly;
    score = game.score;
    stage = game.stage;
    maxStage = std::max(maxStage, stage);
    tutorialCleared = game.tutorialCleared;

    // A miss, grade or lock text that was not showing after the last frame is a new one.
    int* counts[] = {&noteMisses, &notePerfect, &noteGreat, &noteGood, &noteTooEarly};
    scratch_.clear();
    for (const auto& object : engine.GetScene().Objects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        // The index picks both the name and its counter, so the two arrays must keep the same
        // order.
        for (std::size_t kind = 0; kind < std::size(kTextNames); ++kind) {
            if (object->Name() != kTextNames[kind]) {
                continue;
            }
            scratch_.push_back(object.get());
            if (std::find(missTextsShowing_.begin(), missTextsShowing_.end(), object.get()) ==
                missTextsShowing_.end()) {
                ++*counts[kind];
            }
        }
    }
    // Swapping keeps both buffers' capacity for the next frame.
    missTextsShowing_.swap(scratch_);
}

std::string AutoplayStats::Json(int errors, double wallSeconds,
                                const std::function<void(wr::JsonWriter&)>& extra) const {
    std::string out;
    wr::JsonWriter json(out);
    json.BeginObject()
        .Field("frames", static_cast<long long>(frames))
        .Field("stage", stage)
        .Field("maxStage", maxStage)
        .Field("score", score)
        .Field("jelly", jelly)
        .Field("noteHits", noteHits)
        .Field("noteMisses", noteMisses)
        .Field("notePerfect", notePerfect)
        .Field("noteGreat", noteGreat)
        .Field("noteGood", noteGood)
        .Field("noteTooEarly", noteTooEarly)
        .Field("gameOvers", gameOvers)
        .Field("revives", revives)
        .Field("jellyRevives", jellyRevives)
        .Field("jellySpent", jellySpent)
        .Field("tutorialCleared", tutorialCleared)
        .Field("errors", errors);
    // The object is still open here, so the callback must leave it open.
    if (extra) {
        extra(json);
    }
    json.Key("wallSeconds").Fixed(wallSeconds, 3).EndObject();
    return out;
}

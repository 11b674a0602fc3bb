#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Rect.h"

namespace wr {
class Engine;
class JsonWriter;
}  // namespace wr

// The game's state at one moment, read once from the scene's managers and the engine, for
// every report of it: the headless run's summary, the header of --dump-render, the page's
// wr_state_json and the bot run's statistics. Texts point into the scene and stay valid until
// the next frame. Taking one never makes a manager and allocates nothing.
struct GameSnapshot {
    bool hasGame = false;  // false: no GameManager (the rest of the game fields are zero)
    std::string_view mode;
    int stage = 0;
    int score = 0;
    int jelly = 0;
    bool bgmOn = false;
    bool soundOn = false;
    bool gameOver = false;
    bool tutorialCleared = false;

    bool hasTutorial = false;
    int tutorialState = 0;
    bool tutorialRight = false;
    bool tutorialLeft = false;

    bool hasUi = false;
    bool menuOn = false;
    bool popupOn = false;
    bool pausePanelOn = false;  // the pause panel or the tutorial's
    std::string_view popupText;

    bool hasLanguage = false;
    int language = 0;

    int screenWidth = 0;
    int screenHeight = 0;
    wr::Rect safeArea;  // screen pixels, origin at the bottom left
    std::int64_t frame = 0;
    float timeScale = 1.0f;

    static GameSnapshot Take(wr::Engine& engine);

    // The snapshot's members into an object the caller has opened, by the names the page's
    // state has always used (flags as 0 and 1): mode, stage, score, jelly, bgmOn, soundOn,
    // tutorialState, tutorialRight, tutorialLeft, menuOn, popupOn, pausePanelOn, popupText,
    // language, screenWidth, screenHeight, safeArea, frame, timeScale. Members of a missing
    // manager are left out.
    void WriteJson(wr::JsonWriter& json) const;
};

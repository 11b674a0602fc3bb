/*
 * Copies the state of the scene's managers and of the engine into one flat value, then turns that
 * value into JSON members. Take looks up each manager through Existing and fills its group of
 * fields only if it is found, raising the group's has-flag. WriteJson tests the same flags and
 * works from the stored fields alone, so it needs no engine.
 */
#include "scene/GameSnapshot.h"

#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "game/InGameModeName.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/text/JsonWriter.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

// The scene's manager of that kind, or null: the registry's fast path, else a search; unlike
// Instance() it never makes one.
template <class T>
const T* Existing(wr::Engine& engine) {
    wr::Scene& scene = engine.GetScene();
    // The id kept by the registry is tried first; when it leads to no live component, the slower
    // search below decides.
    if (const T* live =
            scene.FindComponentById<T>(engine.Managers().Get(wr::ManagerRegistry::IndexOf<T>()))) {
        return live;
    }
    return scene.FindComponent<T>(true);
}

int Flag(bool value) {
    return value ? 1 : 0;
}

}  // namespace

GameSnapshot GameSnapshot::Take(wr::Engine& engine) {
    GameSnapshot s;
    if (const GameManager* game = Existing<GameManager>(engine)) {
        s.hasGame = true;
        s.mode = InGameModeName(game->inGameMode);
        s.stage = game->currentStage;
        s.score = game->Score();
        s.jelly = game->Jelly();
        s.bgmOn = game->IsBGMOn();
        s.soundOn = game->IsSoundOn();
        s.gameOver = game->isGameOver;
        s.tutorialCleared = game->IsTutorialClear();
    }
    if (const TutorialManager* tutorial = Existing<TutorialManager>(engine)) {
        s.hasTutorial = true;
        // The enum goes out as its plain number, so reordering the states changes what readers of
        // the JSON see.
        s.tutorialState = static_cast<int>(tutorial->State());
        s.tutorialRight = tutorial->RightMovePassed();
        s.tutorialLeft = tutorial->LeftMovePassed();
    }
    if (const UIManager* ui = Existing<UIManager>(engine)) {
        s.hasUi = true;
        s.menuOn = ui->MainMenuOn();
        s.popupOn = ui->PopupOn();
        // Either panel counts. The null test must come before ActiveInHierarchy, as the panel
        // pointer may be unset.
        s.pausePanelOn =
            (ui->PausePanelObject != nullptr && ui->PausePanelObject->ActiveInHierarchy()) ||
            ui->TutorialPausePanelOn();
        s.popupText = ui->PopupText();
    }
    if (const LocalizationDataManager* text = Existing<LocalizationDataManager>(engine)) {
        s.hasLanguage = true;
        s.language = text->CurrentLanguage();
    }
    // Screen and time come from the engine itself, so they are filled even when no manager exists
    // and have no has-flag.
    const wr::Screen& screen = engine.GetScreen();
    s.screenWidth = screen.width;
    s.screenHeight = screen.height;
    s.safeArea = screen.safeArea;
    s.frame = engine.GetTime().frameCount;
    s.timeScale = engine.GetTime().timeScale;
    return s;
}

// Neither opens nor closes the object. gameOver and tutorialCleared are not written; they can be
// read only from the struct.
void GameSnapshot::WriteJson(wr::JsonWriter& json) const {
    if (hasGame) {
        json.Field("mode", mode)
            .Field("stage", stage)
            .Field("score", score)
            .Field("jelly", jelly)
            .Field("bgmOn", Flag(bgmOn))
            .Field("soundOn", Flag(soundOn));
    }
    if (hasTutorial) {
        json.Field("tutorialState", tutorialState)
            .Field("tutorialRight", Flag(tutorialRight))
            .Field("tutorialLeft", Flag(tutorialLeft));
    }
    if (hasUi) {
        json.Field("menuOn", Flag(menuOn))
            .Field("popupOn", Flag(popupOn))
            .Field("pausePanelOn", Flag(pausePanelOn))
            .Field("popupText", popupText);
    }
    if (hasLanguage) {
        json.Field("language", language);
    }
    json.Field("screenWidth", screenWidth).Field("screenHeight", screenHeight);
    // The four numbers have no names of their own, so their order is part of the format: x, y,
    // width, height.
    json.Key("safeArea")
        .BeginArray()
        .Fixed(safeArea.x, 1)
        .Fixed(safeArea.y, 1)
        .Fixed(safeArea.width, 1)
        .Fixed(safeArea.height, 1)
        .EndArray();
    // The cast gives one fixed integer type, as int64_t is long on some platforms and long long on
    // others. A slow motion by factor 5 shows here as a timeScale of 0.2.
    json.Field("frame", static_cast<long long>(frame)).Key("timeScale").Fixed(timeScale, 3);
}

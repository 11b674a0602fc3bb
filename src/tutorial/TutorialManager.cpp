#include "tutorial/TutorialManager.h"

#include "game/GameManager.h"

void TutorialManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
    }
}

void TutorialManager::Update_Tutorial() {
    GameManager* game = GameManager::Instance();
    game->inGameMode = GameManager::InGameMode::START_TRIGGER;
    game->SetTutorialClear(true);
}

void TutorialManager::SetTutorialGameOver() {}

void TutorialManager::SetNoteMode() {}

#include "tutorial/TutorialManager.h"

#include "game/GameManager.h"
#include "ui/UIManager.h"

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

void TutorialManager::ResetTutorial() {
    UIManager::Instance()->SetTutorial(TutorialState::NORMAL_GAME);
    GameManager* game = GameManager::Instance();
    game->SetNoteModeClear_Tutorial();
    game->SetTutorialClear(false);
}

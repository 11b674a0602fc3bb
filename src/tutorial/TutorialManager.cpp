/*
 * Runs the first-play lessons as a state machine that Update_Tutorial moves on: steering both
 * ways, scoring on falling enemies, a dropped note item, note mode, then the hand-over to the
 * game. Some steps come from calls between updates: SetNoteMode enters the note lesson, the popup
 * opened by SetTutorialEnd leads to END, and ResetTutorial goes back to START. Everything dropped
 * is remembered by id in listObject, so that one call can take it all back. The timed states share
 * one timer, which therefore has to be zero when each of them begins.
 */
#include "tutorial/TutorialManager.h"

#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "play/Enemy.h"
#include "play/EnemyManager.h"
#include "play/PoolManager.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* kTutorialEnemyPool = "EnemyDrop";
constexpr const char* kTutorialNoteItemPool = "NoteItemDrop";

// Reaches the clock through the current engine and not through a component, so the popup callbacks
// can call it without capturing anything.
void SetTimeScale(float scale) {
    wr::Engine::Current()->GetTime().timeScale = scale;
}

// The note guide names the controls of the source in use.
int32_t NoteGuideText() {
    const InputManager* input = InputManager::Instance();
    // With no input manager the touch guide, 20003, is used, as it is for touch itself.
    switch (input != nullptr ? input->inputType : InputManager::InputType::MobileTouch) {
        case InputManager::InputType::MouseAndKeyboard:
            return 20005;
        case InputManager::InputType::Controller:
            return 20006;
        case InputManager::InputType::MobileTouch:
            break;
    }
    return 20003;
}

std::string Text(int32_t index) {
    return LocalizationDataManager::Instance()->GetLocalizationData(index);
}

}  // namespace

void TutorialManager::OnCreate() {
    if (IsDuplicate()) {
        GetScene().Destroy(Owner());
        return;
    }
    // Room for every pooled enemy and note item, so that the lessons never grow the list.
    listObject.reserve(64);
}

// START clears the flags and the timer, so a repeated run asks for both directions again and shows
// both popups again.
void TutorialManager::Update_Tutorial() {
    const float delta = GetTime().deltaTime;
    switch (state) {
        case TutorialState::START:
            rightMovePassed = false;
            leftMovePassed = false;
            stageClearPopupOpend = false;
            notemodeGuidePopupOpened = false;
            timer = 0.0f;
            state = TutorialState::NORMAL_CONTROL;
            UIManager::Instance()->SetTutorial(TutorialState::NORMAL_CONTROL);
            break;
        case TutorialState::NORMAL_CONTROL: {
            timer += delta;
            const float horizontal = InputManager::Instance()->Horizontal.Value();
            // Only a full push counts; the input layer reports every source as -1, 0 or +1.
            if (horizontal == 1.0f) {
                // The two flags stay set once earned, so the pushes may come in either order and
                // letting go loses nothing.
                rightMovePassed = true;
            } else if (horizontal == -1.0f) {
                leftMovePassed = true;
            }
            // Both directions alone are not enough: a player who has pushed both at once still
            // waits until kControlSeconds have passed. The zero written to timer here also serves
            // STAGE_CLEAR, because NORMAL_GAME doesn't count.
            if (rightMovePassed && leftMovePassed && timer > kControlSeconds) {
                timer = 0.0f;
                UIManager::Instance()->SetTutorial(TutorialState::NORMAL_GAME);
                // Ends a routine left from an earlier run before its handle is overwritten;
                // otherwise it could no longer be stopped and two would drop enemies.
                StopSpawning();
                spawnRepeating = InvokeRepeating([this] { SpawnEnemy(); }, kFirstEnemySeconds,
                                                 kEnemyPeriodSeconds);
                state = TutorialState::NORMAL_GAME;
            }
            break;
        }
        case TutorialState::NORMAL_GAME:
            if (GameManager::Instance()->Score() >= kClearScore) {
                // Only new drops end here. Enemies still falling stay in listObject until
                // SetNoteMode clears them.
                StopSpawning();
                SpawnNoteItemDrop();
                state = TutorialState::STAGE_CLEAR;
            }
            break;
        case TutorialState::STAGE_CLEAR:
            timer += delta;
            // The state stays STAGE_CLEAR until SetNoteMode is called, so the flag is what keeps
            // the popup from opening again on each update. Game time stands still until the
            // popup's callback sets the scale back to 1.
            if (timer > kClearPopupSeconds && !stageClearPopupOpend) {
                SetTimeScale(0.0f);
                UIManager::Instance()->OpenPopup("Tutorial_Clear", Text(20002),
                                                 [] { SetTimeScale(1.0f); });
                stageClearPopupOpend = true;
            }
            break;
        case TutorialState::NOTE_MODE:
            timer += delta;
            if (timer > kNoteGuideSeconds && !notemodeGuidePopupOpened) {
                SetTimeScale(0.0f);
                UIManager::Instance()->OpenPopup("Tutorial_Note", Text(NoteGuideText()),
                                                 [] { SetTimeScale(1.0f); });
                notemodeGuidePopupOpened = true;
            }
            break;
        case TutorialState::END: {
            // Drops are cleared before the game mode changes, so none is carried into the first
            // stage. Going back to START leaves the machine ready for another run.
            ClearAllDisplayedEnemy();
            GameManager* game = GameManager::Instance();
            game->inGameMode = GameManager::InGameMode::START_TRIGGER;
            game->SetTutorialClear(true);
            state = TutorialState::START;
            break;
        }
        case TutorialState::NONE:
            break;
    }
}

// Picks a random place across the camera's view at the fixed height kSpawnViewportY and turns it
// into world coordinates; a draw of 0.5 lands in the middle. On false x and y are left untouched,
// so callers must check the result before using them.
bool TutorialManager::SpawnPoint(float& x, float& y) {
    wr::Camera* camera = GetScene().MainCamera();
    if (camera == nullptr) {
        wr::Log::Error("TutorialManager: no main camera, nothing is dropped");
        return false;
    }
    const float u = GetEngine().GetRandom().Range(0.0f, 1.0f);
    const wr::Vec2 point = camera->ViewportToWorldPoint({u, kSpawnViewportY});
    x = point.x;
    y = point.y;
    return true;
}

void TutorialManager::SpawnEnemy() {
    float x = 0.0f;
    float y = 0.0f;
    if (!SpawnPoint(x, y)) {
        return;
    }
    wr::SceneObject* spawned =
        PoolManager::Instance()->SpawnObject(kTutorialEnemyPool, {x, y}, 0.0f);
    if (spawned == nullptr) {
        return;
    }
    if (Enemy* enemy = spawned->GetComponent<Enemy>()) {
        // The instance may have served the stage spawner: only the tutorial may score it now.
        enemy->OnDespawn.RemoveAllListeners();
        enemy->OnDespawn.AddListener([this](Enemy& e) { DespawnEnemy(e); });
        enemy->SetEnemySpeed(kEnemySpeedMin, kEnemySpeedMax);
    } else {
        wr::Log::Error("TutorialManager: the EnemyDrop template has no Enemy");
    }
    // Recorded even when the Enemy component is absent, so that the object still goes back with
    // the others.
    listObject.push_back(spawned->Id());
}

// Called through the enemy's OnDespawn event. The point added here is what brings the score up to
// kClearScore and ends the enemy lesson.
void TutorialManager::DespawnEnemy(Enemy& enemy) {
    PoolManager::Instance()->DespawnObject(kTutorialEnemyPool, &enemy.Owner(), kLandedSeconds);
    GameManager::Instance()->PlusScore();
}

void TutorialManager::SpawnNoteItemDrop() {
    float x = 0.0f;
    float y = 0.0f;
    if (!SpawnPoint(x, y)) {
        return;
    }
    if (wr::SceneObject* spawned =
            PoolManager::Instance()->SpawnObject(kTutorialNoteItemPool, {x, y}, 0.0f)) {
        listObject.push_back(spawned->Id());
    }
}

// The field is emptied first, so that nothing from the enemy lesson falls into note mode.
// STAGE_CLEAR has been counting on the shared timer, so without the reset the note guide could
// open at once.
void TutorialManager::SetNoteMode() {
    ClearAllDisplayedEnemy();
    GameManager::Instance()->SetNoteMode_Tutorial();
    timer = 0.0f;
    state = TutorialState::NOTE_MODE;
}

// Counts only in the enemy lesson; in the other states a contact does nothing. The state isn't
// changed, so the same lesson goes on after the popup, and the enemies are cleared before time
// runs again so that play resumes on an empty field.
void TutorialManager::SetTutorialGameOver() {
    if (state != TutorialState::NORMAL_GAME) {
        return;
    }
    SetTimeScale(0.0f);
    UIManager::Instance()->OpenPopup(Text(20001), [this] {
        ClearAllDisplayedEnemy();
        SetTimeScale(1.0f);
    });
}

// Note mode is cleared at once, but END waits for the popup's callback; the next Update_Tutorial
// after that does the hand-over.
void TutorialManager::SetTutorialEnd() {
    GameManager::Instance()->SetNoteModeClear_Tutorial();
    UIManager::Instance()->OpenPopup(Text(20004), [this] { state = TutorialState::END; });
}

void TutorialManager::ResetTutorial() {
    UIManager::Instance()->SetTutorial(TutorialState::NORMAL_GAME);
    GameManager* game = GameManager::Instance();
    game->SetNoteModeClear_Tutorial();
    game->SetTutorialClear(false);
    // Spawning stops before the clearing, so that no later drop is left behind.
    StopSpawning();
    ClearAllDisplayedEnemy();
    state = TutorialState::START;
}

// Emptying the handle makes a second call do nothing, so callers needn't know whether a routine is
// running.
void TutorialManager::StopSpawning() {
    if (spawnRepeating.Valid()) {
        StopRoutine(spawnRepeating);
    }
    spawnRepeating = {};
}

void TutorialManager::ClearAllDisplayedEnemy() {
    EnemyManager::ReturnToPools(listObject);
}

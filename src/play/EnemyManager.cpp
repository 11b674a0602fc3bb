#include "play/EnemyManager.h"

#include <cstring>
#include <string_view>

#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/text/FormatDecimal.h"
#include "play/Enemy.h"
#include "play/PoolManager.h"

namespace {

constexpr std::string_view kEnemyPool = "EnemyDrop";
constexpr std::string_view kNoteItemPool = "NoteItemDrop";
// The routine's waits end up to this early (the scheduler's own slack), so the stage clock
// counts as gathered by the same rule; it is far below any frame time.
constexpr double kClockSlack = 1e-5;

bool StagePlayRunning() {
    const GameManager* game = GameManager::Instance();
    return !game->isGameOver && game->inGameMode == GameManager::InGameMode::NORMAL_GAME;
}

}  // namespace

void EnemyManager::OnCreate() {
    // Room for every pooled enemy and note item, so that spawning never grows the
    // list.
    listAllObjects.reserve(64);
}

void EnemyManager::OnStart() {
    mainCam = GetScene().MainCamera();
    FindPlayer();
    if (wr::Camera* camera = mainCam.Get()) {
        screenWidthMinPos = camera->ViewportToWorldPoint({0.0f, kSpawnViewportY}).x;
        screenWidthMaxPos = camera->ViewportToWorldPoint({1.0f, kSpawnViewportY}).x;
    }
}

void EnemyManager::FindPlayer() {
    if (wr::SceneObject* found = GetScene().FindWithTag("Player")) {
        player = found->GetComponent<Player>();
    }
}

void EnemyManager::OnUpdate() {
    if (StagePlayRunning()) {
        currentTime += GetTime().deltaTime;
    }
}

void EnemyManager::StartDropGame(int32_t stageNum) {
    SetStageData(stageNum);
    if (currentCouroutine.Valid()) {
        StopRoutine(currentCouroutine);
    }
    currentCouroutine = StartRoutine(DroptheEnemy());
}

void EnemyManager::SetStageData(int32_t stageNum) {
    currentTime = 0.0;
    // A copy: the record must not change under a running stage if the table is
    // reloaded.
    if (const StageData* data = StageDataManager::Instance()->GetStageData(stageNum)) {
        currentStageData = *data;
    } else {
        currentStageData.reset();
    }
}

void EnemyManager::Clear() {
    currentTime = 0.0;
    ClearAllDisplayedEnemy();
}

wr::Routine EnemyManager::DroptheEnemy() {
    for (;;) {
        if (StagePlayRunning() && currentStageData) {
            SpawnEnemy();
            if (currentTime + kClockSlack >= static_cast<double>(currentStageData->stageTime)) {
                SpawnNoteItemDrop();
            }
            LogSpawnSpeed();
        }
        if (currentStageData) {
            co_await wr::WaitForSeconds{currentStageData->spawnSpeed};
        } else {
            // No record for this stage (already logged): idle until one is set.
            co_await wr::NextFrame{};
        }
    }
}

void EnemyManager::LogSpawnSpeed() const {
    // Built on the stack: this line comes with every spawn and steady play must
    // not allocate.
    constexpr std::string_view prefix = "currentStageData.spawnSpeed";
    char line[64];
    std::memcpy(line, prefix.data(), prefix.size());
    char* end =
        wr::FormatDecimal(line + prefix.size(), line + sizeof line, currentStageData->spawnSpeed);
    if (end == nullptr) {
        end = line + prefix.size();
    }
    wr::Log::Debug(std::string_view(line, static_cast<std::size_t>(end - line)));
}

bool EnemyManager::SpawnPoint(wr::Vec2& point) {
    wr::Camera* camera = mainCam.Get();
    if (camera == nullptr) {
        if (!missingCameraLogged) {
            wr::Log::Error("EnemyManager: no main camera, nothing is dropped");
            missingCameraLogged = true;
        }
        return false;
    }
    const float u = GetEngine().GetRandom().Range(0.0f, 1.0f);
    point = camera->ViewportToWorldPoint({u, kSpawnViewportY});
    return true;
}

void EnemyManager::SpawnEnemy() {
    if (!mainCam) {
        mainCam = GetScene().MainCamera();
    }
    wr::Vec2 point;
    if (!SpawnPoint(point)) {
        return;
    }
    float x = point.x;
    if (!player) {
        FindPlayer();
    }
    const Player* target = player.Get();
    if (target != nullptr && target->leftPos != nullptr && target->rightPos != nullptr) {
        const float candidate = GetEngine().GetRandom().Range(target->leftPos->Position().x,
                                                              target->rightPos->Position().x);
        // Only when the marker range sticks out past an edge does the enemy fall
        // anywhere.
        if (screenWidthMinPos <= candidate && candidate <= screenWidthMaxPos) {
            x = candidate;
        }
    }
    wr::SceneObject* spawned = PoolManager::Instance()->SpawnObject(kEnemyPool, {x, point.y}, 0.0f);
    if (spawned == nullptr) {
        return;
    }
    if (Enemy* enemy = spawned->GetComponent<Enemy>()) {
        // A reused instance must call only this spawner.
        enemy->OnDespawn.RemoveAllListeners();
        enemy->OnDespawn.AddListener([this](Enemy& e) { DespawnEnemy(e); });
        enemy->SetEnemySpeed(currentStageData->enemySpeedMin, currentStageData->enemySpeedMax);
    } else {
        wr::Log::Error("EnemyManager: the EnemyDrop template has no Enemy");
    }
    Remember(*spawned);
}

void EnemyManager::SpawnNoteItemDrop() {
    wr::Vec2 point;
    if (!SpawnPoint(point)) {
        return;
    }
    wr::SceneObject* spawned = PoolManager::Instance()->SpawnObject(kNoteItemPool, point, 0.0f);
    if (spawned != nullptr) {
        Remember(*spawned);
    }
    currentTime = 0.0;
}

void EnemyManager::Remember(wr::SceneObject& spawned) {
    // A reused instance is already listed; once is enough to clear it.
    for (const wr::Handle listed : listAllObjects) {
        if (listed == spawned.Id()) {
            return;
        }
    }
    listAllObjects.push_back(spawned.Id());
}

void EnemyManager::DespawnEnemy(Enemy& enemy) {
    PoolManager::Instance()->DespawnObject(kEnemyPool, &enemy.Owner(), kLandedSeconds);
    GameManager::Instance()->PlusScore();
}

void EnemyManager::ClearAllDisplayedEnemy() {
    ReturnToPools(listAllObjects);
}

void EnemyManager::ReturnToPools(std::vector<wr::Handle>& objects) {
    PoolManager* pools = PoolManager::Instance();
    for (const wr::Handle id : objects) {
        wr::SceneObject* spawned = pools->GetScene().FindById(id);
        if (spawned == nullptr || !spawned->ActiveInHierarchy()) {
            continue;  // already back in its pool
        }
        if (spawned->CompareTag("enemy")) {
            pools->DespawnObject(kEnemyPool, spawned, 0.0f);
        } else if (spawned->CompareTag("DropObject")) {
            pools->DespawnObject(kNoteItemPool, spawned, 0.0f);
        }
    }
    objects.clear();
}

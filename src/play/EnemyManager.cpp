#include "play/EnemyManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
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
    ++clears;
    ClearAllDisplayedEnemy();
}

EnemyManager::Pattern EnemyManager::PickPattern() {
    const SpawnPatternSet& set = currentStageData->spawnPattern;
    if (set.OnlySingle()) {
        return Pattern::Single;
    }
    return set.Pick(GetEngine().GetRandom().Range(0, set.TotalWeight()));
}

wr::Routine EnemyManager::DroptheEnemy() {
    for (;;) {
        if (!currentStageData) {
            // No record for this stage (already logged): idle until one is set.
            co_await wr::NextFrame{};
            continue;
        }
        // The waits count from the step's start, so that a step of several spawns lasts as
        // long as a plain one.
        const double stepStart = GetTime().time;
        const auto untilAfterStart = [&](float seconds) {
            return wr::WaitForSeconds{
                static_cast<float>(stepStart + static_cast<double>(seconds) - GetTime().time)};
        };
        // At least how long the step lasts.
        float lasts = currentStageData->spawnSpeed;
        if (StagePlayRunning()) {
            Pattern pattern = PickPattern();
            if (pattern == Pattern::Wall) {
                // Nothing new is aimed at the cat while it waits in the gap.
                lasts = std::max(lasts, SpawnWall());
            } else if (pattern != Pattern::Late) {
                Enemy* first = SpawnEnemy();
                if (first != nullptr && pattern == Pattern::Double) {
                    SpawnSecondOfDouble(first->Owner());
                }
            }
            if (currentTime + kClockSlack >= static_cast<double>(currentStageData->stageTime)) {
                SpawnNoteItemDrop();
            }
            LogSpawnSpeed();
            // The step's later enemies, unless a clear (a revive) came between.
            const std::uint32_t clearsAtStep = clears;
            const auto later = [&] {
                return clears == clearsAtStep && StagePlayRunning() && currentStageData;
            };
            if (pattern == Pattern::Burst) {
                const float spacing = std::min(kBurstSpacing, lasts / kBurstCount);
                for (int i = 1; i < kBurstCount; ++i) {
                    co_await untilAfterStart(spacing * static_cast<float>(i));
                    if (later()) {
                        SpawnEnemy();
                    }
                }
            } else if (pattern == Pattern::Late) {
                co_await untilAfterStart(lasts * kLateShare);
                if (later()) {
                    SpawnEnemy(currentStageData->enemySpeedMax * kLateSpeedFactor);
                }
            }
        }
        if (currentStageData) {
            // The interval as the record says it at the end of the step, as it always was read.
            lasts = std::max(lasts, currentStageData->spawnSpeed);
        }
        co_await untilAfterStart(lasts);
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

Enemy* EnemyManager::SpawnEnemy(float speed) {
    if (!mainCam) {
        mainCam = GetScene().MainCamera();
    }
    wr::Vec2 point;
    if (!SpawnPoint(point)) {
        return nullptr;
    }
    const float at = AimedX(point.x);
    const float min = speed > 0.0f ? speed : currentStageData->enemySpeedMin;
    const float max = speed > 0.0f ? speed : currentStageData->enemySpeedMax;
    return SpawnEnemyAt(at, point.y, min, max);
}

float EnemyManager::AimedX(float anywhere) {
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
            return candidate;
        }
    }
    return anywhere;
}

Enemy* EnemyManager::SpawnEnemyAt(float x, float y, float minSpeed, float maxSpeed) {
    wr::SceneObject* spawned = PoolManager::Instance()->SpawnObject(kEnemyPool, {x, y}, 0.0f);
    if (spawned == nullptr) {
        return nullptr;
    }
    Enemy* enemy = spawned->GetComponent<Enemy>();
    if (enemy != nullptr) {
        // A reused instance must call only this spawner.
        enemy->OnDespawn.RemoveAllListeners();
        enemy->OnDespawn.AddListener([this](Enemy& e) { DespawnEnemy(e); });
        enemy->SetEnemySpeed(minSpeed, maxSpeed);
    } else {
        wr::Log::Error("EnemyManager: the EnemyDrop template has no Enemy");
    }
    Remember(*spawned);
    return enemy;
}

namespace {

// The half size of an enemy's box, or of the template's usual box when it has none.
wr::Vec2 HalfBox(const wr::SceneObject& object) {
    if (const auto* box = object.GetComponent<wr::BoxCollider2D>()) {
        return {box->Size().x * 0.5f, box->Size().y * 0.5f};
    }
    return {0.3f, 0.3f};
}

}  // namespace

bool EnemyManager::LayoutCat(SpawnLayout::Cat& cat) {
    if (!player) {
        FindPlayer();
    }
    const Player* target = player.Get();
    if (target == nullptr) {
        return false;
    }
    const wr::SceneObject& body = target->Owner();
    const wr::Vec2 half = HalfBox(body);
    cat.x = body.Position().x;
    cat.halfWidth = half.x;
    cat.bottom = body.Position().y - half.y;
    cat.top = body.Position().y + half.y;
    cat.velocity = target->Velocity().x;
    cat.speed = target->speed;
    cat.acceleration = target->walkAcceleration;
    cat.deceleration = target->groundDeceleration;
    cat.minX = screenWidthMinPos + Player::playerHalfSize;
    cat.maxX = screenWidthMaxPos - Player::playerHalfSize;
    return cat.maxX > cat.minX;
}

void EnemyManager::SpawnSecondOfDouble(const wr::SceneObject& first) {
    SpawnLayout::Cat cat;
    if (!LayoutCat(cat)) {
        return;
    }
    const float firstX = first.Position().x;
    SpawnLayout::Drop drop;
    const wr::Vec2 half = HalfBox(first);
    drop.halfWidth = half.x;
    drop.halfHeight = half.y;
    wr::Random& random = GetEngine().GetRandom();
    const float least = SpawnLayout::DoubleSeparation(cat, drop);
    const float apart = random.Range(least, least * 1.5f);
    const float side = random.Range(0, 2) == 0 ? -1.0f : 1.0f;
    // The other side when this one leaves the screen; nothing when both do.
    const float low = screenWidthMinPos;
    const float high = screenWidthMaxPos;
    float x = firstX + side * apart;
    if (x < low || x > high) {
        x = firstX - side * apart;
    }
    if (x < low || x > high) {
        return;
    }
    SpawnEnemyAt(x, first.Position().y, currentStageData->enemySpeedMin,
                 currentStageData->enemySpeedMax);
}

float EnemyManager::SpawnWall() {
    SpawnLayout::Cat cat;
    if (!LayoutCat(cat)) {
        SpawnEnemy();
        return -1.0f;
    }
    wr::Vec2 point;
    if (!SpawnPoint(point)) {
        return -1.0f;
    }
    wr::Random& random = GetEngine().GetRandom();
    // The first enemy is spawned before the row is laid out, to measure its box; it is placed
    // in the row below, or aimed as a single when no gap would be fair.
    // A row is harder to read than one enemy: it falls at the stage's slowest.
    const float rowSpeed = currentStageData->enemySpeedMin;
    Enemy* firstEnemy = SpawnEnemyAt(point.x, point.y, rowSpeed, rowSpeed);
    if (firstEnemy == nullptr) {
        return -1.0f;
    }
    wr::SceneObject& firstObject = firstEnemy->Owner();
    SpawnLayout::Drop drop;
    const wr::Vec2 half = HalfBox(firstObject);
    drop.y = point.y;
    drop.halfWidth = half.x;
    drop.halfHeight = half.y;
    drop.fallSpeed = firstEnemy->Speed();
    const SpawnLayout::Wall wall = SpawnLayout::Across(cat, drop);

    // The enemies already falling, to keep them out of the gap.
    std::array<SpawnLayout::Drop, 32> falling{};
    std::size_t fallingCount = 0;
    for (const wr::Handle id : listAllObjects) {
        const wr::SceneObject* object = GetScene().FindById(id);
        if (object == nullptr || object == &firstObject || !object->ActiveInHierarchy() ||
            !object->CompareTag("enemy") || fallingCount == falling.size()) {
            continue;
        }
        const Enemy* enemy = object->GetComponent<Enemy>();
        if (enemy == nullptr || !(enemy->Speed() > 0.0f)) {
            continue;
        }
        SpawnLayout::Drop& other = falling[fallingCount++];
        const wr::Vec2 box = HalfBox(*object);
        other = {object->Position().x, object->Position().y, box.x, box.y, enemy->Speed()};
    }
    std::array<std::size_t, SpawnLayout::kMaxWallEnemies> fair{};
    std::size_t fairCount = 0;
    for (std::size_t gap = 0; gap < wall.count; ++gap) {
        if (!SpawnLayout::GapReachable(cat, drop, wall, gap)) {
            continue;
        }
        bool blocked = false;
        for (std::size_t i = 0; i < fallingCount && !blocked; ++i) {
            blocked = SpawnLayout::GapBlockedBy(cat, drop, wall, gap, falling[i]);
        }
        if (!blocked) {
            fair[fairCount++] = gap;
        }
    }
    if (fairCount == 0 || wall.count < 2) {
        // No fair gap: the measured enemy falls alone as the step's single.
        firstObject.SetPosition({AimedX(point.x), point.y});
        firstEnemy->SetEnemySpeed(currentStageData->enemySpeedMin, currentStageData->enemySpeedMax);
        return -1.0f;
    }
    const std::size_t gap =
        fair[static_cast<std::size_t>(random.Range(0, static_cast<int>(fairCount)))];
    bool firstPlaced = false;
    for (std::size_t i = 0; i < wall.count; ++i) {
        if (i == gap) {
            continue;
        }
        if (!firstPlaced) {
            firstObject.SetPosition({wall.x[i], point.y});
            firstPlaced = true;
        } else {
            SpawnEnemyAt(wall.x[i], point.y, drop.fallSpeed, drop.fallSpeed);
        }
    }
    return SpawnLayout::SecondsToPass(cat, drop);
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

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "data/StageData.h"
#include "data/StageDataManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/FolderResourceStore.h"
#include "play/DropOject.h"
#include "play/Enemy.h"
#include "play/EnemyManager.h"
#include "play/Player.h"
#include "play/PoolManager.h"

// The play field and nothing more: camera, ground, the two drop pools, the sound manager and
// the game manager (whose state the field reads), with the shipped tables. Tests add the
// player and the spawner they need before Build(). A frame lasts 1/32 s, so that clocks add
// up exactly.
class PlayField {
public:
    static constexpr float kGroundTop = -3.6f;
    static constexpr float kNoteItemSpeed = 4.0f;

    wr::FolderResourceStore resources{std::filesystem::path(WR_ASSETS_DIR) / "Resources"};
    wr::HeadlessEngine h{wr::Engine::Services{nullptr, &resources, nullptr, 11}};
    int enemyPoolSize = 8;
    int noteItemPoolSize = 2;

    PlayField() {
        h.backend().frameSeconds = 1.0 / 32.0;
        h.scene().BeginBuild();
        auto& camera = h.scene().CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<wr::Camera>().orthographicSize = 5.0f;

        ground = &h.scene().CreateObject("Ground");
        ground->SetTag("ground");
        ground->SetPosition({0.0f, kGroundTop - 0.7f});
        ground->AddComponent<wr::BoxCollider2D>().SetSize({40.0f, 1.4f});

        auto& sound = h.scene().CreateObject("SoundManager");
        effects = &sound.AddComponent<wr::AudioSource>();
        sound.AddComponent<SoundManager>().audioClips = {"Pop sounds 14", "Cat meow 1"};
        pools = &h.scene().CreateObject("PoolManager").AddComponent<PoolManager>();
        // Before the player, so the cat steers by this frame's input.
        h.scene().CreateObject("InputManager").AddComponent<InputManager>();
    }

    static constexpr float kPlayerY = -3.0f;
    static constexpr float kMarkerOffset = 3.0f;
    // The cat with its aiming markers either side, as children so that they run with it.
    Player& AddPlayer(float x = 0.0f) {
        auto& o = h.scene().CreateObject("Player");
        o.SetTag("Player");
        o.SetPosition({x, kPlayerY});
        o.AddComponent<wr::BoxCollider2D>().SetSize({0.88f, 0.88f});
        o.AddComponent<wr::SpriteRenderer>();
        auto& animator = o.AddComponent<wr::Animator>();
        using Condition = wr::Animator::Transition::Condition;
        animator.AddState({"Cat_Idle", {"cat_idle"}, 10.0f, true});
        animator.AddState({"Cat_Run", {"cat_run"}, 10.0f, true});
        animator.AddState({"Cat_Dead", {"cat_dead"}, 10.0f, false});
        animator.AddTransition({"", "Cat_Dead", Condition::Trigger, "IsDead", 0.0f});
        animator.AddTransition(
            {"Cat_Idle", "Cat_Run", Condition::FloatGreater, "Horizontal", 0.5f});
        animator.AddTransition({"Cat_Run", "Cat_Idle", Condition::FloatLess, "Horizontal", 0.5f});
        Player& player = o.AddComponent<Player>();
        auto& left = h.scene().CreateObject("LeftPos", &o);
        left.SetLocalPosition({-kMarkerOffset, 0.0f});
        auto& right = h.scene().CreateObject("RightPos", &o);
        right.SetLocalPosition({kMarkerOffset, 0.0f});
        player.leftPos = &left;
        player.rightPos = &right;
        return player;
    }

    EnemyManager& AddSpawner() {
        enemyManager = &h.scene().CreateObject("EnemyManager").AddComponent<EnemyManager>();
        return *enemyManager;
    }

    static void EnemyTemplate(wr::SceneObject& o) {
        o.SetTag("enemy");
        o.AddComponent<wr::BoxCollider2D>().SetSize({0.6f, 0.6f});
        o.AddComponent<wr::SpriteRenderer>();
        auto& animator = o.AddComponent<wr::Animator>();
        animator.AddState({"Enemy_Fall", {"enemy"}, 10.0f, true});
        animator.AddState({"Enemy_Landed", {"enemy_landed"}, 10.0f, false});
        animator.AddTransition({"Enemy_Fall", "Enemy_Landed",
                                wr::Animator::Transition::Condition::Trigger, "Dropped", 0.0f});
        o.AddComponent<Enemy>();
    }

    static void NoteItemTemplate(wr::SceneObject& o) {
        o.SetTag("DropObject");
        o.AddComponent<wr::BoxCollider2D>().SetSize({0.6f, 0.6f});
        o.AddComponent<DropOject>().speed = kNoteItemSpeed;
    }

    // Closes the build: creation hooks run, the game manager starts the app and makes the
    // pools, and one frame takes it to the menu.
    void Build() {
        pools->pools = {{"EnemyDrop", {"Enemy", &EnemyTemplate}, enemyPoolSize},
                        {"NoteItemDrop", {"NoteItem", &NoteItemTemplate}, noteItemPoolSize}};
        game = &h.scene().CreateObject("GameManager").AddComponent<GameManager>();
        game->currentStage = 1;
        game->enemyManager = enemyManager;
        h.scene().EndBuild();
        h.Step();
    }

    // A stage of the test's own pacing after the shipped ones (keeping stage 1's score step,
    // revive price and note count), made the current stage.
    int32_t testStage = 1000;
    // `patterns` is the stage table's spawn pattern cell.
    void PlayTestStage(float spawnSpeed, float stageTime, float speedMin, float speedMax,
                       std::string_view patterns = "") {
        StageData stage = *StageDataManager::Instance()->GetStageData(1);
        const int32_t kTestStage = ++testStage;
        stage.index = kTestStage;
        stage.spawnSpeed = spawnSpeed;
        stage.stageTime = stageTime;
        stage.enemySpeedMin = speedMin;
        stage.enemySpeedMax = speedMax;
        stage.spawnPattern = SpawnPatternSet::Parse(patterns, "Test stage: ");
        StageDataManager::Instance()->SetTableData(kTestStage, stage);
        game->currentStage = kTestStage;
    }

    void Step(int frames = 1) { h.Step(frames); }
    // Steps until `seconds` of play have passed (at the current time scale of 1).
    void Run(double seconds) { h.Step(static_cast<int>(seconds * 32.0 + 0.5)); }
    double Now() { return h.time().time; }

    const PoolManager::Pool& Pool(std::string_view name) { return *pools->FindPool(name); }
    // Every hand-out the pool has made so far.
    unsigned HandOuts(std::string_view name) {
        const auto& pool = Pool(name);
        unsigned total = 0;
        for (int32_t slot = 0; slot < pool.poolSize; ++slot) {
            total += pool.SpawnCount(slot);
        }
        return total;
    }
    std::vector<wr::SceneObject*> Out(std::string_view name) {
        std::vector<wr::SceneObject*> out;
        for (const wr::Handle id : Pool(name).listPool) {
            wr::SceneObject* o = h.scene().FindById(id);
            if (o != nullptr && o->ActiveSelf()) {
                out.push_back(o);
            }
        }
        return out;
    }
    // Effects started so far; the last one's name is effects->Clip().
    unsigned long Effects() const { return effects->Starts(); }

    wr::SceneObject* ground = nullptr;
    wr::AudioSource* effects = nullptr;
    PoolManager* pools = nullptr;
    GameManager* game = nullptr;
    EnemyManager* enemyManager = nullptr;
};

#include "scene/SceneBuilder.h"

#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "play/EnemyManager.h"
#include "play/Player.h"
#include "play/PoolManager.h"
#include "scene/SceneLayout.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

void SceneBuilder::Build(wr::Engine& engine, const Options& options) {
    SceneBuilder builder(engine);
    builder.inputType_ = options.inputType;
    wr::Scene& scene = engine.GetScene();
    scene.BeginBuild();
    builder.BuildCamera();
    builder.BuildGround();
    builder.BuildPlayer();
    builder.BuildSpawner();
    builder.BuildNoteMode();
    builder.BuildManagers();
    builder.BuildGameManager(options);
    scene.EndBuild();
}

void SceneBuilder::BuildCamera() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.AddComponent<wr::Camera>().orthographicSize = SceneLayout::kCameraHalfHeight;
}

void SceneBuilder::BuildGround() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("Ground");
    o.SetTag("ground");
    o.SetPosition({0.0f, SceneLayout::kGroundTop - SceneLayout::kGroundThickness * 0.5f});
    auto& box = o.AddComponent<wr::BoxCollider2D>();
    box.size = {SceneLayout::kHalfWidth * 4.0f, SceneLayout::kGroundThickness};
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.sprite = "ground";
    sprite.size = box.size;
    sprite.sortingOrder = -10;
}

void SceneBuilder::BuildPlayer() {
    wr::Scene& scene = engine_.GetScene();
    wr::SceneObject& o = scene.CreateObject("Player");
    o.SetTag("Player");
    o.SetPosition({0.0f, SceneLayout::kPlayerY});
    auto& box = o.AddComponent<wr::BoxCollider2D>();
    box.size = {SceneLayout::kPlayerWidth * 0.8f, SceneLayout::kPlayerHeight * 0.8f};
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.sprite = "cat_idle";
    sprite.size = {SceneLayout::kPlayerWidth, SceneLayout::kPlayerHeight};
    o.AddComponent<Player>();
    player_ = &o;
}

void SceneBuilder::BuildSpawner() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("EnemyManager");
    o.AddComponent<EnemyManager>();
    spawner_ = &o;
}

void SceneBuilder::BuildNoteMode() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("NoteChecker");
    o.SetTag("NoteChecker");
    o.AddComponent<NoteChecker>();
    o.SetActive(false);  // only note mode shows it
    noteChecker_ = &o;
}

void SceneBuilder::BuildManagers() {
    wr::Scene& scene = engine_.GetScene();
    scene.CreateObject("UIManager").AddComponent<UIManager>();

    wr::SceneObject& sound = scene.CreateObject("SoundManager");
    auto& effects = sound.AddComponent<wr::AudioSource>();
    effects.loop = false;
    wr::SceneObject& music = scene.CreateObject("BGM", &sound);
    auto& bgm = music.AddComponent<wr::AudioSource>();
    bgm.loop = true;
    auto& manager = sound.AddComponent<SoundManager>();
    manager.bgmSource = &bgm;
    manager.audioClips = {"Casual - Level 1 (Loop_01)",
                          "Casual - Level 2 (Loop_01)",
                          "Casual - Level 2",
                          "Casual - Level 1",
                          "Pop sounds 14",
                          "Pop sounds 20",
                          "Pop sounds 16",
                          "Cat meow 1"};

    scene.CreateObject("InputManager").AddComponent<InputManager>().inputType = inputType_;

    scene.CreateObject("PoolManager").AddComponent<PoolManager>();
    scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
}

void SceneBuilder::BuildGameManager(const Options& options) {
    auto& game = engine_.GetScene().CreateObject("GameManager").AddComponent<GameManager>();
    game.currentStage = options.startStage;
    game.enemyManager = spawner_->GetComponent<EnemyManager>();
    game.noteChecker = noteChecker_->GetComponent<NoteChecker>();
}

#include "scene/SceneBuilder.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "audio/SoundManager.h"
#include "data/StageData.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/ads/BuiltInAdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "play/DropOject.h"
#include "play/Enemy.h"
#include "play/EnemyManager.h"
#include "play/ParticleBurst.h"
#include "play/Player.h"
#include "play/PoolManager.h"
#include "play/TimeScaleManger.h"
#include "scene/SceneLayout.h"
#include "tutorial/TutorialManager.h"
#include "ui/CameraResolution.h"
#include "ui/UIManager.h"

void SceneBuilder::Build(wr::Engine& engine, const Options& options) {
    SceneBuilder builder(engine);
    builder.inputType_ = options.inputType;
    builder.followDevice_ = options.followDevice;
    wr::Scene& scene = engine.GetScene();
    scene.BeginBuild();
    builder.BuildInput();
    builder.BuildCamera();
    builder.BuildGround();
    builder.BuildPlayer();
    builder.BuildSpawner();
    builder.BuildNoteMode();
    builder.BuildManagers();
    builder.BuildAds(options);
    builder.BuildGameManager(options);
    scene.EndBuild();
    // After the build: the screens' labels have subscribed to the language by now.
    builder.ui_.HideAtStart();
}

// Before the player and note mode: per-frame hooks run in creation order, and whoever steers
// must read this frame's input, not the last one's.
void SceneBuilder::BuildInput() {
    InputManager& input =
        engine_.GetScene().CreateObject("InputManager").AddComponent<InputManager>();
    input.inputType = inputType_;
    input.followDevice = followDevice_;
}

void SceneBuilder::BuildCamera() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.AddComponent<wr::Camera>().orthographicSize = SceneLayout::kCameraHalfHeight;
    o.AddComponent<CameraResolution>();
}

void SceneBuilder::BuildGround() {
    // The sky fills the camera's whole 16:9 view behind everything, so the field reads as one,
    // and reaches past it on a screen of any shape from 4:3 to 21:9: the field keeps its edges
    // and only the scenery shows in the bands.
    wr::SceneObject& sky = engine_.GetScene().CreateObject("Sky");
    auto& backdrop = sky.AddComponent<wr::SpriteRenderer>();
    backdrop.sprite = "bg_sky_wide";
    backdrop.size = {SceneLayout::kHalfWidth * 2.0f * SceneLayout::kSceneryReach,
                     SceneLayout::kCameraHalfHeight * 2.0f * SceneLayout::kSceneryReach};
    backdrop.sortingOrder = -100;
    backdrop.reachesBands = true;

    wr::SceneObject& o = engine_.GetScene().CreateObject("Ground");
    o.SetTag("ground");
    o.SetPosition({0.0f, SceneLayout::kGroundTop - SceneLayout::kGroundThickness * 0.5f});
    auto& box = o.AddComponent<wr::BoxCollider2D>();
    box.SetSize({SceneLayout::kHalfWidth * 4.0f, SceneLayout::kGroundThickness});
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.sprite = "ground";
    sprite.size = box.Size();
    sprite.sortingOrder = -10;
    sprite.reachesBands = true;
}

void SceneBuilder::BuildPlayer() {
    using Condition = wr::Animator::Transition::Condition;
    wr::Scene& scene = engine_.GetScene();
    wr::SceneObject& o = scene.CreateObject("Player");
    o.SetTag("Player");
    o.SetPosition({0.0f, SceneLayout::kPlayerY});
    auto& box = o.AddComponent<wr::BoxCollider2D>();
    box.SetSize({SceneLayout::kPlayerWidth * 0.8f, SceneLayout::kPlayerHeight * 0.8f});
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.size = {SceneLayout::kPlayerWidth, SceneLayout::kPlayerHeight};
    sprite.sortingOrder = 10;
    auto& animator = o.AddComponent<wr::Animator>();
    animator.AddState({"Cat_Idle", {"cat_idle_0", "cat_idle_1"}, 3.0f, true});
    animator.AddState(
        {"Cat_Run", {"cat_run_0", "cat_run_1", "cat_run_2", "cat_run_3"}, 12.0f, true});
    animator.AddState({"Cat_Dead", {"cat_dead"}, 1.0f, false});
    animator.AddTransition({"", "Cat_Dead", Condition::Trigger, "IsDead", 0.0f});
    animator.AddTransition({"Cat_Idle", "Cat_Run", Condition::FloatGreater, "Horizontal", 0.5f});
    animator.AddTransition({"Cat_Run", "Cat_Idle", Condition::FloatLess, "Horizontal", 0.5f});
    auto& player = o.AddComponent<Player>();
    // The spawner aims its enemies between these two points, which run with the cat.
    wr::SceneObject& left = scene.CreateObject("LeftPos", &o);
    left.SetLocalPosition({-SceneLayout::kAimMarkerOffset, 0.0f});
    wr::SceneObject& right = scene.CreateObject("RightPos", &o);
    right.SetLocalPosition({SceneLayout::kAimMarkerOffset, 0.0f});
    player.leftPos = &left;
    player.rightPos = &right;
}

void SceneBuilder::BuildSpawner() {
    wr::SceneObject& o = engine_.GetScene().CreateObject("EnemyManager");
    o.AddComponent<EnemyManager>();
    spawner_ = &o;
}

// The note-mode cat stands where the cat was centred; above it the judging zone (the only
// collider tagged "NoteChecker") with a hit marker per column, and the hit and miss texts on
// either side above the zone. Everything hangs under one object that note mode switches on.
void SceneBuilder::BuildNoteMode() {
    wr::Scene& scene = engine_.GetScene();
    wr::SceneObject& o = scene.CreateObject("NoteChecker");
    o.SetPosition({0.0f, SceneLayout::kPlayerY});
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.size = {SceneLayout::kPlayerWidth, SceneLayout::kPlayerHeight};
    sprite.sortingOrder = 10;
    auto& animator = o.AddComponent<wr::Animator>();
    animator.AddState({"Cat_Note_Idle", {"cat_idle_0", "cat_idle_1"}, 3.0f, true});
    animator.AddState({"Cat_Note_L", {"cat_note_l"}, 12.0f, false});
    animator.AddState({"Cat_Note_R", {"cat_note_r"}, 12.0f, false});

    wr::SceneObject& zone = scene.CreateObject("JudgeZone", &o);
    zone.SetTag("NoteChecker");
    zone.SetPosition({0.0f, SceneLayout::kJudgeZoneY});
    zone.AddComponent<wr::BoxCollider2D>().SetSize(
        {SceneLayout::kHalfWidth * 2.0f, SceneLayout::kJudgeZoneHeight});
    auto Marker = [&](const char* name, float x, float y, const char* art) -> wr::SceneObject& {
        wr::SceneObject& marker = scene.CreateObject(name, &o);
        marker.SetPosition({x, y});
        if (art != nullptr) {
            auto& renderer = marker.AddComponent<wr::SpriteRenderer>();
            renderer.sprite = art;
            // The judging target is the note's own shape as a bold frame, a little larger than
            // a note, behind the falling notes: a note on it fills it.
            renderer.size = {SceneLayout::kNoteSize * 1.15f, SceneLayout::kNoteSize * 1.15f};
            renderer.sortingOrder = 4;
        }
        return marker;
    };
    auto& checker = o.AddComponent<NoteChecker>();
    checker.animator = &animator;
    checker.leftTarget = &Marker("LeftTarget", -SceneLayout::kNoteColumnX, SceneLayout::kJudgeZoneY,
                                 "judge_target_l");
    checker.rightTarget = &Marker("RightTarget", SceneLayout::kNoteColumnX,
                                  SceneLayout::kJudgeZoneY, "judge_target_r");
    checker.greatPos =
        &Marker("GreatPos", -SceneLayout::kNoteColumnX * 0.5f, SceneLayout::kNoteTextY, nullptr);
    checker.missPos =
        &Marker("MissPos", SceneLayout::kNoteColumnX * 0.5f, SceneLayout::kNoteTextY, nullptr);
    checker.leftGradePos = &Marker("LeftGradePos", -SceneLayout::kNoteColumnX * 0.5f,
                                   SceneLayout::kNoteTextY, nullptr);
    checker.rightGradePos = &Marker("RightGradePos", SceneLayout::kNoteColumnX * 0.5f,
                                    SceneLayout::kNoteTextY, nullptr);
    wr::SceneObject& combo = scene.CreateObject("ComboText", &o);
    combo.SetPosition({0.0f, SceneLayout::kComboTextY});
    auto& comboLabel = combo.AddComponent<wr::WorldText>();
    comboLabel.fontHeight = 0.6f;
    comboLabel.color = {0.83f, 0.39f, 0.05f, 1.0f};  // the cat's dark orange, clear on the sky
    comboLabel.sortingOrder = 30;
    checker.comboText = &comboLabel;
    checker.leftTextPos = &Marker("LeftTextPos", -SceneLayout::kNoteColumnX * 0.5f,
                                  SceneLayout::kNoteLockTextY, nullptr);
    checker.rightTextPos = &Marker("RightTextPos", SceneLayout::kNoteColumnX * 0.5f,
                                   SceneLayout::kNoteLockTextY, nullptr);
    o.SetActive(false);  // only note mode shows it
    noteChecker_ = &o;
}

void SceneBuilder::BuildManagers() {
    wr::Scene& scene = engine_.GetScene();
    uiManager_ = &ui_.Build();

    BuildSound();
    BuildPools(scene.CreateObject("PoolManager").AddComponent<PoolManager>());
    scene.CreateObject("TimeScaleManger").AddComponent<TimeScaleManger>();
    scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
}

// The effects play on the manager's own source, the music on a looping one under it, and each
// feedback sound on a source of its own under it; the registry holds every clip the game names.
void SceneBuilder::BuildSound() {
    wr::Scene& scene = engine_.GetScene();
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
                          SoundManager::kInterludeTrack,
                          "Pop sounds 14",
                          "Pop sounds 20",
                          "Pop sounds 16",
                          "Cat meow 1"};
    for (const char* name :
         {SoundManager::kCatchClip, SoundManager::kClickClip, SoundManager::kReviveClip,
          SoundManager::kStageClearClip, SoundManager::kNewBestClip, SoundManager::kTickClip}) {
        manager.audioClips.emplace_back(name);
        auto& own = scene.CreateObject(name, &sound).AddComponent<wr::AudioSource>();
        own.loop = false;
        manager.ownSourceClips.emplace(name, &own);
    }
}

void SceneBuilder::BuildAds(const Options& options) {
    wr::SceneObject& o = engine_.GetScene().CreateObject("AdManager");
    auto& service = o.AddComponent<wr::BuiltInAdService>();
    service.serviceName = options.adServiceName;
    service.ready = options.adReady;
    service.failing = options.adFailing;
    auto& ads = o.AddComponent<AdManager>();
    ads.googlePlayGameId = options.adGameId;
    ads.service = &service;
    // The game-over panel asks the ad manager; the manager is reached when asked, so a scene
    // without one (a bare test) simply offers no video.
    uiManager_->isAdsReady = [] {
        AdManager* manager = AdManager::Instance();
        return manager != nullptr && manager->IsAdsReady();
    };
    uiManager_->showAdvertisement = [] {
        if (AdManager* manager = AdManager::Instance()) {
            manager->ShowAdvertisement();
        }
    };
}

namespace {

void EnemyTemplate(wr::SceneObject& o) {
    using Condition = wr::Animator::Transition::Condition;
    o.SetTag("enemy");
    o.AddComponent<wr::BoxCollider2D>().SetSize(
        {SceneLayout::kEnemySize * 0.75f, SceneLayout::kEnemySize * 0.75f});
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.size = {SceneLayout::kEnemySize, SceneLayout::kEnemySize};
    sprite.sortingOrder = 5;
    auto& animator = o.AddComponent<wr::Animator>();
    animator.AddState({"Enemy_Fall", {"enemy_fall_0", "enemy_fall_1"}, 6.0f, true});
    animator.AddState({"Enemy_Landed", {"enemy_landed"}, 1.0f, false});
    animator.AddTransition({"Enemy_Fall", "Enemy_Landed", Condition::Trigger, "Dropped", 0.0f});
    o.AddComponent<Enemy>();
}

void NoteItemTemplate(wr::SceneObject& o) {
    o.SetTag("DropObject");
    o.AddComponent<wr::BoxCollider2D>().SetSize(
        {SceneLayout::kNoteItemSize * 0.8f, SceneLayout::kNoteItemSize * 0.8f});
    auto& sprite = o.AddComponent<wr::SpriteRenderer>();
    sprite.sprite = "note_item";
    sprite.size = {SceneLayout::kNoteItemSize, SceneLayout::kNoteItemSize};
    sprite.sortingOrder = 6;
    o.AddComponent<DropOject>().speed = SceneLayout::kNoteItemSpeed;
}

wr::ObjectTemplate::Build NoteTemplate(const char* tag, const char* sprite) {
    return [tag, sprite](wr::SceneObject& o) {
        o.SetTag(tag);
        o.AddComponent<wr::BoxCollider2D>().SetSize(
            {SceneLayout::kNoteSize, SceneLayout::kNoteSize});
        auto& renderer = o.AddComponent<wr::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.size = {SceneLayout::kNoteSize, SceneLayout::kNoteSize};
        renderer.sortingOrder = 20;
        o.AddComponent<NoteObject>();
    };
}

wr::ObjectTemplate::Build EffectTemplate(const char* sprite, float size, float aspect = 2.0f) {
    return [sprite, size, aspect](wr::SceneObject& o) {
        auto& renderer = o.AddComponent<wr::SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.size = {size, size / aspect};
        renderer.sortingOrder = 30;
    };
}

// A burst of sparks (ParticleBurst) drawn from one sprite in one tint.
wr::ObjectTemplate::Build BurstTemplate(const char* sprite, std::size_t count, wr::Color tint,
                                        bool upwards) {
    return [sprite, count, tint, upwards](wr::SceneObject& o) {
        auto& burst = o.AddComponent<ParticleBurst>();
        burst.count = std::min(count, ParticleBurst::kMaxSparks);
        burst.upwards = upwards;
        for (std::size_t i = 0; i < burst.count; ++i) {
            wr::SceneObject& spark = o.GetScene().CreateObject("Spark", &o);
            auto& renderer = spark.AddComponent<wr::SpriteRenderer>();
            renderer.sprite = sprite;
            renderer.color = tint;
            renderer.size = {burst.sparkSize, burst.sparkSize};
            renderer.sortingOrder = 31;
            burst.sparks[i] = &renderer;
        }
    };
}

}  // namespace

// Sizes hold the worst case of normal play, so no pool grows: about five enemies are out at
// once on the hardest stage, and two walls of thirteen besides (the next may come as one lands,
// and landed enemies stay 0.2 s, as their dust does); note items lie on the ground until caught,
// and a note mode places at most StageData::kMaxNoteCount notes, all of which may fall on one
// side.
void SceneBuilder::BuildPools(PoolManager& pools) {
    pools.pools = {
        {"EnemyDrop", {"Enemy", &EnemyTemplate}, 32},
        {"NoteItemDrop", {"NoteItem", &NoteItemTemplate}, 4},
        {"NoteDrop_L",
         {"Note_L", NoteTemplate("NoteObject_L", "note_left")},
         StageData::kMaxNoteCount},
        {"NoteDrop_R",
         {"Note_R", NoteTemplate("NoteObject_R", "note_right")},
         StageData::kMaxNoteCount},
        {"NoteEffect", {"NoteEffect", EffectTemplate("hit_effect", 1.6f)}, 8},
        // Sparks: dust where an enemy lands, gold where the note item is caught, and a ring
        // round a note that is hit.
        {"LandBurst",
         {"LandBurst", BurstTemplate("stick_knob", 6, {0.85f, 0.72f, 0.55f, 1.0f}, true)},
         32},
        {"CatchBurst",
         {"CatchBurst", BurstTemplate("stick_knob", 10, {1.0f, 0.9f, 0.4f, 1.0f}, false)},
         2},
        {"NoteBurst",
         {"NoteBurst", BurstTemplate("stick_knob", 8, {1.0f, 1.0f, 1.0f, 1.0f}, false)},
         8},
        {"PerfectTextObject", {"PerfectText", EffectTemplate("text_perfect", 2.4f, 4.0f)}, 4},
        {"GreatTextObject", {"GreatText", EffectTemplate("text_great", 2.0f)}, 4},
        {"GoodTextObject", {"GoodText", EffectTemplate("text_good", 2.0f)}, 4},
        {"MissTextObject", {"MissText", EffectTemplate("text_miss", 2.0f)}, 4},
        {"TooEarlyTextObject", {"TooEarlyText", EffectTemplate("text_too_early", 2.4f, 4.0f)}, 8},
    };
}

void SceneBuilder::BuildGameManager(const Options& options) {
    auto& game = engine_.GetScene().CreateObject("GameManager").AddComponent<GameManager>();
    game.currentStage = options.startStage;
    game.enemyManager = spawner_->GetComponent<EnemyManager>();
    game.noteChecker = noteChecker_->GetComponent<NoteChecker>();
}

#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/GameManager.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/MemoryResourceStore.h"
#include "scene/SceneBuilder.h"
#include "ui/UIManager.h"

namespace wr {

// The shipped resources with some files replaced (path without extension -> text).
class OverlaidResources : public ResourceStore {
public:
    OverlaidResources(const std::filesystem::path& folder,
                      const std::map<std::string, std::string>& replaced)
        : folder_(folder) {
        for (const auto& [path, text] : replaced) {
            replaced_.Set(path, text);
        }
    }
    std::optional<std::string> LoadText(std::string_view path) const override {
        auto text = replaced_.LoadText(path);
        return text.has_value() ? text : folder_.LoadText(path);
    }
    std::string WhyNot(std::string_view path) const override { return folder_.WhyNot(path); }

private:
    FolderResourceStore folder_;
    MemoryResourceStore replaced_;
};

// The real main scene on the headless backend, with the shipped assets (some files replaced,
// or another folder, when the test says so) and a preference store the test chooses (in memory
// unless given).
class GameFixture {
public:
    explicit GameFixture(PreferenceStore* prefs = nullptr, SceneBuilder::Options options = {},
                         WebClient* web = nullptr,
                         const std::map<std::string, std::string>& replacedResources = {},
                         const std::filesystem::path& resourcesFolder = {})
        : resources_(resourcesFolder.empty() ? std::filesystem::path(WR_ASSETS_DIR) / "Resources"
                                             : resourcesFolder,
                     replacedResources) {
        if (prefs == nullptr) {
            ownPrefs_ = std::make_unique<MemoryPreferenceStore>();
            prefs = ownPrefs_.get();
        }
        prefs_ = prefs;
        headless_ = std::make_unique<HeadlessEngine>(Engine::Services{prefs, &resources_, web, 7});
        SceneBuilder::Build(headless_->engine(), options);
    }

    HeadlessEngine& headless() { return *headless_; }
    Engine& engine() { return headless_->engine(); }
    HeadlessBackend& backend() { return headless_->backend(); }
    PreferenceStore& prefs() { return *prefs_; }
    GameManager& game() { return *GameManager::Instance(); }
    UIManager& ui() { return *UIManager::Instance(); }
    void Step(int frames = 1) { headless_->Step(frames); }
    GameManager::InGameMode Mode() { return game().inGameMode; }

    // Plays through the beat between a game over and its card; the card is up after it.
    void PassDeathBeat() {
        for (int i = 0; i < 120 && ui().DeathBeatRunning(); ++i) {
            Step();
        }
    }

    // Steps through the 3-2-1 after a revive or a resume; play runs again after it.
    void PassCountdown() {
        for (int i = 0; i < 300 && ui().CountdownRunning(); ++i) {
            Step();
        }
    }

    // Marks the tutorial as done in a store, so that the start button goes straight to a stage.
    static PreferenceStore* TutorialDone(PreferenceStore& store) {
        store.SetInt("IsTutoralClear", 1);
        return &store;
    }

    // Plays on with nobody dodging: a game over is revived at once (as a finished video does),
    // so the spawner keeps dropping. Returns the number of game overs.
    int PlayReviving(int frames) {
        int gameOvers = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            if (game().isGameOver) {
                ++gameOvers;
                game().RestartGame_Ads();
            }
        }
        return gameOvers;
    }

    // From the menu into stage play, through the start button.
    void StartStage() {
        ui().StartGame();
        Step(2);
    }

private:
    OverlaidResources resources_;
    std::unique_ptr<MemoryPreferenceStore> ownPrefs_;
    PreferenceStore* prefs_ = nullptr;
    std::unique_ptr<HeadlessEngine> headless_;
};

}  // namespace wr

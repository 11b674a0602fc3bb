#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/WindowDriver.h"
#include "app/WindowRun.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"
#include "ui/UIManager.h"

namespace wr {

// The real main scene on the SDL backend, stepped at a steady 60 frames a second. The window
// goes to whatever video driver SDL_VIDEODRIVER names (the off-screen one unless a test sets
// another); sound is off unless asked for.
class SdlGameFixture {
public:
    static SdlBackend::Options Offscreen() {
        SdlBackend::Options options;
        options.offscreen = true;
        options.audio = false;
        options.spriteFolder = std::filesystem::path(WR_ASSETS_DIR) / "sprites";
        options.fontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
        return options;
    }

    explicit SdlGameFixture(SdlBackend::Options options = Offscreen(),
                            PreferenceStore* prefs = nullptr, SceneBuilder::Options scene = {})
        : resources_(std::filesystem::path(WR_ASSETS_DIR) / "Resources") {
        backend_ = std::make_unique<SdlBackend>(options);
        if (prefs == nullptr) {
            prefs = &ownPrefs_;
        }
        engine_ =
            std::make_unique<Engine>(*backend_, Engine::Services{prefs, &resources_, nullptr, 7});
        if (backend_->Ok()) {
            backend_->SyncScreen(*engine_);
            SceneBuilder::Build(*engine_, scene);
        }
        driver_ = std::make_unique<WindowDriver>(*engine_, *backend_);
        PauseOnBackground(*backend_);
    }
    ~SdlGameFixture() {
        engine_->Quit();
        engine_.reset();
    }
    SdlGameFixture(const SdlGameFixture&) = delete;
    SdlGameFixture& operator=(const SdlGameFixture&) = delete;

    SdlBackend& backend() { return *backend_; }
    Engine& engine() { return *engine_; }
    GameManager& game() { return *GameManager::Instance(); }
    UIManager& ui() { return *UIManager::Instance(); }
    GameManager::InGameMode Mode() { return game().inGameMode; }

    WindowDriver& drive() { return *driver_; }
    void Step(int frames = 1) { driver_->Step(frames); }
    bool StepUntil(const std::function<bool()>& done, int limit = 600) {
        return driver_->StepUntil(done, limit);
    }
    static void PushKey(SDL_Keycode key, bool down) { WindowDriver::PushKey(key, down); }
    void PushWindowEvent(SDL_WindowEventID id) { driver_->PushWindowEvent(id); }
    // From the menu into stage play as a player does with the mouse: the start button.
    bool StartStage() {
        return StepUntil([&] { return Mode() == GameManager::InGameMode::MENU; }) &&
               driver_->ClickOn("MainMenu/StartButton") &&
               StepUntil([&] { return Mode() == GameManager::InGameMode::NORMAL_GAME; }, 10);
    }

private:
    FolderResourceStore resources_;
    MemoryPreferenceStore ownPrefs_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<WindowDriver> driver_;
};

}  // namespace wr

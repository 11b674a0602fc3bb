#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/GameHost.h"
#include "app/WindowDriver.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"
#include "ui/UIManager.h"

namespace wr {

// The real main scene on the SDL backend, composed by the window run's host, stepped at a steady 60
// frames a second. The window goes to whatever video driver SDL_VIDEODRIVER names (the off-screen
// one unless a test sets another); sound is off unless asked for.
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

    // The window run's own host (GameHost) over the given backend options and store.
    explicit SdlGameFixture(SdlBackend::Options options = Offscreen(),
                            PreferenceStore* prefs = nullptr, SceneBuilder::Options scene = {}) {
        GameHost::Setup setup;
        setup.backend = std::move(options);
        setup.prefs = prefs != nullptr ? prefs : &ownPrefs_;
        setup.resourcesDir = std::filesystem::path(WR_ASSETS_DIR) / "Resources";
        setup.seed = 7;
        setup.scene = scene;
        host_ = std::make_unique<GameHost>(std::move(setup));
        if (host_->Ok()) {
            driver_ = std::make_unique<WindowDriver>(host_->Engine(), host_->Backend());
        }
    }
    ~SdlGameFixture() { host_.reset(); }
    SdlGameFixture(const SdlGameFixture&) = delete;
    SdlGameFixture& operator=(const SdlGameFixture&) = delete;

    GameHost& host() { return *host_; }
    SdlBackend& backend() { return host_->Backend(); }
    Engine& engine() { return host_->Engine(); }
    GameManager& game() { return *GameManager::Instance(); }
    UIManager& ui() { return *UIManager::Instance(); }
    GameManager::InGameMode Mode() { return game().inGameMode; }
    float CatX() { return engine().GetScene().FindByName("Player")->Position().x; }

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
    MemoryPreferenceStore ownPrefs_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<WindowDriver> driver_;
};

}  // namespace wr

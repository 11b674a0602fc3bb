#pragma once

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine_->RunFrame(1.0 / 60.0);
        }
    }
    template <typename Done>
    bool StepUntil(Done done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) {
            Step();
        }
        return done();
    }

    static void PushKey(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }
    // A left click at a window point (origin at the top left), as the mouse reports it.
    void PushClick(int x, int y, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(backend_->Window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushWindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        event.window.windowID = SDL_GetWindowID(backend_->Window());
        SDL_PushEvent(&event);
    }

private:
    FolderResourceStore resources_;
    MemoryPreferenceStore ownPrefs_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wr

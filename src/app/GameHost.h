#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/input/InputDevice.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHost.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "scene/SceneBuilder.h"

namespace wr {
class Engine;
class PreferenceStore;
class WebClient;
}  // namespace wr

// The game as a player meets it, in a desktop window or a browser page: the SDL backend, the
// preference and resource stores, the engine, the main scene, the pause when the game goes to
// the background, the input source following the device used last, and one quit that runs the
// quit hooks. The desktop and the browser differ only in who drives the loop (Run() paces it;
// the page's callback calls Frame()), where the files live and which web client they pass in.
class GameHost {
public:
    struct Setup {
        wr::SdlBackend::Options backend;
        std::filesystem::path prefsPath;
        wr::FilePreferenceStore::Options prefsOptions;
        // Instead of the file at prefsPath, a store the caller keeps (tests).
        wr::PreferenceStore* prefs = nullptr;
        std::filesystem::path resourcesDir;
        wr::WebClient* web = nullptr;  // the platform's own; none: no downloads
        std::uint64_t seed = 1;
        // The device the player is taken to hold before they touch anything, asked once the
        // backend is up (the devices are known then); none: the keyboard.
        std::function<wr::InputDevice()> firstDevice;
        // False keeps to the first device's source (--input).
        bool followDevice = true;
        // The rest of the scene's options; its input fields come from the two above.
        SceneBuilder::Options scene;
    };

    explicit GameHost(Setup setup);
    // Quits if nobody did.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // False (with the reason) when the window or its renderer could not be made; nothing else
    // may then be called but the destructor.
    bool Ok() const { return backend_->Ok(); }
    const std::string& Error() const { return backend_->Error(); }

    // One frame of `seconds` real time, for a loop driven from outside (the page's callback).
    // False once the game has quit, the quit hooks run.
    bool Frame(double seconds);
    // The desktop's loop, paced by vsync or a cap, until the window closes, the game quits or
    // `afterFrame` says stop; then quits. Returns the frames run.
    int Run(const wr::SdlHost::AfterFrame& afterFrame = {});
    // The page hidden (or closed) and shown again: the same path the window's focus loss and
    // minimising take, so the game pauses as its pause button does and the settings are saved.
    void SetBackground(bool background);
    // Runs the quit hooks and saves, once.
    void Quit();
    bool QuitDone() const { return quit_; }

    wr::Engine& Engine() { return *engine_; }
    wr::SdlBackend& Backend() { return *backend_; }
    wr::PreferenceStore& Prefs() { return *prefs_; }

    // Makes the backend's going to the background pause the game as its pause button does,
    // when the button is there to press; the pause panel then waits for the player.
    static void PauseOnBackground(wr::SdlBackend& backend);

private:
    std::unique_ptr<wr::SdlBackend> backend_;
    std::unique_ptr<wr::FilePreferenceStore> prefsFile_;
    wr::PreferenceStore* prefs_ = nullptr;
    wr::FolderResourceStore resources_;
    std::unique_ptr<wr::Engine> engine_;
    bool quit_ = false;
};

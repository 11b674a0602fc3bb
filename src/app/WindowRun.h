#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// Plays the game in a window (or, with `offscreen`, in SDL's off-screen driver).
struct WindowRunOptions {
    enum class Input { Keyboard, Controller, Touch };

    std::filesystem::path prefsPath;  // empty: SDL's per-user preference folder
    std::filesystem::path assetsDir;
    std::filesystem::path generatedAssetsDir;  // the build's sounds; may be empty
    bool fullscreen = false;
    std::optional<Input> input;  // none: follow the device the player uses
    std::uint64_t seed = 1;
    int maxFrames = -1;  // < 0: until the window closes
    // Not empty: every screen in both languages is written there as a PNG, off screen.
    std::filesystem::path screenshotDir;
    bool printStartupTime = false;
};

int RunWindow(const WindowRunOptions& options);

namespace wr {
class SdlBackend;
class SdlDevices;
}  // namespace wr

// Points the game's input manager at the device the player used last (a touch, a controller's
// button or stick, a key); the window run calls it every frame unless --input fixed the source.
void FollowInputDevice(const wr::SdlDevices& devices);

// Makes the window's going to the background pause the game as its pause button does, when
// the button is there to press; the pause panel then waits for the player.
void PauseOnBackground(wr::SdlBackend& backend);

// "keyboard", "controller", "touch".
std::optional<WindowRunOptions::Input> ParseInputName(const std::string& name);

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/sdl/SdlDevices.h"

struct SDL_Window;
struct SDL_Renderer;

namespace wr {

class SdlAudio;
class SdlRenderer;

// The desktop (and browser) backend: one resizable, high-DPI-aware window, a renderer for the
// engine's render list, SDL_mixer for its audio commands, and the devices. Losing focus or
// being minimised tells the engine the app went to the background (the game pauses as the
// pause button does and flushes its settings) and holds every sound within the frame.
class SdlBackend : public Backend {
public:
    struct Insets {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };
    struct Options {
        std::string title = "Whisker Rain";
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        // No window on screen: SDL's off-screen video driver and a software renderer, for
        // screenshots on a machine without a display.
        bool offscreen = false;
        bool vsync = true;
        bool audio = true;
        std::filesystem::path spriteFolder;
        std::filesystem::path fontFile;
        std::vector<std::filesystem::path> soundFolders;
        // Where a notch or rounded corner covers the window, in window points (the browser
        // reads the page's env(safe-area-inset-*)); none: the whole window is safe.
        std::function<Insets()> safeInsets;
    };

    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL, the window or the renderer could not be made; Error() says why.
    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Tells the engine the drawable's size (and safe area). Poll does it every frame; a host
    // calls it once before building the scene, whose creation hooks place things by the screen.
    void SyncScreen(Engine& engine);

    void Poll(Engine& engine) override;
    void Render(Engine& engine, const RenderList& list) override;
    void PlayAudio(Engine& engine, const AudioCommandQueue& commands) override;
    bool QuitRequested() const override { return quit_; }
    // The phone's vibration in the browser; every open controller's rumble elsewhere.
    void Vibrate(float seconds) override;

    // Whether presenting waits for the display's refresh (otherwise the host caps the rate).
    bool VsyncActive() const { return vsyncActive_; }
    // The next rendered frame is also written to `file` as a PNG (read before it is presented,
    // when the back buffer still holds it). ScreenshotsWritten() counts the ones that worked.
    void RequestScreenshot(const std::filesystem::path& file) { screenshot_ = file; }
    int ScreenshotsWritten() const { return screenshotsWritten_; }
    // On: only a frame that writes a screenshot is drawn (and presented); the others leave the
    // window as it was and the engine builds no render list for them. For a host that wants
    // the pictures and not the frames between them, which a software renderer makes dear.
    void DrawOnlyScreenshots(bool only) { drawOnlyScreenshots_ = only; }
    // A frame's pixels, row after row from the top, each a packed ARGB word. Plain memory, so
    // that another thread may hold it: SDL's surfaces share their format records unguarded.
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;
    };
    // Set: a screenshot's pixels go to the sink instead of being written here, and
    // ScreenshotsWritten() counts the ones read.
    using ScreenshotSink = std::function<void(const std::filesystem::path& file, Pixels pixels)>;
    void SetScreenshotSink(ScreenshotSink sink) { screenshotSink_ = std::move(sink); }
    bool DrawsRenderList() const override { return !drawOnlyScreenshots_ || !screenshot_.empty(); }
    // Called after the engine heard of the app going to the background (true) or coming back;
    // the game's host uses it to pause as its pause button would.
    void SetBackgroundListener(std::function<void(bool background)> listener) {
        backgroundListener_ = std::move(listener);
    }
    SdlDevices& Devices() { return devices_; }
    bool InBackground() const { return background_; }
    // For a host that hears of it before SDL does (the page being hidden or closed).
    void SetBackground(Engine& engine, bool background);
    // The browser took the page's graphics context (its GPU was reset, or it reclaimed the
    // memory of a page in the background): nothing is drawn until it is given back.
    void GraphicsLost();
    // The context is back, holding nothing that was made in it: the next Poll makes the window
    // and renderer again, and the art and texts are made again as they are drawn.
    void GraphicsRestored();
    bool GraphicsLostNow() const { return graphicsLost_; }
    SDL_Window* Window() const { return window_; }
    const SdlRenderer* Renderer() const { return draw_.get(); }
    SdlRenderer* Renderer() { return draw_.get(); }

private:
    bool SaveScreenshot(const std::filesystem::path& file);
    // False with Error() set when either could not be made.
    bool MakeWindowAndRenderer();
    void DestroyWindowAndRenderer();
    void RemakeGraphics();

    Options options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> draw_;
    std::unique_ptr<SdlAudio> audio_;
    SdlDevices devices_;
    std::string error_;
    bool quit_ = false;
    bool vsyncActive_ = false;
    bool background_ = false;
    bool unfocused_ = false;
    bool hidden_ = false;
    bool controllersOpened_ = false;
    bool graphicsLost_ = false;
    bool remakeGraphics_ = false;
    std::function<void(bool)> backgroundListener_;
    std::filesystem::path screenshot_;
    int screenshotsWritten_ = 0;
    bool drawOnlyScreenshots_ = false;
    ScreenshotSink screenshotSink_;
};

}  // namespace wr

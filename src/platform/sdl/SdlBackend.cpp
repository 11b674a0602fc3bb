#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"

namespace wr {

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {
    // Off screen means off screen whatever the environment says; a window takes the default
    // driver again after an off-screen backend of the same process.
    // No window off screen ever has the focus, so controllers are heard without it there.
    if (options_.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // The software renderer writes the window's own pixels; without this SDL copies them
        // through an emulated GL context every frame, which took most of a screenshot's time.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // The mouse stands in for a finger only through our own pointer events, never twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL could not start its video: ") + SDL_GetError();
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        Log::Error(std::string("The font library could not start: ") + TTF_GetError());
    }
    if (!MakeWindowAndRenderer()) {
        return;
    }
    if (options_.audio) {
        audio_ = std::make_unique<SdlAudio>(options_.soundFolders);
    }
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    DestroyWindowAndRenderer();
    TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::MakeWindowAndRenderer() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (options_.offscreen) {
        flags = 0;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (window_ == nullptr) {
        error_ = std::string("The window could not be made: ") + SDL_GetError();
        return false;
    }
    Uint32 rendererFlags = options_.offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options_.vsync && !options_.offscreen) {
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer_ == nullptr && !options_.offscreen) {
        // No accelerated renderer (a virtual display, say): the software one still plays.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error_ = std::string("No renderer for the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        Log::Info(std::string("Renderer: ") + info.name + (vsyncActive_ ? ", vsync" : ""));
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    draw_ = std::make_unique<SdlRenderer>(renderer_, options_.spriteFolder, options_.fontFile);
    return true;
}

void SdlBackend::DestroyWindowAndRenderer() {
    // The textures go before the renderer that made them.
    draw_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlBackend::GraphicsLost() {
    if (!graphicsLost_) {
        Log::Warning("The graphics context was lost: nothing is drawn until it comes back");
    }
    graphicsLost_ = true;
}

void SdlBackend::GraphicsRestored() {
    graphicsLost_ = false;
    remakeGraphics_ = true;
}

void SdlBackend::RemakeGraphics() {
    remakeGraphics_ = false;
    const bool keepGroups = draw_ == nullptr || draw_->KeepsGroups();
    // In the browser nothing made in the old context can be used in the new one, and the
    // renderer cannot be made again on its own: letting go of its context also lets go of every
    // input handler on the canvas, which only a new window registers again.
    DestroyWindowAndRenderer();
    if (!MakeWindowAndRenderer()) {
        Log::Error("The graphics could not be made again: " + error_);
        return;
    }
    draw_->KeepGroups(keepGroups);
    // The old window's going and the new one's coming are no news of the player's: they would
    // take the focus from the game and pause it.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    Log::Info("The window and renderer were made again: art and texts are made again");
}

void SdlBackend::SyncScreen(Engine& engine) {
    if (renderer_ == nullptr) {
        return;
    }
    int pixelsWide = 0;
    int pixelsHigh = 0;
    SDL_GetRendererOutputSize(renderer_, &pixelsWide, &pixelsHigh);
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    devices_.SetWindowSize(pointsWide, pointsHigh, pixelsWide, pixelsHigh);
    Screen& screen = engine.GetScreen();
    screen.width = pixelsWide;
    screen.height = pixelsHigh;
    // A desktop window has no notch: the whole window is safe.
    screen.safeArea = screen.Bounds();
    if (options_.safeInsets && pointsWide > 0 && pointsHigh > 0) {
        const Insets insets = options_.safeInsets();
        const float sx = static_cast<float>(pixelsWide) / static_cast<float>(pointsWide);
        const float sy = static_cast<float>(pixelsHigh) / static_cast<float>(pointsHigh);
        const float left = std::clamp(insets.left * sx, 0.0f, screen.safeArea.width);
        const float right = std::clamp(insets.right * sx, 0.0f, screen.safeArea.width - left);
        const float bottom = std::clamp(insets.bottom * sy, 0.0f, screen.safeArea.height);
        const float top = std::clamp(insets.top * sy, 0.0f, screen.safeArea.height - bottom);
        screen.safeArea = {left, bottom, screen.safeArea.width - left - right,
                           screen.safeArea.height - bottom - top};
    }
}

void SdlBackend::Vibrate(float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    const auto milliseconds = static_cast<unsigned>(std::lround(std::min(seconds, 2.0f) * 1000.0f));
#ifdef __EMSCRIPTEN__
    // Where the browser has no vibration (or the page may not use it yet) this does nothing.
    // The script's first argument is named $0, which the compiler would take for a misspelt
    // identifier.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM(
        {
            if (navigator.vibrate)
                navigator.vibrate($0);
        },
        milliseconds);
#pragma clang diagnostic pop
#endif
    devices_.Rumble(milliseconds);
}

void SdlBackend::SetBackground(Engine& engine, bool background) {
    if (background_ == background) {
        return;
    }
    background_ = background;
    if (audio_) {
        audio_->SetPaused(background);
    }
    if (background) {
        engine.Input().ReleaseAll();
    }
    engine.ApplicationPause(background);
    if (backgroundListener_) {
        backgroundListener_(background);
    }
}

void SdlBackend::Poll(Engine& engine) {
    if (!controllersOpened_) {
        controllersOpened_ = true;
        devices_.OpenConnectedControllers(engine.Input());
    }
    if (remakeGraphics_) {
        RemakeGraphics();
    }
    SyncScreen(engine);
    // Events are stamped with SDL's millisecond clock: judging measures a press against it.
    engine.Input().SetPollTime(static_cast<double>(SDL_GetTicks()) / 1000.0);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (devices_.Handle(event, engine.Input())) {
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
                // Kept pictures are target textures: a frame drawn from them now would show
                // whatever the reset left in them.
                if (draw_) {
                    draw_->PicturesLost();
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                Log::Info("The renderer's device was reset: art and texts are made again");
                if (draw_) {
                    draw_->TexturesLost();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetBackground(engine, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetBackground(engine, false);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        unfocused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                        SetBackground(engine, unfocused_ || hidden_);
                        break;
                    // A window can be shown or restored without the focus, and an off-screen
                    // one is hidden and shown once as it is made: each state is kept apart.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        SetBackground(engine, true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        hidden_ = false;
                        SetBackground(engine, unfocused_);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        SyncScreen(engine);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void SdlBackend::PlayAudio(Engine& /*engine*/, const AudioCommandQueue& commands) {
    if (audio_) {
        audio_->Play(commands);
    }
}

void SdlBackend::Render(Engine& /*engine*/, const RenderList& list) {
    if (renderer_ == nullptr || graphicsLost_ || !DrawsRenderList()) {
        return;
    }
    draw_->Draw(list);
    if (!screenshot_.empty()) {
        if (SaveScreenshot(screenshot_)) {
            ++screenshotsWritten_;
        }
        screenshot_.clear();
    }
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    if (renderer_ == nullptr) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (screenshotSink_) {
        Pixels pixels{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
        if (w <= 0 || h <= 0 ||
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.argb.data(),
                                 w * 4) != 0) {
            Log::Error("Screenshot " + file.string() + " could not be read: " + SDL_GetError());
            return false;
        }
        screenshotSink_(file, std::move(pixels));
        return true;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         surface->pixels, surface->pitch) == 0 &&
                    IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) {
        Log::Error("Screenshot " + file.string() + " could not be written: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace wr

/*
 * Runs the game in a window, or takes the screenshots without showing one when a screenshot folder
 * is set. Both ways start from the same backend options, which the screenshot run then overrides.
 * The window run fills a setup, hands it to the host and lets the host call back with the frame
 * number, which is where the startup time is reported and a frame limit is applied. Either way the
 * result is the exit code, 0 or 1.
 */
#include "app/WindowRun.h"

#include <SDL.h>

#include <unistd.h>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameHost.h"
#include "app/NetworkModule.h"
#include "app/ScreenshotTour.h"
#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlHost.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/FolderResourceStore.h"
#include "scene/SceneBuilder.h"
#include "ui/UIManager.h"

namespace {

// The font in the assets wins over the system's; an empty path means neither is there.
std::filesystem::path FindFont(const std::filesystem::path& assets) {
    const std::filesystem::path candidates[] = {
        assets / "fonts" / "NanumGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    };
    // With an error code passed in, a path that cannot be examined counts as not a file instead of
    // throwing.
    std::error_code error;
    for (const auto& path : candidates) {
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    return {};
}

// Seconds since the kernel started this process (its start time has the kernel's tick, 10 ms
// here); negative when the system does not say.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1.0;
    }
    // The command name may hold spaces: fields are counted from after its closing parenthesis.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    // Skips the parenthesis and the space after it, so the first field read is the process state,
    // the third of the line.
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    // Counting starts at 3 to match the numbering of /proc/self/stat, where field 22 is the start
    // time in clock ticks.
    for (int n = 3; fields >> field; ++n) {
        if (n == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // The start time is counted from boot with suspended time included, so it has to be compared
    // with the boot-time clock; the plain monotonic clock leaves suspends out.
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1.0;
    }
    // At 100 ticks a second, a start of 12345 ticks is 123.45 s after boot; if the clock now reads
    // 123.80, the result is 0.35 s.
    const double started = static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
}

wr::SdlBackend::Options BackendOptions(const RunOptions& options) {
    wr::SdlBackend::Options window;
    window.fullscreen = options.fullscreen;
    window.spriteFolder = options.assetsDir / "sprites";
    window.fontFile = FindFont(options.assetsDir);
    window.soundFolders = {options.assetsDir / "sounds"};
    if (!options.generatedAssetsDir.empty()) {
        window.soundFolders.push_back(options.generatedAssetsDir / "sounds");
    }
    return window;
}

int RunScreenshots(const RunOptions& options) {
    wr::SdlBackend::Options window = BackendOptions(options);
    // These come after the shared options so that a fullscreen request cannot change the size of
    // the shots.
    window.offscreen = true;
    window.audio = false;
    window.fullscreen = false;
    window.width = options.screenWidth;
    window.height = options.screenHeight;
    wr::SdlBackend backend(window);
    if (!backend.Ok()) {
        std::fprintf(stderr, "whisker-rain: %s\n", backend.Error().c_str());
        return 1;
    }
    ScreenshotTour tour(backend, options.assetsDir, options.screenshotDir);
    const bool all = tour.Run();
    for (const ScreenshotTour::Shot& shot : tour.Shots()) {
        std::printf("%s %s\n", shot.written ? "wrote" : "FAILED", shot.file.string().c_str());
    }
    // One shot that fails makes the exit code 1, though the list above still names each shot.
    return all ? 0 : 1;
}

}  // namespace

int RunWindow(const RunOptions& options) {
    if (!options.screenshotDir.empty()) {
        return RunScreenshots(options);
    }
    // Declared before the host, which gets only a raw pointer to it, so that it is destroyed after
    // the host.
    const std::unique_ptr<wr::WebClient> web = NetworkModule::MakeClient();
    GameHost::Setup setup;
    setup.backend = BackendOptions(options);
    setup.prefsPath = options.prefsPath;
    setup.resourcesDir = options.assetsDir / "Resources";
    setup.web = web.get();
    setup.seed = options.seed;
    // An input named in the options is kept for the run; without one the device may change with
    // what the player uses.
    setup.followDevice = !options.input.has_value();
    setup.firstDevice = [&options] {
        if (options.input) {
            return *options.input == InputSource::Touch        ? wr::InputDevice::Touch
                   : *options.input == InputSource::Controller ? wr::InputDevice::Controller
                                                               : wr::InputDevice::Keyboard;
        }
        // Touch is asked about first, so a touch device with a controller attached starts on
        // touch.
        if (SDL_GetNumTouchDevices() > 0) {
            return wr::InputDevice::Touch;
        }
        return SDL_NumJoysticks() > 0 ? wr::InputDevice::Controller : wr::InputDevice::Keyboard;
    };
    wr::Log::Info("preference file: " + options.prefsPath.string());
    GameHost host(std::move(setup));
    if (!host.Ok()) {
        std::fprintf(stderr, "whisker-rain: %s\n", host.Error().c_str());
        return 1;
    }
    host.Run([&](int frame) {
        if (frame == 1) {
            const double seconds = SecondsSinceProcessStart();
            wr::Log::Info("first frame " + std::to_string(static_cast<int>(seconds * 1000.0)) +
                          " ms after start");
            if (options.printStartupTime) {
                std::printf("first frame %.0f ms after process start\n", seconds * 1000.0);
                // Output to a pipe is buffered, so without the flush a reader would not get the
                // line while the game is still running.
                std::fflush(stdout);
            }
        }
        // With a limit of 3 this gives true for frames 1 and 2 and false at 3; without a limit it
        // is true throughout.
        return !options.frames || frame < *options.frames;
    });
    return 0;
}

// The game's drawn frame in a real window (run it under Xvfb): the menu, or stage play reached
// through the start button, stepped at 60 frames a second of game time and timed in process CPU
// (the renderer's own threads included). It dumps the last frame's draw list for the plain SDL2
// program, which draws the same list for comparison.
//
// usage: wr_window_frames menu|play FRAMES LIST_OUT ASSETS_DIR [SHOT_PNG]
// SHOT_PNG takes the picture of one more frame after the timed ones, to look at what was timed.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "../peers/DrawList.h"
#include "app/WindowDriver.h"
#include "bot/CountingLogSink.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderList.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/storage/FolderResourceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "scene/SceneBuilder.h"

namespace {

using Mode = GameManager::InGameMode;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

DrawList ToDrawList(const wr::RenderList& list, int width, int height) {
    DrawList out;
    out.width = width;
    out.height = height;
    out.clipX = list.WorldView().x;
    out.clipY = list.WorldView().y;
    out.clipW = list.WorldView().width;
    out.clipH = list.WorldView().height;
    for (const wr::RenderItem& item : list.Items()) {
        // The plain program draws every item by itself, a group's too.
        if (item.kind == wr::RenderItem::Kind::Group) {
            continue;
        }
        if (item.color.a <= 0.0f || item.box.width <= 0.0f || item.box.height <= 0.0f) {
            continue;  // the game skips these too
        }
        DrawItem d;
        d.text = item.kind == wr::RenderItem::Kind::Text;
        // Cut to the world's view as the game cuts it: scenery reaches into the bands.
        d.world = item.space == wr::RenderItem::Space::World && !item.reachesBands;
        d.sprite = std::string(item.sprite);
        d.x = item.box.x;
        d.y = item.box.y;
        d.w = item.box.width;
        d.h = item.box.height;
        d.r = item.color.r;
        d.g = item.color.g;
        d.b = item.color.b;
        d.a = item.color.a;
        d.rotation = item.rotation;
        d.flipX = item.flipX ? 1 : 0;
        d.flipY = item.flipY ? 1 : 0;
        d.fontPixels = item.fontPixels;
        d.wrap = item.wrap ? 1 : 0;
        d.align = static_cast<int>(item.align);
        d.valign = static_cast<int>(item.verticalAlign);
        d.content = std::string(item.text);
        if (d.text && d.content.empty()) {
            continue;
        }
        out.items.push_back(std::move(d));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr,
                     "usage: wr_window_frames menu|play FRAMES LIST_OUT ASSETS_DIR [SHOT_PNG]\n");
        return 2;
    }
    const std::string what = argv[1];
    const int frames = std::max(1, std::atoi(argv[2]));
    const std::filesystem::path assets = argv[4];
    const CountingLogSink quiet;

    wr::SdlBackend::Options options;
    options.spriteFolder = assets / "sprites";
    options.fontFile = assets / "fonts" / "NanumGothic.ttf";
    if (!std::filesystem::is_regular_file(options.fontFile)) {
        options.fontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    }
    options.audio = false;
    wr::SdlBackend backend(options);
    if (!backend.Ok()) {
        std::fprintf(stderr, "wr_window_frames: %s\n", backend.Error().c_str());
        return 1;
    }
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    wr::FolderResourceStore resources(assets / "Resources");
    wr::Engine engine(backend, wr::Engine::Services{&prefs, &resources, nullptr, 7});
    backend.SyncScreen(engine);
    SceneBuilder::Build(engine, {});
    WindowDriver drive(engine, backend);
    const auto mode = [] { return GameManager::Instance()->inGameMode; };
    bool reached = drive.StepUntil([&] { return mode() == Mode::MENU; }) &&
                   drive.StepUntil([&] { return drive.Showing("MainMenu/StartButton"); });
    if (reached && what == "play") {
        reached = drive.ClickOn("MainMenu/StartButton") &&
                  drive.StepUntil([&] { return mode() == Mode::NORMAL_GAME; }, 30);
        // Enemies fill the field while the cat runs about.
        WindowDriver::PushKey(SDLK_d, true);
        drive.Step(40);
        WindowDriver::PushKey(SDLK_d, false);
    }
    drive.Step(30);
    if (!reached) {
        std::fprintf(stderr, "wr_window_frames: the %s screen was not reached\n", what.c_str());
        return 1;
    }
    const double start = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        // The cat keeps moving, left and right, so that it dodges a little.
        if (what == "play" && i % 40 == 0) {
            WindowDriver::PushKey(SDLK_a, (i / 40) % 2 == 0);
        }
        drive.Step();
    }
    const double spent = CpuSeconds() - start;
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(backend.Window()), &width, &height);
    if (!WriteDrawList(ToDrawList(engine.GetRenderList(), width, height), argv[3])) {
        std::fprintf(stderr, "wr_window_frames: cannot write %s\n", argv[3]);
        return 1;
    }
    std::printf("ms_per_frame %.4f\nmode %d\n", spent * 1000.0 / frames, static_cast<int>(mode()));
    if (argc == 6) {
        backend.RequestScreenshot(argv[5]);
        drive.Step();
    }
    engine.Quit();
    return 0;
}

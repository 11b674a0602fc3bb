// The plain SDL2 program the game's drawn frame is measured against: it draws a draw list dumped
// from the game (the same sprites rasterised at the same sizes, the same texts, the same clip)
// with the renderer the game would get, the way anyone would write it by hand, and prints the
// CPU time of a frame.
//
// usage: wr_plain_draw LIST SPRITE_FOLDER FONT_FILE FRAMES
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "DrawList.h"
#include "PlainScene.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: wr_plain_draw LIST SPRITE_FOLDER FONT_FILE FRAMES\n");
        return 2;
    }
    DrawList list;
    if (!ReadDrawList(argv[1], list) || list.width <= 0 || list.height <= 0) {
        std::fprintf(stderr, "wr_plain_draw: cannot read %s\n", argv[1]);
        return 1;
    }
    const int frames = std::atoi(argv[4]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "wr_plain_draw: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, list.width,
                         list.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (renderer == nullptr && window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        std::fprintf(stderr, "wr_plain_draw: %s\n", SDL_GetError());
        return 1;
    }
    std::size_t items = 0;
    double spent = 0.0;
    {
        PlainScene scene;
        scene.Load(renderer, list, argv[2], argv[3]);
        items = scene.Size();
        for (int i = 0; i < 30; ++i) {
            scene.Frame();
        }
        const double start = CpuSeconds();
        for (int i = 0; i < frames; ++i) {
            scene.Frame();
        }
        spent = CpuSeconds() - start;
    }
    std::printf("ms_per_frame %.4f\nitems %zu\n", spent * 1000.0 / std::max(1, frames), items);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}

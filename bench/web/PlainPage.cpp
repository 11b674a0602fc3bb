// The minimal browser page the game's page is measured against: the same SDL2, SDL_image,
// SDL_ttf and freetype builds, the same canvas and window flags, drawing a draw list taken from
// the game's page (the same sprites rasterised at the same sizes, the same texts) once per
// animation frame. It tells the page when its first frame is drawn, as the game does when it
// reaches the menu.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>

#include "../peers/DrawList.h"
#include "../peers/PlainScene.h"

namespace {

PlainScene* scene = nullptr;
bool reported = false;

void Frame() {
    scene->Frame();
    if (!reported) {
        reported = true;
        EM_ASM({
            if (Module.wrOnMenu)
                Module.wrOnMenu();
        });
    }
}

}  // namespace

int main() {
    DrawList list;
    if (!ReadDrawList("/list.txt", list)) {
        std::fprintf(stderr, "plain page: no draw list at /list.txt\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "plain page: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window =
        SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "plain page: %s\n", SDL_GetError());
        return 1;
    }
    scene = new PlainScene;  // lives as long as the page
    scene->Load(renderer, list, "/assets/sprites", "/assets/fonts/NanumGothic.ttf");
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::printf("plain page: %zu items on a %dx%d screen (the list's: %dx%d)\n", scene->Size(),
                width, height, list.width, list.height);
    emscripten_set_main_loop(&Frame, 0, false);
    return 0;
}

// The minimal browser page the game's page is measured against: the same SDL2, SDL_image,
// SDL_ttf and freetype builds, the same canvas and window flags, drawing a draw list taken from
// the game's page (the same sprites rasterised at the same sizes, the same texts) once per
// animation frame. It tells the page when its first frame is drawn, as the game does when it
// reaches the menu.
//
// Built for threads (bench/web/build.sh --worker), the program runs on a thread of its own that
// owns the canvas, and its files are read on that thread too (bench/web/files-on-thread.js): the
// art and the font are fetched there into the thread's own file system before anything opens
// them, since every read of the page's file system would otherwise wait on the main thread.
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

#ifdef __EMSCRIPTEN_PTHREADS__
// The data package and the draw list, fetched on this thread (a worker may wait on the network;
// the main thread takes no part) and written into this thread's file system.
bool FetchFilesHere() {
    return EM_ASM_INT({
               try {
                   const get = function(url, type) {
                       const request = new XMLHttpRequest();
                       request.open("GET", url, false);
                       request.responseType = type;
                       request.send();
                       if (request.status != 200)
                           throw new Error(url + ": " + request.status);
                       return request.response;
                   };
                   const files = JSON.parse(get("plain.data.metadata", "text")).files;
                   const data = new Uint8Array(get("plain.data", "arraybuffer"));
                   for (const f of files) {
                       FS.mkdirTree(f.filename.substring(0, f.filename.lastIndexOf("/")));
                       FS.writeFile(f.filename, data.subarray(f.start, f.end));
                   }
                   FS.writeFile("/list.txt", get("list.txt", "text"));
                   return 1;
               } catch (e) {
                   err("plain page: " + e);
                   return 0;
               }
           }) != 0;
}
#endif

void Frame() {
    scene->Frame();
    if (!reported) {
        reported = true;
        // The page's own script lives on its main thread, where this frame may not run.
        MAIN_THREAD_ASYNC_EM_ASM({
            if (Module.wrOnMenu)
                Module.wrOnMenu();
        });
    }
}

}  // namespace

int main() {
#ifdef __EMSCRIPTEN_PTHREADS__
    if (!FetchFilesHere()) {
        return 1;
    }
#endif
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

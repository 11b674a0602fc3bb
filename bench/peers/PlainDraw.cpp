// The plain SDL2 program the game's drawn frame is measured against: it draws a draw list dumped
// from the game (the same sprites rasterised at the same sizes, the same texts, the same clip)
// with the renderer the game would get, the way anyone would write it by hand, and prints the
// CPU time of a frame.
//
// usage: wr_plain_draw LIST SPRITE_FOLDER FONT_FILE FRAMES
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "DrawList.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f + 0.5f);
}

SDL_Texture* Rasterise(SDL_Renderer* renderer, const std::string& folder, const DrawItem& item) {
    const int w = static_cast<int>(std::lround(item.w));
    const int h = static_cast<int>(std::lround(item.h));
    SDL_Surface* surface = nullptr;
    const std::string svg = folder + "/" + item.sprite + ".svg";
    if (SDL_RWops* rw = SDL_RWFromFile(svg.c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load((folder + "/" + item.sprite + ".png").c_str());
    }
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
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
    const std::string folder = argv[2];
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
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    struct Drawn {
        const DrawItem* item;
        SDL_Texture* texture;
        SDL_FRect at;
    };
    std::vector<Drawn> drawn;
    std::map<int, TTF_Font*> fonts;
    for (const DrawItem& item : list.items) {
        SDL_Texture* texture = nullptr;
        SDL_FRect at{item.x, item.y, item.w, item.h};
        if (!item.text) {
            texture = Rasterise(renderer, folder, item);
        } else if (!item.content.empty()) {
            const int pixels =
                std::min(512, std::max(4, static_cast<int>(std::lround(item.fontPixels))));
            TTF_Font*& font = fonts[pixels];
            if (font == nullptr) {
                font = TTF_OpenFont(argv[3], pixels);
            }
            if (font == nullptr) {
                continue;
            }
            const SDL_Color white{255, 255, 255, 255};
            SDL_Surface* surface = nullptr;
            if (item.wrap != 0) {
                TTF_SetFontWrappedAlign(font, item.align);
                surface = TTF_RenderUTF8_Blended_Wrapped(
                    font, item.content.c_str(), white,
                    static_cast<Uint32>(std::max(1L, std::lround(item.w))));
            } else {
                surface = TTF_RenderUTF8_Blended(font, item.content.c_str(), white);
            }
            if (surface == nullptr) {
                continue;
            }
            texture = SDL_CreateTextureFromSurface(renderer, surface);
            const float w = static_cast<float>(surface->w);
            const float h = static_cast<float>(surface->h);
            SDL_FreeSurface(surface);
            float x = item.align == 1   ? item.x + (item.w - w) * 0.5f
                      : item.align == 2 ? item.x + item.w - w
                                        : item.x;
            float y = item.valign == 0   ? item.y
                      : item.valign == 2 ? item.y + item.h - h
                                         : item.y + (item.h - h) * 0.5f;
            at = {std::round(x), std::round(y), w, h};
        }
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(texture, Channel(item.r), Channel(item.g), Channel(item.b));
            SDL_SetTextureAlphaMod(texture, Channel(item.a));
        }
        drawn.push_back({&item, texture, at});
    }

    const SDL_Rect clip{
        static_cast<int>(std::lround(list.clipX)), static_cast<int>(std::lround(list.clipY)),
        static_cast<int>(std::lround(list.clipW)), static_cast<int>(std::lround(list.clipH))};
    auto frame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderClear(renderer);
        bool clipped = false;
        for (const Drawn& d : drawn) {
            const bool world = d.item->world && clip.w > 0;
            if (world != clipped) {
                SDL_RenderSetClipRect(renderer, world ? &clip : nullptr);
                clipped = world;
            }
            if (d.texture == nullptr) {
                if (!d.item->text) {
                    SDL_SetRenderDrawColor(renderer, Channel(d.item->r), Channel(d.item->g),
                                           Channel(d.item->b), Channel(d.item->a));
                    SDL_RenderFillRectF(renderer, &d.at);
                }
                continue;
            }
            int flip = (d.item->flipX != 0 ? SDL_FLIP_HORIZONTAL : 0) |
                       (d.item->flipY != 0 ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer, d.texture, nullptr, &d.at, -d.item->rotation, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderPresent(renderer);
    };
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const double start = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    const double spent = CpuSeconds() - start;
    std::printf("ms_per_frame %.4f\nitems %zu\n", spent * 1000.0 / std::max(1, frames),
                drawn.size());
    for (auto& [pixels, font] : fonts) {
        TTF_CloseFont(font);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}

/*
 * Turns a draw list into textures once and replays them every frame. Load copies the list, makes a
 * texture per item through Rasterise or RenderText and fills drawn_, which Frame then walks in
 * list order. Load therefore has to run before the first Frame. The scene owns its textures and
 * fonts but only borrows the renderer.
 */
#pragma once

// A draw list made ready and drawn with plain SDL2, the way anyone would write it by hand: each
// sprite rasterised once at its drawn size, each text rendered once with the font, then every
// frame a clear, one copy per item (the world's items clipped to its view) and a present. The
// desktop peer and the browser peer both draw with it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DrawList.h"

class PlainScene {
public:
    PlainScene() = default;
    // A copy would destroy the same textures and fonts a second time, and its entries would point
    // into the other scene's list.
    PlainScene(const PlainScene&) = delete;
    PlainScene& operator=(const PlainScene&) = delete;
    // Has to run while the renderer and SDL_ttf are still up, so the scene must go out of scope
    // before either is shut down.
    ~PlainScene() {
        for (Drawn& d : drawn_) {
            if (d.texture != nullptr) {
                SDL_DestroyTexture(d.texture);
            }
        }
        for (auto& [pixels, font] : fonts_) {
            TTF_CloseFont(font);
        }
    }

    // Call it once per scene: drawn_ is only appended to, and its entries point into list_.
    void Load(SDL_Renderer* renderer, const DrawList& list, const std::string& spriteFolder,
              const char* fontFile) {
        renderer_ = renderer;
        list_ = list;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const DrawItem& item : list_.items) {
            SDL_Texture* texture = nullptr;
            SDL_FRect at{item.x, item.y, item.w, item.h};
            if (!item.text) {
                texture = Rasterise(spriteFolder, item);
            } else if (!item.content.empty()) {
                // Replaces `at`, so far the item's whole box, with the text's own place and size.
                // Text that fails to render is dropped, while empty text stays in drawn_ and
                // counts in Size().
                texture = RenderText(fontFile, item, at);
                if (texture == nullptr) {
                    continue;
                }
            }
            if (texture != nullptr) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(texture, Channel(item.r), Channel(item.g), Channel(item.b));
                SDL_SetTextureAlphaMod(texture, Channel(item.a));
            }
            drawn_.push_back({&item, texture, at});
        }
        clip_ = {
            static_cast<int>(std::lround(list_.clipX)), static_cast<int>(std::lround(list_.clipY)),
            static_cast<int>(std::lround(list_.clipW)), static_cast<int>(std::lround(list_.clipH))};
    }

    // One frame: the events taken, the list drawn and presented.
    void Frame() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // The last frame may have ended clipped; this makes the renderer agree with `clipped`
        // starting out false.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderClear(renderer_);
        bool clipped = false;
        for (const Drawn& d : drawn_) {
            const bool world = d.item->world && clip_.w > 0;
            // The clip is touched only when it changes: world, world, screen, world takes three
            // calls, not four.
            if (world != clipped) {
                SDL_RenderSetClipRect(renderer_, world ? &clip_ : nullptr);
                clipped = world;
            }
            if (d.texture == nullptr) {
                // A sprite without a texture shows as a rectangle in its colour; empty text shows
                // nothing.
                if (!d.item->text) {
                    SDL_SetRenderDrawColor(renderer_, Channel(d.item->r), Channel(d.item->g),
                                           Channel(d.item->b), Channel(d.item->a));
                    SDL_RenderFillRectF(renderer_, &d.at);
                }
                continue;
            }
            const int flip = (d.item->flipX != 0 ? SDL_FLIP_HORIZONTAL : 0) |
                             (d.item->flipY != 0 ? SDL_FLIP_VERTICAL : 0);
            // SDL turns clockwise for positive angles, so the sign is flipped: a rotation of 90 is
            // drawn as a quarter turn counterclockwise, about the middle of `at`.
            SDL_RenderCopyExF(renderer_, d.texture, nullptr, &d.at, -d.item->rotation, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        SDL_RenderPresent(renderer_);
    }

    std::size_t Size() const { return drawn_.size(); }

private:
    struct Drawn {
        const DrawItem* item;
        SDL_Texture* texture;
        SDL_FRect at;
    };

    // Clamps to 0..1 and rounds to nearest: 0.5 gives 128, 1.2 gives 255.
    static Uint8 Channel(float v) {
        return static_cast<Uint8>(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f + 0.5f);
    }

    // The SVG is preferred and rasterised at the drawn size; a PNG loads at its own size and is
    // stretched when drawn. The PNG is tried only if the SVG can't be opened, not if it fails to
    // parse.
    SDL_Texture* Rasterise(const std::string& folder, const DrawItem& item) {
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
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        return texture;
    }

    // The text's texture, and where it lands inside the item's box.
    SDL_Texture* RenderText(const char* fontFile, const DrawItem& item, SDL_FRect& at) {
        const int pixels =
            std::min(512, std::max(4, static_cast<int>(std::lround(item.fontPixels))));
        // A reference into the map, so the font opened below is stored and shared by later texts
        // of the same pixel size.
        TTF_Font*& font = fonts_[pixels];
        if (font == nullptr) {
            font = TTF_OpenFont(fontFile, pixels);
        }
        if (font == nullptr) {
            return nullptr;
        }
        // White, so that the colour modulation set in Load yields exactly the item's colour.
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (item.wrap != 0) {
            // The alignment is kept in the shared font, so it is set again before each wrapped
            // text.
            TTF_SetFontWrappedAlign(font, item.align);
            surface = TTF_RenderUTF8_Blended_Wrapped(
                font, item.content.c_str(), white,
                static_cast<Uint32>(std::max(1L, std::lround(item.w))));
        } else {
            surface = TTF_RenderUTF8_Blended(font, item.content.c_str(), white);
        }
        if (surface == nullptr) {
            return nullptr;
        }
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        const float w = static_cast<float>(surface->w);
        const float h = static_cast<float>(surface->h);
        SDL_FreeSurface(surface);
        // With a box at 10, 100 wide, and text 40 wide, x is 10 for left, 40 for centre and 70 for
        // right. Centred text wider than its box sticks out equally on both sides.
        const float x = item.align == 1   ? item.x + (item.w - w) * 0.5f
                        : item.align == 2 ? item.x + item.w - w
                                          : item.x;
        const float y = item.valign == 0   ? item.y
                        : item.valign == 2 ? item.y + item.h - h
                                           : item.y + (item.h - h) * 0.5f;
        // Whole pixels and the texture's own size, so the glyphs are copied without resampling.
        at = {std::round(x), std::round(y), w, h};
        return texture;
    }

    SDL_Renderer* renderer_ = nullptr;
    DrawList list_;
    std::vector<Drawn> drawn_;
    std::map<int, TTF_Font*> fonts_;
    SDL_Rect clip_{};
};

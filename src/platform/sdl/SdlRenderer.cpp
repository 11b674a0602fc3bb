#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/RenderList.h"

namespace wr {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Tint(SDL_Texture* texture, const Color& color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

int Whole(float v) {
    return static_cast<int>(std::lround(v));
}

// Filtering costs a software rasteriser most of a sprite's price and changes nothing where every
// texel lands on one pixel: linear only where the texture is scaled or turned.
void Filter(SDL_Texture* texture, bool exact) {
    const SDL_ScaleMode wanted = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != wanted) {
        SDL_SetTextureScaleMode(texture, wanted);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder,
                         std::filesystem::path fontFile)
    : renderer_(renderer),
      textures_(renderer, std::move(spriteFolder)),
      texts_(renderer, std::move(fontFile)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Draw(const RenderList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // World items stay inside the camera's picture, but for the scenery, which fills the bands
    // a screen of another shape leaves; the interface draws over the whole screen.
    const Rect& view = list.WorldView();
    const SDL_Rect worldClip{Whole(view.x), Whole(view.y), Whole(view.width), Whole(view.height)};
    bool clipped = false;
    for (const RenderItem& item : list.Items()) {
        const bool world =
            item.space == RenderItem::Space::World && !item.reachesBands && worldClip.w > 0;
        if (world != clipped) {
            SDL_RenderSetClipRect(renderer_, world ? &worldClip : nullptr);
            clipped = world;
        }
        if (item.color.a <= 0.0f || item.box.width <= 0.0f || item.box.height <= 0.0f) {
            continue;
        }
        const SDL_FRect box{item.box.x, item.box.y, item.box.width, item.box.height};
        if (item.kind == RenderItem::Kind::Sprite) {
            SDL_Texture* texture =
                textures_.Get(item.sprite, Whole(item.box.width), Whole(item.box.height));
            if (texture == nullptr) {
                // No art (or none wanted): the item's box in its colour keeps the screen usable.
                SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g),
                                       Channel(item.color.b), Channel(item.color.a));
                SDL_RenderFillRectF(renderer_, &box);
                continue;
            }
            Tint(texture, item.color);
            int flip = SDL_FLIP_NONE;
            if (item.flipX) {
                flip |= SDL_FLIP_HORIZONTAL;
            }
            if (item.flipY) {
                flip |= SDL_FLIP_VERTICAL;
            }
            int textureWidth = 0;
            int textureHeight = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
            const bool exact = item.rotation == 0.0f && textureWidth == Whole(box.w) &&
                               textureHeight == Whole(box.h);
            Filter(texture, exact);
            if (exact) {
                // Rasterised at its drawn size: one texel on one whole pixel.
                const SDL_Rect at{Whole(box.x), Whole(box.y), textureWidth, textureHeight};
                SDL_RenderCopyEx(renderer_, texture, nullptr, &at, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip));
                continue;
            }
            // SDL turns clockwise on screen; the item's angle is counter-clockwise.
            SDL_RenderCopyExF(renderer_, texture, nullptr, &box,
                              -static_cast<double>(item.rotation), nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            continue;
        }
        const int align = item.align == RenderItem::Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                          : item.align == RenderItem::Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                    : TTF_WRAPPED_ALIGN_RIGHT;
        const SdlTextCache::Entry& text =
            texts_.Get(item.sequence, item.text, Whole(item.fontPixels),
                       item.wrap ? std::max(1, Whole(item.box.width)) : 0, align);
        if (text.texture == nullptr) {
            continue;
        }
        Tint(text.texture, item.color);
        Filter(text.texture, true);
        const float w = static_cast<float>(text.width);
        const float h = static_cast<float>(text.height);
        float x = box.x;
        if (item.align == RenderItem::Align::Center) {
            x = box.x + (box.w - w) * 0.5f;
        } else if (item.align == RenderItem::Align::Right) {
            x = box.x + box.w - w;
        }
        float y = box.y + (box.h - h) * 0.5f;
        if (item.verticalAlign == RenderItem::Align::Left) {
            y = box.y;
        } else if (item.verticalAlign == RenderItem::Align::Right) {
            y = box.y + box.h - h;
        }
        const SDL_FRect at{std::round(x), std::round(y), w, h};
        SDL_RenderCopyF(renderer_, text.texture, nullptr, &at);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace wr

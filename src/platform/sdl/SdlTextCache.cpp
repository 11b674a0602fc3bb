#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace wr {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    std::error_code error;
    if (fontFile_.empty() || !std::filesystem::is_regular_file(fontFile_, error)) {
        Log::Error("No font at " + fontFile_.string() + ": texts will not be drawn");
        fontFile_.clear();
    }
}

SdlTextCache::~SdlTextCache() {
    Clear();
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
}

void SdlTextCache::Clear() {
    for (auto& [label, cached] : labels_) {
        if (cached.entry.texture != nullptr) {
            SDL_DestroyTexture(cached.entry.texture);
        }
    }
    labels_.clear();
}

TTF_Font* SdlTextCache::Font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixels);
    if (font == nullptr) {
        Log::Error(std::string("The font could not be opened: ") + TTF_GetError());
    }
    fonts_.emplace(pixels, font);
    return font;
}

const SdlTextCache::Entry& SdlTextCache::Get(std::uint64_t label, std::string_view text, int pixels,
                                             int wrapWidth, int align) {
    if (text.empty() || fontFile_.empty() || pixels <= 0) {
        return none_;
    }
    pixels = std::clamp(pixels, 4, 512);
    Cached& cached = labels_[label];
    if (cached.entry.texture != nullptr && cached.text == text && cached.pixels == pixels &&
        cached.wrapWidth == wrapWidth && cached.align == align) {
        return cached.entry;
    }
    if (cached.entry.texture != nullptr) {
        SDL_DestroyTexture(cached.entry.texture);
        cached.entry = {};
    }
    cached.text.assign(text);
    cached.pixels = pixels;
    cached.wrapWidth = wrapWidth;
    cached.align = align;
    TTF_Font* font = Font(pixels);
    if (font == nullptr) {
        return none_;
    }
    ++renders_;
    // Colour and alpha are applied to the texture when drawn, so a fade needs no new texture
    // of its own; the glyphs are rendered white.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (wrapWidth > 0) {
        TTF_SetFontWrappedAlign(font, align);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, cached.text.c_str(), white,
                                                 static_cast<Uint32>(wrapWidth));
    } else {
        surface = TTF_RenderUTF8_Blended(font, cached.text.c_str(), white);
    }
    if (surface == nullptr) {
        Log::Error(std::string("A text could not be rendered: ") + TTF_GetError());
        return none_;
    }
    cached.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    cached.entry.width = surface->w;
    cached.entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (cached.entry.texture != nullptr) {
        SDL_SetTextureBlendMode(cached.entry.texture, SDL_BLENDMODE_BLEND);
    }
    return cached.entry;
}

}  // namespace wr

/*
 * Finds a sprite's art by name and turns it into a texture, keeping both the art's source and the
 * finished textures. Get asks Find for the source, which is looked up on disk once per name, then
 * searches textures_ under a key that includes the drawn size for SVGs. On a miss it makes room if
 * the cache is full, loads the picture, has SolidRows measure its opaque rows and stores the
 * result. A returned texture belongs to the cache and lasts until a later Get evicts it or Clear
 * runs.
 */
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace wr {

namespace {

// The longest run of rows in which no pixel lets anything beneath show through.
SdlTextureCache::Solid SolidRows(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask == 0) {
        // Without an alpha channel, a palette or a colour key could still make pixels transparent,
        // so the whole height counts as solid when there is neither.
        if (format->palette == nullptr && SDL_HasColorKey(surface) == SDL_FALSE) {
            return {0, surface->h};
        }
        return {};
    }
    // The loop below reads pixels as 32-bit values straight from memory, which a surface that
    // needs locking does not allow.
    if (format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) {
        return {};  // not worth a conversion: such art is drawn blended, as any
    }
    SdlTextureCache::Solid best;
    int start = 0;
    for (int y = 0; y < surface->h; ++y) {
        // pitch is in bytes and may exceed the width times four, so the row is found by bytes
        // before the cast.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        bool solid = true;
        for (int x = 0; x < surface->w && solid; ++x) {
            solid = (row[x] & format->Amask) == format->Amask;
        }
        // bottom is one past the last row. If rows 1 to 3 and row 5 of six are solid, best grows
        // to {1, 4}; row 5 gives a run of 1, which does not replace it. Of equal runs the first
        // stays.
        if (!solid) {
            start = y + 1;
        } else if (y + 1 - start > best.bottom - best.top) {
            best = {start, y + 1};
        }
    }
    return best;
}

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer, std::filesystem::path spriteFolder)
    : renderer_(renderer), folder_(std::move(spriteFolder)) {}

// Must run before the renderer is destroyed, since that frees its textures too.
SdlTextureCache::~SdlTextureCache() {
    Clear();
}

void SdlTextureCache::Clear() {
    for (auto& [key, kept] : textures_) {
        if (kept.texture != nullptr) {
            SDL_DestroyTexture(kept.texture);
        }
    }
    // sources_ is kept, so SVGs are drawn again from the text in memory, PNGs are read from disk
    // again, and names without art stay missing.
    textures_.clear();
}

void SdlTextureCache::DropLeastRecentlyUsed() {
    auto oldest = textures_.begin();
    // lastUse comes from the uses_ counter, so the smallest value is the longest unused. The scan
    // covers the whole cache, but Get runs it just for a new texture when the cache is full.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.lastUse < oldest->second.lastUse) {
            oldest = it;
        }
    }
    if (oldest != textures_.end()) {
        if (oldest->second.texture != nullptr) {
            SDL_DestroyTexture(oldest->second.texture);
        }
        textures_.erase(oldest);
    }
}

const SdlTextureCache::Source& SdlTextureCache::Find(const std::string& sprite) {
    // Missing art is remembered as well, so its warning comes once per name and a file added later
    // is not noticed.
    auto it = sources_.find(sprite);
    if (it != sources_.end()) {
        return it->second;
    }
    Source source;
    const std::filesystem::path svg = folder_ / (sprite + ".svg");
    const std::filesystem::path png = folder_ / (sprite + ".png");
    std::error_code error;
    // An SVG wins over a PNG of the same name, even when it turns out to be too large or empty:
    // the PNG is not tried then.
    if (std::filesystem::is_regular_file(svg, error)) {
        const std::uintmax_t bytes = std::filesystem::file_size(svg, error);
        if (!error && bytes > kMaxSvgBytes) {
            Log::Warning("Sprite " + sprite + ": " + svg.string() + " has " +
                         std::to_string(bytes) + " bytes, over the " +
                         std::to_string(kMaxSvgBytes) +
                         " an SVG may have; drawing its box instead");
            return sources_.emplace(sprite, Source{{}, {}, true}).first->second;
        }
        std::ifstream in(svg, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        source.text = text.str();
        source.missing = source.text.empty();
    } else if (std::filesystem::is_regular_file(png, error)) {
        source.bitmap = png;
    } else {
        source.missing = true;
    }
    if (source.missing) {
        Log::Warning("Sprite " + sprite + " has no art in " + folder_.string() +
                     "; drawing its box instead");
    }
    return sources_.emplace(sprite, std::move(source)).first->second;
}

SDL_Texture* SdlTextureCache::Get(std::string_view sprite, int width, int height, Solid* solid) {
    // Cleared first so that the early returns below also leave the caller a defined, empty answer.
    if (solid != nullptr) {
        *solid = {};
    }
    if (sprite.empty() || width <= 0 || height <= 0) {
        return nullptr;
    }
    // The key's first part is the sprite's name: the source lookup reuses its buffer, so a
    // long name costs no allocation per frame.
    key_.assign(sprite);
    const Source& source = Find(key_);
    if (source.missing) {
        return nullptr;
    }
    // Bitmaps have one size; SVGs one texture per drawn size.
    if (!source.text.empty()) {
        // "panel" drawn at 64 by 32 becomes "panel@64x32". A bitmap keeps the bare name and
        // ignores the asked size.
        key_ += '@';
        key_ += std::to_string(width);
        key_ += 'x';
        key_ += std::to_string(height);
    }
    ++uses_;
    auto it = textures_.find(key_);
    if (it != textures_.end()) {
        it->second.lastUse = uses_;
        if (solid != nullptr) {
            *solid = it->second.solid;
        }
        return it->second.texture;
    }
    if (textures_.size() >= kMaxTextures) {
        DropLeastRecentlyUsed();
    }
    SDL_Surface* surface = nullptr;
    if (!source.text.empty()) {
        // The stream reads source.text in place, so the text must stay unchanged until the stream
        // is closed. The SVG loader leaves that closing to its caller.
        SDL_RWops* rw =
            SDL_RWFromConstMem(source.text.data(), static_cast<int>(source.text.size()));
        surface = IMG_LoadSizedSVG_RW(rw, width, height);
        SDL_RWclose(rw);
    } else {
        surface = IMG_Load(source.bitmap.string().c_str());
    }
    ++rasterisations_;
    SDL_Texture* texture = nullptr;
    Solid rows;
    if (surface == nullptr) {
        Log::Error("Sprite " + std::string(sprite) + " could not be read: " + IMG_GetError());
    } else {
        // Needs the surface's pixels, so it comes before the surface is freed.
        rows = SolidRows(surface);
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture != nullptr) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (texture == nullptr) {
        rows = {};
    }
    // A failed load is stored too, as a null texture: the art is not read and the error not logged
    // on each draw, but it is also not retried until the entry is evicted or cleared.
    textures_.emplace(key_, Texture{texture, uses_, rows});
    if (solid != nullptr) {
        *solid = rows;
    }
    return texture;
}

}  // namespace wr

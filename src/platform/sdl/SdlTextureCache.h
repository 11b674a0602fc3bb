#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace wr {

// Sprite art as textures. SVG files are rasterised once per drawn size (rounded to whole pixels),
// so the art stays sharp at any resolution, and the sizes are kept across resizes: a window
// dragged back and forth rasterises nothing twice. The least recently drawn textures go when
// more than kMaxTextures are kept. A PNG is loaded once. A sprite without a file, or with an SVG
// over kMaxSvgBytes (whose rasterising would stall the window for a minute), is remembered as
// missing, logged once and drawn as its box. As art is rasterised, the longest run of its rows
// with no texel short of full alpha is noted: drawn at full strength, those need no blending.
class SdlTextureCache {
public:
    SdlTextureCache(SDL_Renderer* renderer, std::filesystem::path spriteFolder);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    static constexpr std::size_t kMaxTextures = 256;
    static constexpr std::uintmax_t kMaxSvgBytes = 1024 * 1024;

    // Rows [top, bottom) of a texture in which every texel is opaque; empty when none is.
    struct Solid {
        int top = 0;
        int bottom = 0;
    };
    // Null when the sprite has no art. `solid`, when given, gets the texture's solid rows.
    SDL_Texture* Get(std::string_view sprite, int width, int height, Solid* solid = nullptr);
    // Drops every texture.
    void Clear();
    std::size_t Size() const { return textures_.size(); }
    std::uint64_t Rasterisations() const { return rasterisations_; }

private:
    struct Source {
        std::string text;  // SVG markup, or empty for a bitmap file
        std::filesystem::path bitmap;
        bool missing = false;
    };
    struct Texture {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
        Solid solid;
    };
    const Source& Find(const std::string& sprite);
    void DropLeastRecentlyUsed();

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, Texture> textures_;
    std::uint64_t uses_ = 0;
    std::string key_;
    std::uint64_t rasterisations_ = 0;
};

}  // namespace wr

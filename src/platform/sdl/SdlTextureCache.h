#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace wr {

// Sprite art as textures. SVG files are rasterised once per drawn size (rounded to whole pixels)
// and kept until the window changes size, so the art stays sharp at any resolution; a PNG is
// loaded once. A sprite without a file is remembered as missing and logged once.
class SdlTextureCache {
public:
    SdlTextureCache(SDL_Renderer* renderer, std::filesystem::path spriteFolder);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // Null when the sprite has no art.
    SDL_Texture* Get(std::string_view sprite, int width, int height);
    // Drops every rasterised size (after a resize the old sizes are not drawn again).
    void Clear();
    std::size_t Size() const { return textures_.size(); }
    std::uint64_t Rasterisations() const { return rasterisations_; }

private:
    struct Source {
        std::string text;  // SVG markup, or empty for a bitmap file
        std::filesystem::path bitmap;
        bool missing = false;
    };
    const Source& Find(const std::string& sprite);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    std::unordered_map<std::string, Source> sources_;
    std::unordered_map<std::string, SDL_Texture*> textures_;
    std::string key_;
    std::uint64_t rasterisations_ = 0;
};

}  // namespace wr

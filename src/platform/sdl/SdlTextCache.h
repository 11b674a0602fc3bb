#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace wr {

// Text labels as textures, one per label (keyed by the label's creation number). Glyphs are
// rendered white and tinted when drawn, so a label's texture is made again only when its text,
// pixel size, wrap width or alignment changes: a steady screen, or a fading one, renders no glyphs.
class SdlTextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool HasFont() const { return !fontFile_.empty(); }
    // Null texture for empty text or when the font is missing.
    const Entry& Get(std::uint64_t label, std::string_view text, int pixels, int wrapWidth,
                     int align);
    std::uint64_t Renders() const { return renders_; }
    void Clear();

private:
    struct Cached {
        std::string text;
        int pixels = 0;
        int wrapWidth = 0;
        int align = 0;
        Entry entry;
    };
    TTF_Font* Font(int pixels);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<std::uint64_t, Cached> labels_;
    Entry none_;
    std::uint64_t renders_ = 0;
};

}  // namespace wr

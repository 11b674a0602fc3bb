#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace wr {

// Text labels as textures, one per label (keyed by the label's creation number). Glyphs are
// rendered white and tinted when drawn, so a label's texture is made again only when its text,
// pixel size, wrap width or alignment changes: a steady screen, or a fading one, renders no glyphs.
//
// The font file is opened once and set to each label's size, so resizes open no handles. A
// text is cut at kMaxTextBytes and wrapped here, word by word, in time linear in its length
// (the library's own wrapping is quadratic, and a caption of a few hundred kilobytes froze the
// window for minutes). A font that fails to open (a file being replaced, no handle left) is
// tried again after kRetryRequests more texts asked for it, about two seconds of one label.
class SdlTextCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Longer texts are cut (at a character boundary) and logged once per label.
    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr int kRetryRequests = 120;

    SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    bool HasFont() const { return !fontFile_.empty(); }
    // Null texture for empty text or when the font is missing.
    const Entry& Get(std::uint64_t label, std::string_view text, int pixels, int wrapWidth,
                     int align);
    std::uint64_t Renders() const { return renders_; }
    // Font files opened so far (the first open and each retry after a failure).
    std::uint64_t FontOpens() const { return fontOpens_; }
    // The lines of the last wrapped text, as byte ranges of the text (for tests).
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    const std::vector<Line>& LastLines() const { return lines_; }
    void Clear();

private:
    struct Cached {
        std::string text;
        int pixels = 0;
        int wrapWidth = 0;
        int align = 0;
        bool cutLogged = false;
        Entry entry;
    };
    TTF_Font* Font(int pixels);
    SDL_Surface* RenderWrapped(TTF_Font* font, const std::string& text, int wrapWidth, int align);
    void WrapParagraph(TTF_Font* font, const std::string& text, std::size_t begin, std::size_t end,
                       int wrapWidth);

    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    bool fontFailed_ = false;
    int requestsUntilRetry_ = 0;
    std::uint64_t fontOpens_ = 0;
    std::unordered_map<std::uint64_t, Cached> labels_;
    std::vector<Line> lines_;
    std::string scratch_;
    Entry none_;
    std::uint64_t renders_ = 0;
};

}  // namespace wr

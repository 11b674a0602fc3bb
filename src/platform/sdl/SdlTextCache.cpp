/*
 * Turns label texts into textures and hands a label's texture back until something about the label
 * changes. Get is the way in: it cuts the text, compares it with what the label last held and, on
 * a difference, asks Font for the one shared font at the right size and renders. Texts with a wrap
 * width go through RenderWrapped, where WrapParagraph fills lines_ with byte ranges whose rendered
 * pictures are then joined on one surface. The font's current size, scratch_ and lines_ are shared
 * between calls, so calls must not overlap.
 */
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace wr {

namespace {

// UTF-8 gives each byte after a character's first the top bits 10, which the mask 0xC0 singles
// out.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest prefix of at most `bytes` bytes that ends on a character boundary.
std::size_t CutAtCharacter(std::string_view text, std::size_t bytes) {
    if (bytes >= text.size()) {
        return text.size();
    }
    // text[bytes] is the first byte left out, so a continuation byte there means the cut would
    // split a character. For "aé" (61 C3 A9) and a limit of 2, the byte at 2 is A9, so the cut
    // moves back to 1 and keeps just the "a".
    while (bytes > 0 && IsContinuationByte(text[bytes])) {
        --bytes;
    }
    return bytes;
}

// The byte length of the first `characters` characters of a UTF-8 text.
std::size_t BytesOfCharacters(std::string_view text, int characters) {
    std::size_t at = 0;
    // A text with fewer characters ends the count early. Two characters of "aéb" take 1 + 2 = 3
    // bytes.
    for (int i = 0; i < characters && at < text.size(); ++i) {
        ++at;
        while (at < text.size() && IsContinuationByte(text[at])) {
            ++at;
        }
    }
    return at;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    std::error_code error;
    // The emptied path is the lasting sign that there is no font: Get then returns at once, and a
    // file that appears later is not looked for. Opening the font waits for the first text that
    // needs it.
    if (fontFile_.empty() || !std::filesystem::is_regular_file(fontFile_, error)) {
        Log::Error("No font at " + fontFile_.string() + ": texts will not be drawn");
        fontFile_.clear();
    }
}

// Must run while the renderer and SDL_ttf are still up, as destroying a renderer frees its
// textures too.
SdlTextCache::~SdlTextCache() {
    Clear();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
}

// The font stays open. References that Get returned to label entries end here, and a text that is
// too long will be logged again.
void SdlTextCache::Clear() {
    for (auto& [label, cached] : labels_) {
        if (cached.entry.texture != nullptr) {
            SDL_DestroyTexture(cached.entry.texture);
        }
    }
    labels_.clear();
}

TTF_Font* SdlTextCache::Font(int pixels) {
    if (font_ == nullptr) {
        // A failure sets the counter to 120, so the next 119 requests return here and the 120th
        // tries the file again.
        if (fontFailed_ && --requestsUntilRetry_ > 0) {
            return nullptr;
        }
        ++fontOpens_;
        font_ = TTF_OpenFont(fontFile_.string().c_str(), pixels);
        if (font_ == nullptr) {
            // Logged for the first failure of a run, not for each retry.
            if (!fontFailed_) {
                Log::Error("The font " + fontFile_.string() + " could not be opened (" +
                           TTF_GetError() + "); texts are not drawn until it opens");
            }
            fontFailed_ = true;
            requestsUntilRetry_ = kRetryRequests;
            return nullptr;
        }
        if (fontFailed_) {
            Log::Info("The font " + fontFile_.string() + " is open again");
            fontFailed_ = false;
        }
        fontPixels_ = pixels;
    }
    if (fontPixels_ != pixels) {
        // fontPixels_ changes after success alone, so a size that could not be set is tried again
        // at the next request.
        if (TTF_SetFontSize(font_, pixels) != 0) {
            Log::Error("The font could not be set to " + std::to_string(pixels) +
                       " pixels: " + TTF_GetError());
            return nullptr;
        }
        fontPixels_ = pixels;
    }
    return font_;
}

// Words that fit go on one line; a word wider than a whole line is broken where it fills one.
// Each word is measured once and each break measures at most one line's worth of bytes, so the
// work grows with the text's length.
void SdlTextCache::WrapParagraph(TTF_Font* font, const std::string& text, std::size_t begin,
                                 std::size_t end, int wrapWidth) {
    int spaceWidth = 0;
    TTF_SizeUTF8(font, " ", &spaceWidth, nullptr);
    // A line of `wrapWidth` pixels holds at most this many bytes (no glyph is narrower than a
    // pixel; four bytes per character at most).
    const std::size_t lineBytes = static_cast<std::size_t>(wrapWidth) * 4 + 4;
    std::size_t lineBegin = begin;
    std::size_t lineEnd = begin;
    int lineWidth = 0;
    bool lineHasWord = false;
    std::size_t pos = begin;
    while (true) {
        std::size_t wordEnd = text.find(' ', pos);
        // The search covers the whole text, so a space found in a later paragraph is pulled back
        // to this one's end.
        if (wordEnd == std::string::npos || wordEnd > end) {
            wordEnd = end;
        }
        scratch_.assign(text, pos, wordEnd - pos);
        int wordWidth = 0;
        if (!scratch_.empty()) {
            TTF_SizeUTF8(font, scratch_.c_str(), &wordWidth, nullptr);
        }
        // With a wrap width of 100, a space of 5 and words of 40, 50 and 30 pixels, the second
        // word fits (40 + 5 + 50 = 95) and the third does not (95 + 5 + 30 = 130), so it closes
        // the line and opens the next. The space at the break belongs to neither line.
        if (lineHasWord && lineWidth + spaceWidth + wordWidth <= wrapWidth) {
            lineEnd = wordEnd;
            lineWidth += spaceWidth + wordWidth;
        } else {
            if (lineHasWord) {
                lines_.push_back({lineBegin, lineEnd});
            }
            std::size_t wordBegin = pos;
            // Cuts full lines off the front of a word that is too wide. What remains becomes the
            // open line below, so following words can still join it.
            while (wordWidth > wrapWidth && wordBegin < wordEnd) {
                const std::size_t chunk = CutAtCharacter(
                    std::string_view(text).substr(wordBegin, wordEnd - wordBegin), lineBytes);
                scratch_.assign(text, wordBegin, chunk);
                int extent = 0;
                int count = 0;
                TTF_MeasureUTF8(font, scratch_.c_str(), wrapWidth, &extent, &count);
                // TTF_MeasureUTF8 counts characters, while the ranges are in bytes. At least one
                // character is taken even if none fits, otherwise wordBegin would never advance.
                std::size_t fits = BytesOfCharacters(scratch_, std::max(count, 1));
                if (fits >= wordEnd - wordBegin) {
                    break;
                }
                lines_.push_back({wordBegin, wordBegin + fits});
                wordBegin += fits;
                scratch_.assign(text, wordBegin, wordEnd - wordBegin);
                TTF_SizeUTF8(font, scratch_.c_str(), &wordWidth, nullptr);
            }
            lineBegin = wordBegin;
            lineEnd = wordEnd;
            lineWidth = wordWidth;
            lineHasWord = true;
        }
        if (wordEnd >= end) {
            break;
        }
        pos = wordEnd + 1;
    }
    // The last line is still open here. An empty paragraph adds an empty range, which keeps blank
    // lines in the text.
    lines_.push_back({lineBegin, lineEnd});
}

SDL_Surface* SdlTextCache::RenderWrapped(TTF_Font* font, const std::string& text, int wrapWidth,
                                         int align) {
    lines_.clear();
    std::size_t begin = 0;
    while (true) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        WrapParagraph(font, text, begin, end, wrapWidth);
        // A text ending in a newline goes round once more with an empty paragraph: "a\n" gives the
        // ranges 0 to 1 and 2 to 2.
        if (end >= text.size()) {
            break;
        }
        begin = end + 1;
    }
    const SDL_Color white{255, 255, 255, 255};
    std::vector<SDL_Surface*> rendered(lines_.size(), nullptr);
    // Starts at 1 so that a text of nothing but blank lines still gets a surface with a width.
    int width = 1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].end > lines_[i].begin) {
            scratch_.assign(text, lines_[i].begin, lines_[i].end - lines_[i].begin);
            rendered[i] = TTF_RenderUTF8_Blended(font, scratch_.c_str(), white);
            if (rendered[i] != nullptr) {
                width = std::max(width, rendered[i]->w);
            }
        }
    }
    const int lineSkip = std::max(1, TTF_FontLineSkip(font));
    const int height = std::max(TTF_FontHeight(font), lineSkip * static_cast<int>(lines_.size()));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* line = rendered[i];
        if (line == nullptr) {
            continue;
        }
        if (surface != nullptr) {
            // The row comes from the line's index, so blank lines, which have no picture, keep
            // their space. In a width of 100, a line of 60 starts at 20 when centred and at 40
            // when aligned right.
            SDL_Rect at{0, static_cast<int>(i) * lineSkip, line->w, line->h};
            if (align == TTF_WRAPPED_ALIGN_CENTER) {
                at.x = (width - line->w) / 2;
            } else if (align == TTF_WRAPPED_ALIGN_RIGHT) {
                at.x = width - line->w;
            }
            // Copied as they are, alpha included: the target starts fully transparent.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(line, nullptr, surface, &at);
        }
        // Reached even when the target surface could not be made, so the line pictures are freed
        // either way.
        SDL_FreeSurface(line);
    }
    if (surface != nullptr) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    }
    return surface;
}

const SdlTextCache::Entry& SdlTextCache::Get(std::uint64_t label, std::string_view text, int pixels,
                                             int wrapWidth, int align) {
    if (text.empty() || fontFile_.empty() || pixels <= 0) {
        return none_;
    }
    // Clamped before the comparison below, so the stored size and a repeated request agree: 900 is
    // kept and compared as 512.
    pixels = std::clamp(pixels, 4, 512);
    // Creates the entry on first use. Adding other labels does not move it, so the returned
    // reference lasts until Clear, though a later Get for the same label may change what it holds.
    Cached& cached = labels_[label];
    if (text.size() > kMaxTextBytes) {
        if (!cached.cutLogged) {
            Log::Warning("A text of " + std::to_string(text.size()) + " bytes is drawn cut to " +
                         std::to_string(kMaxTextBytes) + " bytes: " +
                         std::string(text.substr(0, CutAtCharacter(text, 40))) + "...");
            cached.cutLogged = true;
        }
        // Also done before the comparison: cached.text holds the cut text, and comparing it with
        // the full one would render a long label on each call.
        text = text.substr(0, CutAtCharacter(text, kMaxTextBytes));
    }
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
        // The label is left without a texture, which makes the next Get try again although its
        // text and size already match.
        return none_;
    }
    ++renders_;
    // Colour and alpha are applied to the texture when drawn, so a fade needs no new texture
    // of its own; the glyphs are rendered white.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrapWidth > 0 ? RenderWrapped(font, cached.text, wrapWidth, align)
                                         : TTF_RenderUTF8_Blended(font, cached.text.c_str(), white);
    if (surface == nullptr) {
        Log::Error(std::string("A text could not be rendered: ") + TTF_GetError());
        return none_;
    }
    cached.entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is read before the surface is freed. It is set even if no texture could be made, so
    // callers must test the texture and not the size.
    cached.entry.width = surface->w;
    cached.entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (cached.entry.texture != nullptr) {
        SDL_SetTextureBlendMode(cached.entry.texture, SDL_BLENDMODE_BLEND);
    }
    return cached.entry;
}

}  // namespace wr

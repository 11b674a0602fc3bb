#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace wr {

class RenderList;
struct RenderItem;
struct Vec2;

// Draws a frame's render list: the screen cleared to black, then every item in list order,
// sprites from their art and texts through the font. A group's items inside its box are drawn
// into a picture of their own, kept while they stay the same and drawn in one go (a panel of
// buttons costs the pixels of the panel), where the renderer can draw into textures and blend
// premultiplied colour; elsewhere they are drawn one by one.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder,
                std::filesystem::path fontFile);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Draw(const RenderList& list);
    // Groups are kept as pictures (off: each item drawn every frame, as a renderer that cannot
    // does).
    void KeepGroups(bool keep) { keepGroups_ = keep && groupsWork_; }
    bool KeepsGroups() const { return keepGroups_; }
    // Frames drawn since the start.
    std::uint64_t FramesDrawn() const { return frame_; }
    // How often a group's picture was drawn again since the start.
    std::uint64_t GroupRedraws() const { return groupRedraws_; }

    const SdlTextureCache& Textures() const { return textures_; }
    const SdlTextCache& Texts() const { return texts_; }

    static constexpr std::size_t kKeptGroups = 12;
    // A picture not drawn for this many frames is let go.
    static constexpr std::uint64_t kGroupFrames = 600;

private:
    struct Group {
        std::uint64_t key = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t contents = 0;
        std::uint64_t lastFrame = 0;
        bool drawn = false;
    };
    // Draws one item moved by `offset` pixels, its alpha times `alpha`.
    void DrawItem(const RenderItem& item, float offsetX, float offsetY, float alpha);
    // The group at `at` and the items it holds; returns the items it took from the list.
    std::size_t DrawGroup(const RenderList& list, std::size_t at);
    Group* GroupFor(std::uint64_t key, int width, int height);
    std::uint64_t Contents(const RenderList& list, std::size_t first, std::size_t count,
                           float originX, float originY);

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    std::array<Group, kKeptGroups> groups_{};
    bool groupsWork_ = false;
    bool keepGroups_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t groupRedraws_ = 0;
};

}  // namespace wr

#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Rect.h"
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
// buttons costs the pixels of the panel), where the renderer can draw into textures. Once a
// group and what lies beneath it have held still for a frame, its picture holds that beneath
// too: it is opaque, goes onto the screen as a plain copy with no blending (which any renderer
// has), and the art under it is not drawn there at all. While either moves, the picture is of
// the group alone, blended premultiplied where the renderer can, else the items go one by one.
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
    void KeepGroups(bool keep) { keepGroups_ = keep && targetsWork_; }
    bool KeepsGroups() const { return keepGroups_; }
    // What the renderer's target textures held is gone (the renderer says so when its device
    // was reset or its targets dropped): every kept picture is drawn again when next used.
    void PicturesLost();
    // The renderer lost its device and every texture with it: art, texts and pictures are all
    // made again as they are next drawn.
    void TexturesLost();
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
        // What the group and its beneath were the last frame it was seen, and when.
        std::uint64_t seenItems = 0;
        std::uint64_t seenBeneath = 0;
        std::uint64_t seenFrame = 0;
    };
    enum class Mode : std::uint8_t { Direct, Premultiplied, Opaque };
    // How a top-level group is drawn this frame, decided before anything is drawn so that an
    // opaque picture can keep the items under it from being drawn there.
    struct Plan {
        std::size_t at = 0;
        std::size_t inside = 0;  // its first item inside the box; the ones before are outside
        std::size_t end = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        Group* picture = nullptr;
        Mode mode = Mode::Direct;
        std::uint64_t contents = 0;
    };
    void PlanGroups(const RenderList& list);
    void PlanGroup(const RenderList& list, std::size_t at);
    // Draws one item moved by `offset` pixels, its alpha times `alpha`; `cut` leaves out the
    // part under this frame's opaque picture where that changes no other pixel.
    void DrawItem(const RenderItem& item, float offsetX, float offsetY, float alpha,
                  bool cut = false);
    // The group at `at` and the items it holds; returns the items it took from the list.
    std::size_t DrawGroup(const RenderList& list, std::size_t at);
    Group* GroupFor(std::uint64_t key, int width, int height);
    std::uint64_t Contents(const RenderList& list, std::size_t first, std::size_t count,
                           float originX, float originY);
    // Where an item may put pixels, a little generously.
    Rect Bounds(const RenderItem& item);
    // Whether item `index` puts pixels into the plan's picture from under it.
    bool Beneath(const RenderList& list, std::size_t index, const Plan& plan);
    // A hash of those items, each against the picture's corner.
    std::uint64_t BeneathContents(const RenderList& list, const Plan& plan);
    bool WorldClipped(const RenderItem& item) const;

    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
    std::array<Group, kKeptGroups> groups_{};
    std::array<Plan, kKeptGroups> plans_{};
    std::size_t planCount_ = 0;
    // Each item's alpha from the groups it is in.
    std::vector<float> times_;
    // This frame's opaque picture: the items before `cutBefore_` leave its box out.
    Rect worldClip_{};
    int cutLeft_ = 0, cutTop_ = 0, cutRight_ = 0, cutBottom_ = 0;
    std::size_t cutBefore_ = 0;
    bool targetsWork_ = false;
    bool premultipliedWorks_ = false;
    bool keepGroups_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t groupRedraws_ = 0;
};

}  // namespace wr

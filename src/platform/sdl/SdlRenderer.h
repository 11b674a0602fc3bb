#pragma once

#include <filesystem>
#include <memory>

#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"

struct SDL_Renderer;

namespace wr {

class RenderList;

// Draws a frame's render list: the screen cleared to black, then every
// item in list order, sprites from their art and texts through the font.
class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder,
                std::filesystem::path fontFile);

    void Draw(const RenderList& list);

    const SdlTextureCache& Textures() const { return textures_; }
    const SdlTextCache& Texts() const { return texts_; }

private:
    SDL_Renderer* renderer_;
    SdlTextureCache textures_;
    SdlTextCache texts_;
};

}  // namespace wr

#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/render/RenderList.h"

namespace wr {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Tint(SDL_Texture* texture, const Color& color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

int Whole(float v) {
    return static_cast<int>(std::lround(v));
}

// Filtering costs a software rasteriser most of a sprite's price and changes nothing where every
// texel lands on one pixel: linear only where the texture is scaled or turned.
void Filter(SDL_Texture* texture, bool exact) {
    const SDL_ScaleMode wanted = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    if (SDL_GetTextureScaleMode(texture, &now) != 0 || now != wanted) {
        SDL_SetTextureScaleMode(texture, wanted);
    }
}

int TtfAlign(RenderItem::Align align) {
    return align == RenderItem::Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
           : align == RenderItem::Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT;
}

// The picture of a group holds colour already multiplied by its alpha (items blended over a
// clear picture leave it so), which goes over the screen as it is.
SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_Texture* MakePicture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height);
    if (texture == nullptr) {
        return nullptr;
    }
    if (SDL_SetTextureBlendMode(texture, PremultipliedBlend()) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

// 64-bit FNV-1a.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    // To a 64th of a pixel: a box that moves with its group keeps its place in the picture
    // whatever the float sums did to its last bits.
    void Pixels(float v) { Int(std::llround(static_cast<double>(v) * 64.0)); }
    void Text(std::string_view text) {
        Int(static_cast<std::int64_t>(text.size()));
        Bytes(text.data(), text.size());
    }
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder,
                         std::filesystem::path fontFile)
    : renderer_(renderer),
      textures_(renderer, std::move(spriteFolder)),
      texts_(renderer, std::move(fontFile)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (renderer_ != nullptr && SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
        if (SDL_Texture* probe = MakePicture(renderer_, 1, 1)) {
            groupsWork_ = true;
            SDL_DestroyTexture(probe);
        }
    }
    keepGroups_ = groupsWork_;
}

SdlRenderer::~SdlRenderer() {
    for (Group& group : groups_) {
        if (group.texture != nullptr) {
            SDL_DestroyTexture(group.texture);
        }
    }
}

void SdlRenderer::Draw(const RenderList& list) {
    ++frame_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    // World items stay inside the camera's picture, but for the scenery, which fills the bands
    // a screen of another shape leaves; the interface draws over the whole screen.
    const Rect& view = list.WorldView();
    const SDL_Rect worldClip{Whole(view.x), Whole(view.y), Whole(view.width), Whole(view.height)};
    bool clipped = false;
    const std::vector<RenderItem>& items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RenderItem& item = items[i];
        const bool world =
            item.space == RenderItem::Space::World && !item.reachesBands && worldClip.w > 0;
        if (world != clipped) {
            SDL_RenderSetClipRect(renderer_, world ? &worldClip : nullptr);
            clipped = world;
        }
        if (item.kind == RenderItem::Kind::Group) {
            i += DrawGroup(list, i);
            continue;
        }
        DrawItem(item, 0.0f, 0.0f, 1.0f);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Pictures of groups no longer shown give their memory back.
    for (Group& group : groups_) {
        if (group.texture != nullptr && group.lastFrame + kGroupFrames < frame_) {
            SDL_DestroyTexture(group.texture);
            group = Group{};
        }
    }
}

SdlRenderer::Group* SdlRenderer::GroupFor(std::uint64_t key, int width, int height) {
    Group* slot = nullptr;
    for (Group& group : groups_) {
        if (group.texture != nullptr && group.key == key) {
            slot = &group;
            break;
        }
    }
    if (slot == nullptr) {
        slot = &groups_[0];
        for (Group& group : groups_) {
            if (group.texture == nullptr) {
                slot = &group;
                break;
            }
            if (group.lastFrame < slot->lastFrame) {
                slot = &group;
            }
        }
    }
    if (slot->texture != nullptr &&
        (slot->key != key || slot->width != width || slot->height != height)) {
        SDL_DestroyTexture(slot->texture);
        *slot = Group{};
    }
    if (slot->texture == nullptr) {
        slot->texture = MakePicture(renderer_, width, height);
        if (slot->texture == nullptr) {
            return nullptr;
        }
        slot->key = key;
        slot->width = width;
        slot->height = height;
        slot->drawn = false;
    }
    slot->lastFrame = frame_;
    return slot;
}

std::uint64_t SdlRenderer::Contents(const RenderList& list, std::size_t first, std::size_t count,
                                    float originX, float originY) {
    Hash h;
    const std::vector<RenderItem>& items = list.Items();
    for (std::size_t i = first; i < first + count; ++i) {
        const RenderItem& item = items[i];
        h.Int(static_cast<std::int64_t>(item.kind));
        h.Pixels(item.box.x - originX);
        h.Pixels(item.box.y - originY);
        h.Pixels(item.box.width);
        h.Pixels(item.box.height);
        h.Pixels(item.rotation);
        for (const float c : {item.color.r, item.color.g, item.color.b, item.color.a}) {
            h.Int(Channel(c));
        }
        h.Int((item.flipX ? 1 : 0) | (item.flipY ? 2 : 0) | (item.wrap ? 4 : 0));
        h.Int(static_cast<std::int64_t>(item.align) * 4 +
              static_cast<std::int64_t>(item.verticalAlign));
        h.Text(item.sprite);
        h.Text(item.text);
        h.Pixels(item.fontPixels);
        h.Int(item.groupItems);
    }
    return h.value;
}

std::size_t SdlRenderer::DrawGroup(const RenderList& list, std::size_t at) {
    const std::vector<RenderItem>& items = list.Items();
    const RenderItem& group = items[at];
    const std::size_t first = at + 1;
    const std::size_t count = std::min<std::size_t>(group.groupItems, items.size() - first);
    const std::size_t end = first + count;
    const float alpha = std::clamp(group.color.a, 0.0f, 1.0f);
    const auto direct = [&](std::size_t from, std::size_t to, float offsetX, float offsetY,
                            float times) {
        for (std::size_t i = from; i < to; ++i) {
            const RenderItem& item = items[i];
            if (item.kind == RenderItem::Kind::Group) {
                // A group inside another is part of its picture.
                const std::size_t inner =
                    std::min<std::size_t>(item.groupItems, items.size() - i - 1);
                for (std::size_t k = i + 1; k <= i + inner && k < to; ++k) {
                    if (items[k].kind != RenderItem::Kind::Group) {
                        DrawItem(items[k], offsetX, offsetY, times * item.color.a);
                    }
                }
                i += inner;
                continue;
            }
            DrawItem(item, offsetX, offsetY, times);
        }
    };
    if (alpha <= 0.0f) {
        return count;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The picture covers the group's box and a pixel round it, on whole pixels.
    const int left = Whole(group.box.x) - 1;
    const int top = Whole(group.box.y) - 1;
    const int width = Whole(group.box.x + group.box.width) + 1 - left;
    const int height = Whole(group.box.y + group.box.height) + 1 - top;
    const auto outside = [&](const RenderItem& item) {
        if (item.color.a <= 0.0f || item.kind == RenderItem::Kind::Group) {
            return false;
        }
        Rect r = item.box;
        if (item.kind == RenderItem::Kind::Text) {
            // Where the text lands, which a long one may take beyond its label.
            const SdlTextCache::Entry& text = texts_.Get(
                item.sequence, item.text, Whole(item.fontPixels),
                item.wrap ? std::max(1, Whole(item.box.width)) : 0, TtfAlign(item.align));
            r.width = std::max(r.width, static_cast<float>(text.width));
            r.height = std::max(r.height, static_cast<float>(text.height));
            r.x = item.box.x + (item.box.width - r.width) * 0.5f;
            r.y = item.box.y + (item.box.height - r.height) * 0.5f;
        }
        constexpr float kSlack = 0.5f;
        return item.rotation != 0.0f || r.x < group.box.x - kSlack || r.y < group.box.y - kSlack ||
               r.x + r.width > group.box.x + group.box.width + kSlack ||
               r.y + r.height > group.box.y + group.box.height + kSlack;
    };
    // Items of the group outside its box come first (a heading over a panel) and are drawn
    // as they are; one outside after the picture's items would have to go on top, so the
    // group is drawn item by item then.
    std::size_t inside = first;
    while (inside < end && outside(items[inside])) {
        ++inside;
    }
    bool keep = keepGroups_ && width > 0 && height > 0 && inside < end;
    for (std::size_t i = inside; keep && i < end; ++i) {
        keep = !outside(items[i]);
    }
    Group* picture = keep ? GroupFor(group.sequence, width, height) : nullptr;
    if (picture == nullptr) {
        direct(first, end, 0.0f, 0.0f, alpha);
        return count;
    }
    direct(first, inside, 0.0f, 0.0f, alpha);
    // Against the picture's whole-pixel corner: where an item falls between pixels changes how it
    // is drawn.
    const std::uint64_t contents =
        Contents(list, inside, end - inside, static_cast<float>(left), static_cast<float>(top));
    if (!picture->drawn || picture->contents != contents) {
        SDL_SetRenderTarget(renderer_, picture->texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        direct(inside, end, static_cast<float>(-left), static_cast<float>(-top), 1.0f);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        picture->contents = contents;
        picture->drawn = true;
        ++groupRedraws_;
    }
    const Uint8 a = Channel(alpha);
    SDL_SetTextureColorMod(picture->texture, a, a, a);
    SDL_SetTextureAlphaMod(picture->texture, a);
    const SDL_Rect place{left, top, width, height};
    SDL_RenderCopy(renderer_, picture->texture, nullptr, &place);
    return count;
}

void SdlRenderer::DrawItem(const RenderItem& source, float offsetX, float offsetY, float alpha) {
    RenderItem item = source;
    item.color.a *= alpha;
    item.box.x += offsetX;
    item.box.y += offsetY;
    if (item.color.a <= 0.0f || item.box.width <= 0.0f || item.box.height <= 0.0f) {
        return;
    }
    const SDL_FRect box{item.box.x, item.box.y, item.box.width, item.box.height};
    if (item.kind == RenderItem::Kind::Sprite) {
        SDL_Texture* texture =
            textures_.Get(item.sprite, Whole(item.box.width), Whole(item.box.height));
        if (texture == nullptr) {
            // No art (or none wanted): the item's box in its colour keeps the screen usable.
            SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g),
                                   Channel(item.color.b), Channel(item.color.a));
            SDL_RenderFillRectF(renderer_, &box);
            return;
        }
        Tint(texture, item.color);
        int flip = SDL_FLIP_NONE;
        if (item.flipX) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (item.flipY) {
            flip |= SDL_FLIP_VERTICAL;
        }
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        const bool exact =
            item.rotation == 0.0f && textureWidth == Whole(box.w) && textureHeight == Whole(box.h);
        Filter(texture, exact);
        if (exact) {
            // Rasterised at its drawn size: one texel on one whole pixel.
            const SDL_Rect at{Whole(box.x), Whole(box.y), textureWidth, textureHeight};
            SDL_RenderCopyEx(renderer_, texture, nullptr, &at, 0.0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // SDL turns clockwise on screen; the item's angle is counter-clockwise.
        SDL_RenderCopyExF(renderer_, texture, nullptr, &box, -static_cast<double>(item.rotation),
                          nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const SdlTextCache::Entry& text =
        texts_.Get(item.sequence, item.text, Whole(item.fontPixels),
                   item.wrap ? std::max(1, Whole(item.box.width)) : 0, TtfAlign(item.align));
    if (text.texture == nullptr) {
        return;
    }
    Tint(text.texture, item.color);
    Filter(text.texture, true);
    const float w = static_cast<float>(text.width);
    const float h = static_cast<float>(text.height);
    float x = box.x;
    if (item.align == RenderItem::Align::Center) {
        x = box.x + (box.w - w) * 0.5f;
    } else if (item.align == RenderItem::Align::Right) {
        x = box.x + box.w - w;
    }
    float y = box.y + (box.h - h) * 0.5f;
    if (item.verticalAlign == RenderItem::Align::Left) {
        y = box.y;
    } else if (item.verticalAlign == RenderItem::Align::Right) {
        y = box.y + box.h - h;
    }
    const SDL_FRect at{std::round(x), std::round(y), w, h};
    SDL_RenderCopyF(renderer_, text.texture, nullptr, &at);
}

}  // namespace wr

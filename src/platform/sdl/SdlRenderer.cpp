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
    if (texture != nullptr) {
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
    return texture;
}

bool Whole(const Rect& r) {
    return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
           r.height == std::floor(r.height);
}

// The parts of `r` outside the box [left, right) x [top, bottom): up to four, above, below,
// left and right of it.
int Around(const SDL_Rect& r, int left, int top, int right, int bottom,
           std::array<SDL_Rect, 4>& parts) {
    const int x0 = r.x;
    const int y0 = r.y;
    const int x1 = r.x + r.w;
    const int y1 = r.y + r.h;
    if (x1 <= left || x0 >= right || y1 <= top || y0 >= bottom) {
        parts[0] = r;
        return 1;
    }
    int n = 0;
    const int midTop = std::max(y0, top);
    const int midBottom = std::min(y1, bottom);
    if (y0 < top) {
        parts[n++] = {x0, y0, r.w, top - y0};
    }
    if (y1 > bottom) {
        parts[n++] = {x0, bottom, r.w, y1 - bottom};
    }
    if (x0 < left) {
        parts[n++] = {x0, midTop, left - x0, midBottom - midTop};
    }
    if (x1 > right) {
        parts[n++] = {right, midTop, x1 - right, midBottom - midTop};
    }
    return n;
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
            targetsWork_ = true;
            premultipliedWorks_ = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    keepGroups_ = targetsWork_;
}

SdlRenderer::~SdlRenderer() {
    for (Group& group : groups_) {
        if (group.texture != nullptr) {
            SDL_DestroyTexture(group.texture);
        }
    }
}

void SdlRenderer::PicturesLost() {
    for (Group& group : groups_) {
        group.drawn = false;
    }
}

void SdlRenderer::TexturesLost() {
    for (Group& group : groups_) {
        if (group.texture != nullptr) {
            SDL_DestroyTexture(group.texture);
        }
        group = Group{};
    }
    textures_.Clear();
    texts_.Clear();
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
    worldClip_ = {static_cast<float>(worldClip.x), static_cast<float>(worldClip.y),
                  static_cast<float>(worldClip.w), static_cast<float>(worldClip.h)};
    PlanGroups(list);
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
            clipped = false;  // the group leaves the clip off
            continue;
        }
        DrawItem(item, 0.0f, 0.0f, 1.0f, i < cutBefore_);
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
        if (slot->texture != nullptr && slot->lastFrame == frame_) {
            return nullptr;  // every picture is in use this frame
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

namespace {

void HashItem(Hash& h, const RenderItem& item, float originX, float originY) {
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

}  // namespace

std::uint64_t SdlRenderer::Contents(const RenderList& list, std::size_t first, std::size_t count,
                                    float originX, float originY) {
    Hash h;
    const std::vector<RenderItem>& items = list.Items();
    for (std::size_t i = first; i < first + count; ++i) {
        HashItem(h, items[i], originX, originY);
    }
    return h.value;
}

bool SdlRenderer::WorldClipped(const RenderItem& item) const {
    return item.space == RenderItem::Space::World && !item.reachesBands && worldClip_.width > 0.0f;
}

Rect SdlRenderer::Bounds(const RenderItem& item) {
    Rect r = item.box;
    if (item.kind == RenderItem::Kind::Text) {
        // A text is placed by its own size, which may pass its label's either way.
        const SdlTextCache::Entry& text =
            texts_.Get(item.sequence, item.text, Whole(item.fontPixels),
                       item.wrap ? std::max(1, Whole(item.box.width)) : 0, TtfAlign(item.align));
        const float w = std::max(0.0f, static_cast<float>(text.width) - r.width);
        const float h = std::max(0.0f, static_cast<float>(text.height) - r.height);
        r = {r.x - w, r.y - h, r.width + 2.0f * w, r.height + 2.0f * h};
    }
    if (item.rotation != 0.0f) {
        const float half = 0.5f * std::hypot(r.width, r.height);
        const Vec2 c = r.Center();
        r = {c.x - half, c.y - half, 2.0f * half, 2.0f * half};
    }
    // Rounding to whole pixels and the edge a filter smears.
    return {r.x - 1.0f, r.y - 1.0f, r.width + 2.0f, r.height + 2.0f};
}

bool SdlRenderer::Beneath(const RenderList& list, std::size_t index, const Plan& plan) {
    const RenderItem& item = list.Items()[index];
    if (item.kind == RenderItem::Kind::Group || item.color.a * times_[index] <= 0.0f ||
        item.box.width <= 0.0f || item.box.height <= 0.0f) {
        return false;
    }
    Rect r = Bounds(item);
    if (WorldClipped(item) && !r.Overlaps(worldClip_)) {
        return false;
    }
    return r.Overlaps({static_cast<float>(plan.left), static_cast<float>(plan.top),
                       static_cast<float>(plan.width), static_cast<float>(plan.height)});
}

std::uint64_t SdlRenderer::BeneathContents(const RenderList& list, const Plan& plan) {
    Hash h;
    const float x = static_cast<float>(plan.left);
    const float y = static_cast<float>(plan.top);
    h.Pixels(worldClip_.x - x);
    h.Pixels(worldClip_.y - y);
    h.Pixels(worldClip_.width);
    h.Pixels(worldClip_.height);
    const std::vector<RenderItem>& items = list.Items();
    for (std::size_t i = 0; i < plan.inside; ++i) {
        if (Beneath(list, i, plan)) {
            HashItem(h, items[i], x, y);
            h.Int(Channel(times_[i]));
            h.Int(WorldClipped(items[i]) ? 1 : 0);
        }
    }
    return h.value;
}

void SdlRenderer::PlanGroups(const RenderList& list) {
    planCount_ = 0;
    cutBefore_ = 0;
    if (!keepGroups_) {
        return;
    }
    const std::vector<RenderItem>& items = list.Items();
    times_.assign(items.size(), 1.0f);
    bool any = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != RenderItem::Kind::Group) {
            continue;
        }
        any = true;
        const float alpha = std::clamp(items[i].color.a, 0.0f, 1.0f);
        const std::size_t end = std::min<std::size_t>(i + 1 + items[i].groupItems, items.size());
        for (std::size_t k = i + 1; k < end; ++k) {
            times_[k] *= alpha;
        }
    }
    if (!any) {
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind == RenderItem::Kind::Group) {
            PlanGroup(list, i);
            i += std::min<std::size_t>(items[i].groupItems, items.size() - i - 1);
        }
    }
    // The largest opaque picture drawn at full strength hides what lies under it.
    long best = 0;
    for (std::size_t p = 0; p < planCount_; ++p) {
        const Plan& plan = plans_[p];
        const long area = static_cast<long>(plan.width) * plan.height;
        if (plan.mode == Mode::Opaque && Channel(items[plan.at].color.a) == 255 && area > best) {
            best = area;
            cutLeft_ = plan.left;
            cutTop_ = plan.top;
            cutRight_ = plan.left + plan.width;
            cutBottom_ = plan.top + plan.height;
            cutBefore_ = plan.inside;
        }
    }
}

void SdlRenderer::PlanGroup(const RenderList& list, std::size_t at) {
    if (planCount_ == plans_.size()) {
        return;
    }
    const std::vector<RenderItem>& items = list.Items();
    const RenderItem& group = items[at];
    const std::size_t first = at + 1;
    const std::size_t end = first + std::min<std::size_t>(group.groupItems, items.size() - first);
    if (std::clamp(group.color.a, 0.0f, 1.0f) <= 0.0f) {
        return;
    }
    Plan plan;
    plan.at = at;
    plan.end = end;
    // The picture covers the group's box and a pixel round it, on whole pixels.
    plan.left = Whole(group.box.x) - 1;
    plan.top = Whole(group.box.y) - 1;
    plan.width = Whole(group.box.x + group.box.width) + 1 - plan.left;
    plan.height = Whole(group.box.y + group.box.height) + 1 - plan.top;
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
    plan.inside = inside;
    bool keep = plan.width > 0 && plan.height > 0 && inside < end;
    for (std::size_t i = inside; keep && i < end; ++i) {
        keep = !outside(items[i]);
    }
    plan.picture = keep ? GroupFor(group.sequence, plan.width, plan.height) : nullptr;
    if (plan.picture != nullptr) {
        Group& picture = *plan.picture;
        // Against the picture's whole-pixel corner: where an item falls between pixels changes
        // how it is drawn.
        const std::uint64_t mine =
            Contents(list, inside, end - inside, static_cast<float>(plan.left),
                     static_cast<float>(plan.top));
        const std::uint64_t beneath = BeneathContents(list, plan);
        // A picture made with its beneath pays for that beneath again whenever it moves, so it
        // is made only once both have held still for a frame; a panel that slides in, or one
        // over moving play, keeps the transparent picture.
        const bool still = picture.seenFrame + 1 == frame_ && picture.seenItems == mine &&
                           picture.seenBeneath == beneath;
        picture.seenItems = mine;
        picture.seenBeneath = beneath;
        picture.seenFrame = frame_;
        if (still) {
            plan.mode = Mode::Opaque;
            Hash h;
            h.Int(mine);
            h.Int(beneath);
            plan.contents = h.value;
        } else if (premultipliedWorks_) {
            plan.mode = Mode::Premultiplied;
            plan.contents = mine;
        }
    }
    plans_[planCount_++] = plan;
}

std::size_t SdlRenderer::DrawGroup(const RenderList& list, std::size_t at) {
    const std::vector<RenderItem>& items = list.Items();
    const RenderItem& group = items[at];
    const std::size_t first = at + 1;
    const std::size_t count = std::min<std::size_t>(group.groupItems, items.size() - first);
    const std::size_t end = first + count;
    const float alpha = std::clamp(group.color.a, 0.0f, 1.0f);
    const auto direct = [&](std::size_t from, std::size_t to, float offsetX, float offsetY,
                            float times, bool screen) {
        for (std::size_t i = from; i < to; ++i) {
            const RenderItem& item = items[i];
            if (item.kind == RenderItem::Kind::Group) {
                // A group inside another is part of its picture.
                const std::size_t inner =
                    std::min<std::size_t>(item.groupItems, items.size() - i - 1);
                for (std::size_t k = i + 1; k <= i + inner && k < to; ++k) {
                    if (items[k].kind != RenderItem::Kind::Group) {
                        DrawItem(items[k], offsetX, offsetY, times * item.color.a,
                                 screen && k < cutBefore_);
                    }
                }
                i += inner;
                continue;
            }
            DrawItem(item, offsetX, offsetY, times, screen && i < cutBefore_);
        }
    };
    if (alpha <= 0.0f) {
        return count;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    const Plan* plan = nullptr;
    for (std::size_t p = 0; p < planCount_; ++p) {
        if (plans_[p].at == at) {
            plan = &plans_[p];
        }
    }
    if (plan == nullptr || plan->mode == Mode::Direct) {
        direct(first, end, 0.0f, 0.0f, alpha, true);
        return count;
    }
    const std::size_t inside = plan->inside;
    Group& picture = *plan->picture;
    const bool opaque = plan->mode == Mode::Opaque;
    direct(first, inside, 0.0f, 0.0f, alpha, true);
    if (!picture.drawn || picture.contents != plan->contents) {
        const float x = static_cast<float>(-plan->left);
        const float y = static_cast<float>(-plan->top);
        SDL_SetRenderTarget(renderer_, picture.texture);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, opaque ? 255 : 0);
        SDL_RenderClear(renderer_);
        if (opaque) {
            // What the screen shows there before the group, from the cleared black up, so the
            // picture stands for all of it.
            const SDL_Rect clip{Whole(worldClip_.x + x), Whole(worldClip_.y + y),
                                Whole(worldClip_.width), Whole(worldClip_.height)};
            for (std::size_t i = 0; i < inside; ++i) {
                if (Beneath(list, i, *plan)) {
                    SDL_RenderSetClipRect(renderer_, WorldClipped(items[i]) ? &clip : nullptr);
                    DrawItem(items[i], x, y, times_[i]);
                }
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        direct(inside, end, x, y, 1.0f, false);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        picture.contents = plan->contents;
        picture.drawn = true;
        ++groupRedraws_;
    }
    const Uint8 a = Channel(alpha);
    if (opaque) {
        // Faded, the picture over the beneath drawn as it is comes to the group faded over it.
        SDL_SetTextureBlendMode(picture.texture,
                                a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(picture.texture, 255, 255, 255);
    } else {
        SDL_SetTextureBlendMode(picture.texture, PremultipliedBlend());
        SDL_SetTextureColorMod(picture.texture, a, a, a);
    }
    SDL_SetTextureAlphaMod(picture.texture, a);
    const SDL_Rect place{plan->left, plan->top, plan->width, plan->height};
    SDL_RenderCopy(renderer_, picture.texture, nullptr, &place);
    return count;
}

void SdlRenderer::DrawItem(const RenderItem& source, float offsetX, float offsetY, float alpha,
                           bool cut) {
    RenderItem item = source;
    item.color.a *= alpha;
    item.box.x += offsetX;
    item.box.y += offsetY;
    if (item.color.a <= 0.0f || item.box.width <= 0.0f || item.box.height <= 0.0f) {
        return;
    }
    const SDL_FRect box{item.box.x, item.box.y, item.box.width, item.box.height};
    if (item.kind == RenderItem::Kind::Sprite) {
        SdlTextureCache::Solid solid;
        SDL_Texture* texture =
            textures_.Get(item.sprite, Whole(item.box.width), Whole(item.box.height), &solid);
        if (texture == nullptr) {
            // No art (or none wanted): the item's box in its colour keeps the screen usable.
            SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g),
                                   Channel(item.color.b), Channel(item.color.a));
            if (cut && Whole(item.box)) {
                // On whole pixels the parts cover just the pixels the box would.
                std::array<SDL_Rect, 4> parts{};
                const int n = Around({Whole(box.x), Whole(box.y), Whole(box.w), Whole(box.h)},
                                     cutLeft_, cutTop_, cutRight_, cutBottom_, parts);
                SDL_RenderFillRects(renderer_, parts.data(), n);
                return;
            }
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
        // Blending solid art at full strength gives its own colour, at the price of reading
        // every pixel beneath: the sky is most of a play frame's pixels, the ground's earth
        // below its grass much of the rest.
        if (Channel(item.color.a) != 255) {
            solid = {};
        }
        const bool whole = solid.top == 0 && solid.bottom == textureHeight;
        if (exact) {
            // Rasterised at its drawn size: one texel on one whole pixel, so a band of the art's
            // rows drawn alone is that band of it drawn whole. Splitting pays only for a band of
            // some size, and not where the art is turned upside down.
            const SDL_Rect at{Whole(box.x), Whole(box.y), textureWidth, textureHeight};
            const auto copy = [&](int top, int bottom, SDL_BlendMode blend) {
                if (bottom <= top) {
                    return;
                }
                SDL_SetTextureBlendMode(texture, blend);
                const SDL_Rect rows{at.x, at.y + top, at.w, bottom - top};
                if (cut && flip == SDL_FLIP_NONE) {
                    std::array<SDL_Rect, 4> parts{};
                    const int n = Around(rows, cutLeft_, cutTop_, cutRight_, cutBottom_, parts);
                    for (int p = 0; p < n; ++p) {
                        const SDL_Rect from{parts[p].x - at.x, parts[p].y - at.y, parts[p].w,
                                            parts[p].h};
                        SDL_RenderCopy(renderer_, texture, &from, &parts[p]);
                    }
                    return;
                }
                const SDL_Rect from{0, top, at.w, bottom - top};
                SDL_RenderCopyEx(renderer_, texture, &from, &rows, 0.0, nullptr,
                                 static_cast<SDL_RendererFlip>(flip));
            };
            const bool band = !whole && (flip & SDL_FLIP_VERTICAL) == 0 &&
                              solid.bottom - solid.top >= std::max(8, textureHeight / 4);
            if (whole) {
                copy(0, textureHeight, SDL_BLENDMODE_NONE);
            } else if (band) {
                copy(0, solid.top, SDL_BLENDMODE_BLEND);
                copy(solid.top, solid.bottom, SDL_BLENDMODE_NONE);
                copy(solid.bottom, textureHeight, SDL_BLENDMODE_BLEND);
            } else {
                copy(0, textureHeight, SDL_BLENDMODE_BLEND);
            }
            return;
        }
        SDL_SetTextureBlendMode(texture, whole ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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

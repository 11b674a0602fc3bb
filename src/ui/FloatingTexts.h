#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Vec2.h"

namespace wr {
class RectTransform;
class TextLabel;
}  // namespace wr

// Short texts that pop and fade: a score gain under the score, a jelly gain flying to the jelly
// counter. A few labels made with the interface take turns, so showing one allocates nothing.
// With reduced motion they fade where they appear.
class FloatingTexts : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }
    static constexpr std::size_t kSlots = 8;

    // Scene-set: the labels, children of `area` anchored at its lower left corner.
    std::array<wr::TextLabel*, kSlots> labels{};
    wr::RectTransform* area = nullptr;
    float seconds = 0.7f;
    float rise = 50.0f;

    // Rises a little from a screen point (pixels, origin bottom left) and fades.
    void Pop(wr::Vec2 screen, const std::string& text);
    // Flies from one screen point to another, fading at the end.
    void Fly(wr::Vec2 from, wr::Vec2 to, const std::string& text);
    int Showing() const;
    // Every text away at once, for a screen that starts afresh.
    void Clear();

protected:
    void OnUpdate() override;

private:
    struct Slot {
        bool busy = false;
        float t = 0.0f;
        wr::Vec2 from;
        wr::Vec2 to;
        bool flies = false;
    };
    void Start(wr::Vec2 from, wr::Vec2 to, bool flies, const std::string& text);
    wr::Vec2 ToLocal(wr::Vec2 screen) const;

    std::array<Slot, kSlots> slots_{};
    std::size_t next_ = 0;
};

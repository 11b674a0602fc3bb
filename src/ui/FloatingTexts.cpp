/*
 * Shows short texts from a fixed ring of labels, each paired with a slot that holds its path and
 * age. Pop and Fly both go through Start, which fills the next slot and shows its label; OnUpdate
 * then moves and fades the busy ones and hides each when its time is up. Paths are kept in the
 * area's own units, not in screen pixels.
 */
#include "ui/FloatingTexts.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

// With the area's corner at x 100 and a scale of 1.5, screen x 400 becomes 200.
wr::Vec2 FloatingTexts::ToLocal(wr::Vec2 screen) const {
    if (area == nullptr || area->Scale() <= 0.0f) {
        return screen;
    }
    const wr::Rect base = area->ScreenRect();
    return {(screen.x - base.x) / area->Scale(), (screen.y - base.y) / area->Scale()};
}

// Slots are taken in turn, busy or not, so a ninth text replaces the oldest if all eight are
// showing. Reduced motion makes both ends of the path equal and drops the flight, which leaves the
// plain fade.
void FloatingTexts::Start(wr::Vec2 from, wr::Vec2 to, bool flies, const std::string& text) {
    wr::TextLabel* label = labels[next_];
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % kSlots;
    if (label == nullptr) {
        return;
    }
    const UIManager* ui = UIManager::Instance();
    const bool still = ui != nullptr && ui->reducedMotion;
    slot = {true, 0.0f, ToLocal(from), still ? ToLocal(from) : ToLocal(to), flies && !still};
    label->SetText(text);
    label->color.a = 1.0f;
    if (wr::RectTransform* rect = label->Layout()) {
        rect->anchoredPosition = slot.from;
    }
    label->Owner().SetActive(true);
}

void FloatingTexts::Pop(wr::Vec2 screen, const std::string& text) {
    // Scaled up because ToLocal divides again: a rise of 50 at scale 1.5 is 75 pixels here and 50
    // units on the path.
    const float scale = area != nullptr ? area->Scale() : 1.0f;
    Start(screen, {screen.x, screen.y + rise * scale}, false, text);
}

void FloatingTexts::Fly(wr::Vec2 from, wr::Vec2 to, const std::string& text) {
    Start(from, to, true, text);
}

int FloatingTexts::Showing() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; }));
}

void FloatingTexts::Clear() {
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!slots_[i].busy) {
            continue;
        }
        slots_[i].busy = false;
        if (labels[i] != nullptr) {
            labels[i]->Owner().SetActive(false);
        }
    }
}

void FloatingTexts::OnUpdate() {
    // Real time, so the texts still finish while the game's time scale is 0.
    const float dt = GetTime().unscaledDeltaTime;
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[i];
        wr::TextLabel* label = labels[i];
        if (!slot.busy || label == nullptr) {
            continue;
        }
        slot.t += dt;
        const float x = std::clamp(slot.t / seconds, 0.0f, 1.0f);
        if (x >= 1.0f) {
            slot.busy = false;
            label->Owner().SetActive(false);
            continue;
        }
        // A pop eases out and fades all along; a flight keeps its colour until it arrives.
        const float left = 1.0f - x;
        // Halfway through, a flight is at 0.5 of its path, while a pop has already covered 0.75.
        const float k = slot.flies ? x * x * (3.0f - 2.0f * x) : 1.0f - left * left;
        if (wr::RectTransform* rect = label->Layout()) {
            rect->anchoredPosition = {slot.from.x + (slot.to.x - slot.from.x) * k,
                                      slot.from.y + (slot.to.y - slot.from.y) * k};
        }
        // A flight stays opaque for three quarters of its time; at 0.9 its alpha is 0.4.
        label->color.a = slot.flies ? std::min(1.0f, left * 4.0f) : left;
    }
}

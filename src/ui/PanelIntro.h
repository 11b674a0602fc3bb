#pragma once

#include "platform/core/Component.h"

namespace wr {
class DrawGroup;
class Image;
class RectTransform;
}  // namespace wr

// The way a panel or the menu comes on: its dimmer and its group fade in and its box rises into
// place over `seconds` of real time (so also while the game is paused), easing out. With
// reduced motion it only fades.
class PanelIntro : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    // Scene-set: the dimmer, its full alpha, the group that fades as one, the box and where it
    // rests.
    wr::Image* dimmer = nullptr;
    wr::DrawGroup* group = nullptr;
    float dimmerAlpha = 0.45f;
    wr::RectTransform* box = nullptr;
    float restY = 0.0f;
    float rise = 20.0f;
    float seconds = 0.2f;

    bool Settled() const { return t_ >= seconds; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply();
    float t_ = 0.0f;
};

#pragma once

#include "platform/core/Component.h"

namespace wr {
class Image;
}  // namespace wr

// A hand that drags the resting stick left and right during the movement lesson, for a player
// on a touch screen: it sways from one side to the other over the stick and goes as soon as a
// finger is down, the lesson is over, or the player steers with keys or a controller. It sits
// on the stick's base, so it is wherever the stick waits.
class TutorialDragHand : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr float kPeriodSeconds = 2.4f;
    static constexpr float kAlpha = 0.9f;

    wr::Image* hand = nullptr;  // scene-set
    // How far the fingertip goes either side of where it is put, in its canvas's units.
    float sway = 60.0f;  // scene-set

    bool Shown() const { return shown; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool Wanted() const;
    void Show(bool visible);

    float phase = 0.0f;
    float baseX = 0.0f;
    bool baseKnown = false;
    bool shown = true;
};

#pragma once

#include "input/ICustomTouchInput.h"
#include "input/TouchInput.h"
#include "platform/core/Component.h"
#include "platform/core/Vec3.h"
#include "platform/ui/PointerTarget.h"

namespace wr {
class Image;
}  // namespace wr

// The floating stick: it shows up where a finger goes down inside its area and reports the
// finger's direction from there while it drags. `bg` is the base (its pivot at its centre),
// `center` the handle inside it. With a `restAlpha` above 0 it waits faintly at `restAnchor`
// (a point of its area, 0..1) between touches, so a new player sees where the thumb goes —
// while the game takes touch as its source; a keys or controller player has no thumb there.
// Otherwise it is hidden until touched.
class TouchAxis : public wr::Component, public ICustomTouchInput, public wr::PointerTarget {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    wr::Image* bg = nullptr;      // scene-set
    wr::Image* center = nullptr;  // scene-set
    TouchInput::TouchAxisCode horizontal = TouchInput::TouchAxisCode::Horizontal;
    TouchInput::TouchAxisCode vertical = TouchInput::TouchAxisCode::Vertical;
    float deadZone = 0.0f;            // scene-set
    float restAlpha = 0.0f;           // scene-set
    wr::Vec2 restAnchor{0.5f, 0.5f};  // scene-set

    const wr::Vec3& InputVector() const { return inputVec; }

    void RegisterTouchInput() override;
    bool GetButtonDown() const override { return false; }
    bool GetButton() const override { return false; }
    bool GetButtonUp() const override { return false; }
    float GetAxis(TouchInput::TouchAxisCode touchAxisCode) const override;

    // Puts the base under the screen point.
    void MoveBgImg(wr::Vec3 pos);

    void OnPointerDown(const wr::PointerEventData& event) override;
    void OnDrag(const wr::PointerEventData& event) override;
    void OnPointerUp(const wr::PointerEventData& event) override;
    // Steering is play, not UI: the finger still counts for the play field.
    bool ClaimsPointer() const override { return false; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    // Follows the source: the resting stick comes and goes as the player changes device.
    void OnUpdate() override;

private:
    void Show(bool visible);
    // Between touches: faint at the rest point, or hidden.
    void Rest();
    // Whether the faint stick should wait between touches now.
    bool RestsVisibly() const;
    void SetAlpha(float alpha);

    wr::Vec3 inputVec;
    bool isRegistered = false;
    bool touched = false;
    bool restingVisibly = false;
    // The images' own alphas, restored under a finger.
    float bgAlpha = 1.0f;
    float centerAlpha = 1.0f;
};

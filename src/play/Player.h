#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"

namespace wr {
class Animator;
class BoxCollider2D;
class Camera;
class SceneObject;
}  // namespace wr

// The cat. Runs left and right under the horizontal input with acceleration and
// deceleration, never leaves the screen, and decides what a contact means: an
// enemy ends the run, a note item opens note mode (the tutorial's versions
// while the tutorial runs). Needs a box trigger collider and an animator (float
// "Horizontal", trigger "IsDead", state "Cat_Idle") on its object, which
// carries the tag "Player".
class Player : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    static constexpr float playerHalfSize = 0.08f;

    // Scene-set: top speed (units/s), and the rates (units/s²) at which the
    // velocity approaches it while input is held and returns to 0 without input.
    float speed = 9.0f;
    float walkAcceleration = 75.0f;
    float groundDeceleration = 70.0f;
    // Scene-set: marker points; the spawner aims enemies between their world x.
    wr::SceneObject* leftPos = nullptr;
    wr::SceneObject* rightPos = nullptr;

    // Moves to world x = 0, keeping the height.
    void SetPositionCenter();

    wr::Vec2 Velocity() const { return velocity; }
    bool IsDead() const { return isDead; }
    float ScreenLeft() const { return screenLeft; }
    float ScreenRight() const { return screenRight; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerBegin(wr::BoxCollider2D& other) override;

private:
    wr::BoxCollider2D* boxCollider = nullptr;
    wr::Vec2 velocity;
    wr::Animator* animator = nullptr;
    wr::Ref<wr::Camera> mainCam;
    float screenLeft = 0.0f;
    float screenRight = 0.0f;
    bool hasScreenBounds = false;
    bool isDead = false;
};

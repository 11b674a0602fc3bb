/*
 * Moves the cat each frame and turns trigger contacts into game events. The update eases a
 * sideways velocity towards the input, rotates the step into world space and holds the position
 * between edges read at creation. Contacts go to the game manager or, in tutorial mode, to the
 * tutorial manager. Both paths share isDead: an enemy contact sets it, and the update clears it
 * once the game manager no longer reports game over.
 */
#include "play/Player.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "play/PoolManager.h"
#include "tutorial/TutorialManager.h"

namespace {

// Moves current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta) {
    // The inclusive test lands exactly on the target, so a released cat ends at 0 instead of
    // swinging around it.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void Player::OnCreate() {
    boxCollider = Owner().GetComponent<wr::BoxCollider2D>();
    animator = Owner().GetComponent<wr::Animator>();
    mainCam = GetScene().MainCamera();
    // Taken once: the play field is laid out for one screen shape.
    if (wr::Camera* camera = mainCam.Get()) {
        screenLeft = camera->ViewportToWorldPoint({0.0f, 0.0f}).x;
        screenRight = camera->ViewportToWorldPoint({1.0f, 0.0f}).x;
        hasScreenBounds = true;
    } else {
        wr::Log::Warning("Player: no main camera, the screen edges do not hold the player");
    }
}

void Player::SetPositionCenter() {
    wr::SceneObject& self = Owner();
    self.SetPosition({0.0f, self.Position().y});
}

void Player::OnUpdate() {
    // isGameOver must be set before the update that follows a death; otherwise isDead is cleared
    // at once and the idle state replaces the death animation.
    if (isDead && !GameManager::Instance()->isGameOver) {
        // Revived or reset: back to life at once.
        if (animator != nullptr) {
            animator->Play("Cat_Idle");
        }
        isDead = false;
    }
    const float h = InputManager::Instance()->Horizontal.Value();
    if (animator != nullptr) {
        animator->SetFloat("Horizontal", std::fabs(h));
    }
    const float dt = GetTime().deltaTime;
    const float target = h != 0.0f ? h * speed : 0.0f;
    // With the default values, 0 to 9 takes 9 / 75 = 0.12 s and stopping 9 / 70, about 0.13 s.
    // Turning round counts as held input, so -9 to 9 uses the walking rate: 0.24 s.
    const float rate = h != 0.0f ? walkAcceleration : groundDeceleration;
    velocity.x = MoveTowards(velocity.x, target, rate * dt);

    wr::SceneObject& self = Owner();
    const float radians = self.Rotation() * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const wr::Vec2 step{(velocity.x * c - velocity.y * s) * dt,
                        (velocity.x * s + velocity.y * c) * dt};
    wr::Vec2 position = self.Position() + step;
    // Without a camera both edges are still 0, and the two clamps would pin the cat at x = -0.08.
    if (hasScreenBounds) {
        // Only the position is held: the velocity stays, so turning leaves the edge
        // at once.
        if (position.x <= screenLeft + playerHalfSize) {
            position.x = screenLeft + playerHalfSize;
        }
        if (position.x >= screenRight - playerHalfSize) {
            position.x = screenRight - playerHalfSize;
        }
    }
    self.SetPosition(position);
}

void Player::OnTriggerBegin(wr::BoxCollider2D& other) {
    GameManager* game = GameManager::Instance();
    const bool tutorial = game->inGameMode == GameManager::InGameMode::TUTORIAL;
    if (other.Owner().CompareTag("enemy")) {
        if (tutorial) {
            // The tutorial only warns; the cat does not die there.
            TutorialManager::Instance()->SetTutorialGameOver();
            return;
        }
        game->SetGameOver();
        // isDead makes the vibration, animation and sound play once per death, however many
        // enemies touch the cat.
        if (!isDead) {
            game->Vibrate(GameManager::kEnemyHitVibration);
            if (animator != nullptr) {
                animator->SetTrigger("IsDead");
            }
            SoundManager::Instance()->PlayOneShot("Cat meow 1", 1.0f);
            isDead = true;
        }
        return;
    }
    if (other.Owner().CompareTag("DropObject")) {
        SoundManager::Instance()->PlayOneShot(SoundManager::kCatchClip, 1.0f);
        // The burst is optional: FindPool stays silent for an unknown name, where SpawnObject
        // would log an error.
        if (PoolManager* pools = PoolManager::Instance();
            pools != nullptr && pools->FindPool("CatchBurst") != nullptr) {
            pools->SpawnObject("CatchBurst", other.Owner().Position(), 0.0f, 0.6f);
        }
        if (tutorial) {
            TutorialManager::Instance()->SetNoteMode();
            return;
        }
        game->SetNoteMode();
    }
}

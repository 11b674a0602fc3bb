#include "play/Enemy.h"

#include "audio/SoundManager.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "play/FallMotion.h"
#include "play/PoolManager.h"

void Enemy::OnCreate() {
    // A listener stored with the template must not survive into play.
    OnDespawn = EnemyEvent{};
    animator = Owner().GetComponent<wr::Animator>();
    collider2d = Owner().GetComponent<wr::BoxCollider2D>();
}

void Enemy::OnEnable() {
    // A landing or a hit switched it off for the previous hand-out.
    if (collider2d != nullptr) {
        collider2d->SetEnabled(true);
    }
    // And it must fall as a falling enemy, not lie there as the last one landed.
    if (animator != nullptr) {
        animator->Restart();
    }
}

void Enemy::SetEnemySpeed(float min, float max) {
    speed = GetEngine().GetRandom().Range(min, max);
}

void Enemy::OnUpdate() {
    wr::SceneObject& self = Owner();
    self.SetPosition(self.Position() +
                     FallMotion::Down(self.Rotation()) * (speed * GetTime().deltaTime));
}

void Enemy::Stop() {
    speed = 0.0f;
    if (collider2d != nullptr) {
        collider2d->SetEnabled(false);
    }
    if (animator != nullptr) {
        animator->SetTrigger("Dropped");
    }
}

void Enemy::OnTriggerBegin(wr::BoxCollider2D& other) {
    const bool gameOver = GameManager::Instance()->isGameOver;
    if (other.Owner().CompareTag("ground")) {
        // Lands also during game over, so that it goes back to its pool; only silently.
        Stop();
        if (!gameOver) {
            SoundManager::Instance()->PlayOneShot("Pop sounds 14", 1.0f);
        }
        // Dust where it hits the ground.
        // An effect, so a scene without its pool just goes without.
        if (PoolManager* pools = PoolManager::Instance();
            pools != nullptr && pools->FindPool("LandBurst") != nullptr) {
            const wr::Vec2 at = Owner().Position();
            pools->SpawnObject("LandBurst", {at.x, at.y - 0.3f}, 0.0f, 0.6f);
        }
        OnDespawn.Invoke(*this);
        return;
    }
    // During game over it passes the player and lands.
    if (other.Owner().CompareTag("Player") && !gameOver) {
        Stop();
        OnDespawn.Invoke(*this);
    }
}

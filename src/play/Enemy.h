#pragma once

#include "platform/core/Component.h"
#include "play/EnemyEvent.h"

namespace wr {
class Animator;
class BoxCollider2D;
}  // namespace wr

// A falling enemy. It falls straight down at the speed its spawner draws; on the ground, or on
// the player while the run is alive, it stops, plays its landing and raises OnDespawn once.
// Lives on pooled instances of the enemy template (tag "enemy", with a trigger collider and an
// animator whose trigger "Dropped" starts the landing).
class Enemy : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    EnemyEvent OnDespawn;

    // A fall speed drawn from [min, max], both ends included.
    void SetEnemySpeed(float min, float max);
    float Speed() const { return speed; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerBegin(wr::BoxCollider2D& other) override;

private:
    void Stop();

    wr::Animator* animator = nullptr;
    wr::BoxCollider2D* collider2d = nullptr;
    float speed = 0.0f;
};

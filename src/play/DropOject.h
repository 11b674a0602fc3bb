#pragma once

#include "platform/core/Component.h"

namespace wr {
class BoxCollider2D;
}

// A falling note item (tag "DropObject"). It falls straight down and, on the ground, lies
// there, still catchable, until the player catches it or the spawner clears the field.
class DropOject : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    // Scene-set: fall speed in world units per second.
    float speed = 2.0f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerBegin(wr::BoxCollider2D& other) override;

private:
    // The template's speed: a landing sets speed to 0, and a pooled item handed out again
    // must fall again.
    float templateSpeed = 2.0f;
};

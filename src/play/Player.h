#pragma once

#include "platform/Component.h"
#include "platform/SceneObject.h"

// Shell until the player lands: the call the game flow makes.
class Player : public wr::Component {
public:
    void SetPositionCenter() {
        const wr::Vec2 p = Owner().Position();
        Owner().SetPosition({0.0f, p.y});
    }
};

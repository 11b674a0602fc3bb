/*
 * Enters the box into the physics while enabled and reports size or offset changes made while it
 * is registered.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace wr {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    if (registered_) {
        GetEngine().Physics().Reshaped(*this);
    }
}

void BoxCollider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    if (registered_) {
        GetEngine().Physics().Reshaped(*this);
    }
}

Rect BoxCollider2D::WorldRect() const {
    // Position (10, 5), offset (1, 0) and size (4, 2) give a corner at (9, 4).
    return BoxAt(Owner().Position(), offset_, size_);
}

void BoxCollider2D::OnEnable() {
    GetEngine().Physics().Add(*this);
}

void BoxCollider2D::OnDisable() {
    GetEngine().Physics().Remove(*this);
}

}  // namespace wr

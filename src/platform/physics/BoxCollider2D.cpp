#include "platform/physics/BoxCollider2D.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace wr {

Rect BoxCollider2D::WorldRect() const {
    const Vec2 centre = Owner().Position() + offset;
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

void BoxCollider2D::OnEnable() {
    GetEngine().Physics().Add(*this);
}

void BoxCollider2D::OnDisable() {
    GetEngine().Physics().Remove(*this);
}

}  // namespace wr

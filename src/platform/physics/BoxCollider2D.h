#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"

namespace wr {

// An axis-aligned trigger box around its object. While enabled on an active object it takes
// part in the overlap tests of every fixed step.
class BoxCollider2D : public Component {
public:
    // Set through here, so that the physics' copy of the box follows.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    Rect WorldRect() const;
    // The world box of a collider of this size and offset on an object at `position`.
    static Rect BoxAt(Vec2 position, Vec2 offset, Vec2 size) {
        const Vec2 centre = position + offset;
        return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
    int Serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    Vec2 size_{1.0f, 1.0f};
    Vec2 offset_;
    int serial_ = 0;
    bool registered_ = false;
    std::size_t slot_ = 0;  // its body in the physics while registered
};

}  // namespace wr

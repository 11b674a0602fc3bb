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
    Vec2 size{1.0f, 1.0f};
    Vec2 offset;

    Rect WorldRect() const;
    int Serial() const { return serial_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    int serial_ = 0;
    bool registered_ = false;
    std::size_t slot_ = 0;  // its entry in the sweep while registered
    int contactCount_ = 0;  // live contacts, so that most removals need not look for any
};

}  // namespace wr

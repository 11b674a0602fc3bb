#pragma once

#include "platform/core/Vec2.h"

namespace wr {

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom left
};

}  // namespace wr

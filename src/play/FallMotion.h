#pragma once

#include "platform/core/Vec2.h"

// The falling things (enemies, note items, notes) all fall along their own vertical axis.
class FallMotion {
public:
    // Down along an object's own vertical axis; spawned without rotation, that is straight down.
    static wr::Vec2 Down(float rotationDegrees);
};

#pragma once

namespace wr {

class WebRequest;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Request };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    const WebRequest* request = nullptr;
};

}  // namespace wr

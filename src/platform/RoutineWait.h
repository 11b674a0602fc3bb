#pragma once

#include <functional>

namespace wr {

class WebRequest;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Request, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    const WebRequest* request = nullptr;
    const std::function<bool()>* until = nullptr;
};

}  // namespace wr

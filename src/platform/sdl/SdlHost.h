#pragma once

#include <functional>

namespace wr {

class Engine;
class SdlBackend;

// The desktop loop: measures each frame's real length, runs one engine frame, and holds the
// target rate through vsync or, where the display gives none, by sleeping out the rest of the
// frame. The browser's loop is the page's own animation callback instead.
class SdlHost {
public:
    // Called after every frame with its number; returning false ends the loop.
    using AfterFrame = std::function<bool(int frame)>;

    // Runs until the window closes or the game quits; returns the frames run.
    static int Run(Engine& engine, SdlBackend& backend, const AfterFrame& afterFrame = {});
};

}  // namespace wr

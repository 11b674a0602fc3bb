#pragma once

namespace wr {

class Engine;

// The device side of the frame loop: a window and its devices, or a headless stand-in.
class Backend {
public:
    virtual ~Backend() = default;
    // Real seconds since the previous frame. A windowed backend waits here to hold the target
    // frame rate; the headless one returns its virtual frame length at once.
    virtual double NextFrameDelta(int targetFrameRate) = 0;
    // Feeds the engine's input state with what the devices reported since the last call.
    virtual void Poll(Engine& engine) = 0;
    virtual void Render(Engine& engine) = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace wr

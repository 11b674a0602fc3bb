#pragma once

namespace wr {

class AudioCommandQueue;
class Engine;
class RenderList;

// The device side of a frame: a window and its devices, or a headless stand-in. The host that
// owns the backend also owns the loop: it paces frames (or lets the browser do it) and calls
// Engine::RunFrame, which never waits.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds the engine's input state with what the devices reported since the last call.
    virtual void Poll(Engine& engine) = 0;
    // The frame's render list in draw order; it stays valid until the next frame starts.
    virtual void Render(Engine& engine, const RenderList& list) = 0;
    // False for a backend that never looks at the list: the engine then builds it only when
    // someone asks for it (GetRenderList), from the scene as the frame left it.
    virtual bool DrawsRenderList() const { return true; }
    // The commands issued since the last call, in issue order; the engine clears the queue
    // afterwards.
    virtual void PlayAudio(Engine& engine, const AudioCommandQueue& commands) = 0;
    virtual bool QuitRequested() const = 0;
    // A buzz of the device in the player's hands, where it has one (a phone, a controller that
    // rumbles); a backend without one ignores it.
    virtual void Vibrate(float /*seconds*/) {}
};

}  // namespace wr

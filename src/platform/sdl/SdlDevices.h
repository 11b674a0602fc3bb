#pragma once

#include <vector>

#include "platform/core/Vec2.h"

union SDL_Event;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;

namespace wr {

class InputState;

// Keyboard, game controllers (SDL's standard layout, opened and closed as they are plugged in
// and out), touch and the mouse, fed into the engine's input state, with the kind of device
// used last (the mouse counts as a finger). Positions become screen
// pixels with the origin at the bottom left; on a high-DPI display the window's points are
// scaled to the drawable's pixels.
class SdlDevices {
public:
    // The finger id the left mouse button presses with (touch screens number theirs from 0).
    static constexpr int kMouseFingerId = -2;

    SdlDevices();
    ~SdlDevices();
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    // Sizes of the window in points and of its drawable in pixels.
    void SetWindowSize(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh);
    // The event's time stamp in seconds, on the clock SdlBackend sets as the poll time.
    static double Stamp(const SDL_Event& event);
    // A finger's down, dated when the screen saw it: in the browser that is the page event's
    // own time stamp, some way before SDL's handler ran and stamped it; elsewhere SDL's stamp.
    static double TouchStamp(const SDL_Event& event);
    // True when the event was a device event (and was fed into `input`).
    bool Handle(const SDL_Event& event, InputState& input);
    void OpenConnectedControllers(InputState& input);

    bool ControllerConnected() const { return !controllers_.empty(); }
    // Rumbles every open controller that can, for the given milliseconds.
    void Rumble(unsigned milliseconds);

private:
    Vec2 FromWindowPoint(float x, float y) const;
    Vec2 FromNormalised(float x, float y) const;
    void Open(int deviceIndex, InputState& input);
    void Close(int instanceId, InputState& input);

    std::vector<SDL_GameController*> controllers_;
    bool touchSeen_ = false;
    float pointsWide_ = 1.0f;
    float pointsHigh_ = 1.0f;
    float pixelsWide_ = 1.0f;
    float pixelsHigh_ = 1.0f;
};

}  // namespace wr

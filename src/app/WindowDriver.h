#pragma once

#include <SDL.h>

#include <functional>
#include <string_view>

namespace wr {
class Engine;
class SceneObject;
class SdlBackend;
}  // namespace wr

// Plays the game in a window by script: SDL events pushed onto the window's own queue (keys, a
// mouse that clicks widgets found by their path of object names, focus changes), read by the
// backend as the player's would be, and frames stepped at a steady 60 a second. The screenshot
// tour and the window tests use it.
class WindowDriver {
public:
    WindowDriver(wr::Engine& engine, wr::SdlBackend& backend)
        : engine_(engine), backend_(backend) {}

    void Step(int frames = 1);
    // Steps until `done` holds, at most `limit` frames; whether it came to hold.
    bool StepUntil(const std::function<bool()>& done, int limit = 600);

    static void PushKey(SDL_Keycode key, bool down);
    // A left button at a window point (origin at the top left).
    void PushMouse(int x, int y, bool down);
    void PushWindowEvent(SDL_WindowEventID id);

    // The object at a path of names ("MainMenu/StartButton"), or null.
    wr::SceneObject* Find(std::string_view path) const;
    // Whether the widget at the path is on screen.
    bool Showing(std::string_view path) const;
    // A click in the middle of the widget, the button held for one frame; false (and no click)
    // when the widget is not on screen.
    bool ClickOn(std::string_view path);
    // A click at a window point, held for one frame.
    void ClickAt(int x, int y);

private:
    wr::Engine& engine_;
    wr::SdlBackend& backend_;
};

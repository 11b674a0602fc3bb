/*
 * Plays the part of window, input devices and sound for an engine run by a script. Calls such as
 * PressKey put events in pending_, and Poll hands them to the engine's input state or screen in
 * the order they were queued, then empties the queue. PlayAudio copies the drained commands into a
 * log if asked to, and Render does nothing.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/audio/AudioCommandQueue.h"
#include "platform/core/Engine.h"

namespace wr {

// A positive frameSeconds wins over the target rate. Otherwise a target of 50 gives 0.02 s, and a
// zero or negative target falls back to 60 frames a second.
double HeadlessBackend::FrameSeconds(int targetFrameRate) const {
    if (frameSeconds > 0.0) {
        return frameSeconds;
    }
    return 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
}

void HeadlessBackend::Poll(Engine& engine) {
    InputState& input = engine.Input();
    for (const Event& e : pending_) {
        switch (e.kind) {
            case Event::Kind::Key:
                input.SetKey(e.key, e.down, e.time);
                // Only a press changes the last device; letting go of a key or button says nothing
                // new about what the player uses.
                if (e.down) {
                    input.SetLastDevice(InputDevice::Keyboard);
                }
                break;
            case Event::Kind::Button:
                input.SetButton(static_cast<ControllerButton>(e.code), e.down, e.time);
                if (e.down) {
                    input.SetLastDevice(InputDevice::Controller);
                }
                break;
            case Event::Kind::Axis:
                input.SetAxis(static_cast<ControllerAxis>(e.code), e.value);
                // A stick resting near its middle is not the player reaching for the pad.
                if (e.value > 0.5f || e.value < -0.5f) {
                    input.SetLastDevice(InputDevice::Controller);
                }
                break;
            case Event::Kind::Controller:
                // For this kind, down carries the connected state.
                input.SetControllerConnected(e.down);
                break;
            case Event::Kind::TouchDown:
                input.TouchDown(e.code, e.position, e.time);
                input.SetLastDevice(InputDevice::Touch);
                break;
            case Event::Kind::TouchMove:
                input.TouchMove(e.code, e.position);
                break;
            case Event::Kind::TouchUp:
                input.TouchUp(e.code, e.position);
                break;
            case Event::Kind::MouseDown:
                input.MouseDown(e.position);
                input.SetLastDevice(InputDevice::Touch);  // the mouse is a finger, as on SDL
                break;
            case Event::Kind::MouseMove:
                input.MouseMove(e.position);
                break;
            case Event::Kind::MouseUp:
                input.MouseUp(e.position);
                break;
            case Event::Kind::Screen: {
                Screen& screen = engine.GetScreen();
                // Screen events reuse the general fields: the width travels in code and the
                // height, as a float, in value.
                screen.width = e.code;
                screen.height = static_cast<int>(e.value);
                // This overwrites any earlier safe area, so a SafeArea event has to be queued
                // after the Screen event to last.
                screen.safeArea = screen.Bounds();
                break;
            }
            case Event::Kind::SafeArea:
                engine.GetScreen().safeArea = {e.position.x, e.position.y, e.size.x, e.size.y};
                break;
        }
    }
    // Clearing keeps the vector's capacity, so later frames reuse the storage reserved up front.
    pending_.clear();
}

// Nothing to draw: tests and --dump-render read the engine's render list.
void HeadlessBackend::Render(Engine& /*engine*/, const RenderList& /*list*/) {}

void HeadlessBackend::PlayAudio(Engine& engine, const AudioCommandQueue& commands) {
    if (!keepAudioLog) {
        return;
    }
    for (const AudioCommand& c : commands.Pending()) {
        // The values are matched to AudioRecord's fields by position, so the two orders must
        // change together.
        audioLog_.push_back({engine.GetTime().frameCount, c.type, c.source, std::string(c.clip),
                             c.volume, c.loop, c.flag, c.position});
    }
}

}  // namespace wr

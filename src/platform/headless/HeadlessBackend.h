#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioCommand.h"
#include "platform/core/Backend.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"

namespace wr {

// No window, no sound device. Every frame lasts exactly `frameSeconds` of a virtual clock (or
// one frame of the target rate when it is 0). Input is scripted: whatever a test queues is
// delivered at the next poll, so a test steps the real game frame by frame, deterministically.
// The render list stays with the engine; audio commands are dropped unless a log is asked for.
class HeadlessBackend : public Backend {
public:
    // An audio command as the backend received it, with the clip name copied out.
    struct AudioRecord {
        std::int64_t frame = 0;  // the engine's frame count when it was drained
        AudioCommand::Type type = AudioCommand::Type::Play;
        std::uint32_t source = 0;
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        bool flag = false;
        float position = 0.0f;  // Play: seconds into the clip
    };

    double frameSeconds = 0.0;
    // Off by default: a log that grows would allocate in steady play.
    bool keepAudioLog = false;
    // Off by default: nothing looks at a headless frame's render list unless asked for it, so
    // it is built only then (Engine::GetRenderList). On, every frame builds it, as a window's.
    bool buildRenderListEveryFrame = false;

    // The length of the next frame on the virtual clock.
    double FrameSeconds(int targetFrameRate) const;
    void Poll(Engine& engine) override;
    void Render(Engine& engine, const RenderList& list) override;
    bool DrawsRenderList() const override { return buildRenderListEveryFrame; }
    void PlayAudio(Engine& engine, const AudioCommandQueue& commands) override;
    bool QuitRequested() const override { return quit_; }
    // Counts the buzzes asked for, and keeps the length of the last.
    void Vibrate(float seconds) override {
        ++vibrations;
        lastVibrationSeconds = seconds;
    }
    int vibrations = 0;
    float lastVibrationSeconds = 0.0f;

    const std::vector<AudioRecord>& AudioLog() const { return audioLog_; }
    void ClearAudioLog() { audioLog_.clear(); }

    void PressKey(KeyCode key) { Queue({Event::Kind::Key, 0, true, 0.0f, {}, key}); }
    // Presses that happened at `time` on the virtual clock (the engine's unscaled time), for
    // presses between two frames: the next poll delivers them with that time.
    void PressKeyAt(KeyCode key, double time) {
        Event e{Event::Kind::Key, 0, true, 0.0f, {}, key};
        e.time = time;
        Queue(e);
    }
    void PressButtonAt(ControllerButton b, double time) {
        Event e{Event::Kind::Button, static_cast<int>(b), true};
        e.time = time;
        Queue(e);
    }
    void ReleaseKey(KeyCode key) { Queue({Event::Kind::Key, 0, false, 0.0f, {}, key}); }
    void PressButton(ControllerButton b) {
        Queue({Event::Kind::Button, static_cast<int>(b), true});
    }
    void ReleaseButton(ControllerButton b) {
        Queue({Event::Kind::Button, static_cast<int>(b), false});
    }
    void SetAxis(ControllerAxis a, float v) {
        Queue({Event::Kind::Axis, static_cast<int>(a), false, v});
    }
    void ConnectController(bool connected) { Queue({Event::Kind::Controller, 0, connected}); }
    void TouchDown(int finger, Vec2 screen) {
        Queue({Event::Kind::TouchDown, finger, true, 0.0f, screen});
    }
    // A finger that went down at `time` on the virtual clock, between two frames.
    void TouchDownAt(int finger, Vec2 screen, double time) {
        Event e{Event::Kind::TouchDown, finger, true, 0.0f, screen};
        e.time = time;
        Queue(e);
    }
    void TouchMove(int finger, Vec2 screen) {
        Queue({Event::Kind::TouchMove, finger, true, 0.0f, screen});
    }
    void TouchUp(int finger, Vec2 screen) {
        Queue({Event::Kind::TouchUp, finger, false, 0.0f, screen});
    }
    void MouseDown(Vec2 screen) { Queue({Event::Kind::MouseDown, 0, true, 0.0f, screen}); }
    void MouseMove(Vec2 screen) { Queue({Event::Kind::MouseMove, 0, true, 0.0f, screen}); }
    void MouseUp(Vec2 screen) { Queue({Event::Kind::MouseUp, 0, false, 0.0f, screen}); }
    void SetScreenSize(int width, int height) {
        Queue({Event::Kind::Screen, width, false, static_cast<float>(height)});
    }
    // A screen size resets the safe area to the whole screen; set this after it for a notch.
    void SetSafeArea(Rect area) {
        Queue({Event::Kind::SafeArea,
               0,
               false,
               0.0f,
               {area.x, area.y},
               KeyCode::None,
               {area.width, area.height}});
    }
    void RequestQuit() { quit_ = true; }

private:
    struct Event {
        enum class Kind {
            Key,
            Button,
            Axis,
            Controller,
            TouchDown,
            TouchMove,
            TouchUp,
            MouseDown,
            MouseMove,
            MouseUp,
            Screen,
            SafeArea
        };
        Event(Kind k, int c, bool d, float v = 0.0f, Vec2 p = {}, KeyCode kc = KeyCode::None,
              Vec2 s = {})
            : kind(k), code(c), down(d), value(v), position(p), key(kc), size(s) {}
        Kind kind;
        int code;
        bool down;
        float value;
        Vec2 position;
        KeyCode key;
        Vec2 size;
        double time = InputState::kAtPoll;
    };
    void Queue(const Event& event) { pending_.push_back(event); }

    // Room for a frame's worth of scripted input up front (a bot that turns within a frame
    // queues a release and a press), so that a scripted run allocates nothing in play.
    std::vector<Event> pending_ = [] {
        std::vector<Event> events;
        events.reserve(32);
        return events;
    }();
    std::vector<AudioRecord> audioLog_;
    bool quit_ = false;
};

}  // namespace wr

/*
 * Turns SDL events into the engine's input state: keys, controller buttons and axes, and pointers,
 * where the mouse and real fingers both arrive as touches. Handle sorts an event by its type,
 * sends codes through the translation functions, positions through FromNormalised or
 * FromWindowPoint and times through Stamp or TouchStamp, then writes the result to the InputState
 * it was given. Positions rest on the sizes last passed to SetWindowSize, so those have to be
 * current before pointer events are handled. Open and Close keep one list of open controllers,
 * which Rumble walks and the destructor closes.
 */
#include "platform/sdl/SdlDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"
#include "platform/input/InputState.h"

#ifdef __EMSCRIPTEN__
// The browser dates each touch event when the screen saw it (`timeStamp`, on the page's
// performance clock) and hands it to the page's handlers a while later, when the main thread is
// free; SDL stamps it only then. A listener ahead of SDL's (the window's capture phase) keeps
// each new finger's delay by its identifier, which is SDL's finger id. A delay outside 0..1 s is
// a browser whose stamps are on another clock: none is kept.
EM_JS(void, wr_watch_touch_delays, (), {
    if (Module["wrTouchDelay"]) {
        // A second SdlDevices on the same page must not add a second listener or throw away the
        // delays already kept.
        return;
    }
    Module["wrTouchDelay"] = {};
    window.addEventListener("touchstart",
                            function(e) {
                                // Both times are in milliseconds: a touch dated 5000 whose handler
                                // runs at 5012 has waited 12.
                                var delay = performance.now() - e.timeStamp;
                                var kept = delay >= 0 && delay < 1000 ? delay : 0;
                                // Only the fingers this event puts down are listed, so one already
                                // resting on the screen keeps its own delay.
                                for (var i = 0; i < e.changedTouches.length; ++i) {
                                    // Zero is stored too, so an identifier the browser uses again
                                    // does not inherit an earlier finger's delay.
                                    Module["wrTouchDelay"][e.changedTouches[i].identifier] = kept;
                                }
                            },
                            {capture : true, passive : true});
});
// Gives 0 when the listener was never set up or the finger has no entry, so the caller can
// subtract the result without a check.
EM_JS(double, wr_touch_delay_ms, (int id), {
    var delays = Module["wrTouchDelay"];
    return delays && delays[id] ? delays[id] : 0;
});
#endif

namespace wr {

namespace {

// Letters, digits and function keys are mapped by their distance from the first of their run:
// SDLK_c is 2 past SDLK_a, so it becomes KeyCode::A + 2. This needs KeyCode to keep each run
// unbroken and in the same order. Keys with no counterpart give None, which Handle drops.
KeyCode KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

// Count serves as "no such button": it is no valid button to pass to SetButton, so the caller has
// to test for it first.
ControllerButton ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return ControllerButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return ControllerButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return ControllerButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return ControllerButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return ControllerButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return ControllerButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return ControllerButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return ControllerButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return ControllerButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return ControllerButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return ControllerButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return ControllerButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_BACK:
            return ControllerButton::View;
        case SDL_CONTROLLER_BUTTON_START:
            return ControllerButton::Menu;
        default:
            return ControllerButton::Count;
    }
}

// Sticks read -1..1 with up and right positive (SDL's y grows downwards); triggers 0..1.
bool AxisFromSdl(Uint8 axis, Sint16 raw, ControllerAxis& out, float& value) {
    // SDL's raw range is lopsided, -32768..32767: the lowest value divides to about -1.00003, and
    // the clamp brings it back to -1.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            out = ControllerAxis::LeftX;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_LEFTY:
            out = ControllerAxis::LeftY;
            // A stick pushed fully up reads -32768 raw, so v is -1 and the value handed on is 1.
            value = -v;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            out = ControllerAxis::RightX;
            value = v;
            return true;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            out = ControllerAxis::RightY;
            value = -v;
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            out = ControllerAxis::LeftTrigger;
            value = std::max(0.0f, v);
            return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            out = ControllerAxis::RightTrigger;
            value = std::max(0.0f, v);
            return true;
        default:
            // Neither out nor value has been written here, so the caller may use them only after a
            // true result.
            return false;
    }
}

}  // namespace

// A failed start of the controller subsystem is only logged, as keys, mouse and touch do not
// depend on it.
SdlDevices::SdlDevices() {
#ifdef __EMSCRIPTEN__
    wr_watch_touch_delays();
#endif
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    }
}

SdlDevices::~SdlDevices() {
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
}

// Points are the units of mouse positions, pixels those of the drawable; they differ on a high-DPI
// display. Each size is held to at least 1 because FromWindowPoint divides by the point sizes.
void SdlDevices::SetWindowSize(int pointsWide, int pointsHigh, int pixelsWide, int pixelsHigh) {
    pointsWide_ = static_cast<float>(std::max(1, pointsWide));
    pointsHigh_ = static_cast<float>(std::max(1, pointsHigh));
    pixelsWide_ = static_cast<float>(std::max(1, pixelsWide));
    pixelsHigh_ = static_cast<float>(std::max(1, pixelsHigh));
}

// Scales points to pixels and flips y, as SDL counts down from the top and the engine up from the
// bottom. In a window of 1280x720 points and 2560x1440 pixels, the point (320, 180) scales to
// (640, 360) and comes out as (640, 1080).
Vec2 SdlDevices::FromWindowPoint(float x, float y) const {
    const float px = x * pixelsWide_ / pointsWide_;
    const float py = y * pixelsHigh_ / pointsHigh_;
    return {px, pixelsHigh_ - py};
}

// Finger positions come as fractions of the window, so the size in points plays no part: (0.25,
// 0.25) at 2560x1440 pixels gives (640, 1080).
Vec2 SdlDevices::FromNormalised(float x, float y) const {
    return {x * pixelsWide_, pixelsHigh_ - y * pixelsHigh_};
}

// A new rumble replaces one still running on that controller, and SDL stops it by itself when the
// time is up. Strengths run from 0 to 0xFFFF, so these are about 37% and 75%.
void SdlDevices::Rumble(unsigned milliseconds) {
    for (SDL_GameController* controller : controllers_) {
        // Both motors, the light one harder: a tap, not a shake. A controller without
        // motors says so, and that is all.
        SDL_GameControllerRumble(controller, 0x6000, 0xC000, milliseconds);
    }
}

void SdlDevices::OpenConnectedControllers(InputState& input) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks SDL has no controller mapping for are passed over, since their buttons and
        // axes have no standard names to translate.
        if (SDL_IsGameController(i)) {
            Open(i, input);
        }
    }
}

void SdlDevices::Open(int deviceIndex, InputState& input) {
    // The device index is only a place in the current list and can shift as devices come and go;
    // the instance id stays the same while the controller is connected.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A controller can be announced twice, by the walk in OpenConnectedControllers and by an added
    // event. Listed twice, it would leave an entry behind when Close removes one, and the list
    // would not become empty.
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
            return;
        }
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info(std::string("Game controller connected: ") + (name != nullptr ? name : "unnamed"));
    controllers_.push_back(controller);
    input.SetControllerConnected(true);
    input.SetLastDevice(InputDevice::Controller);
}

void SdlDevices::Close(int instanceId, InputState& input) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            // Erasing invalidates the iterator, so the loop has to be left before it advances.
            controllers_.erase(it);
            Log::Info("Game controller disconnected");
            break;
        }
    }
    // Buttons and axes are set without saying which controller they belong to, so they are let go
    // only when none is left: doing it earlier would also release what another controller holds.
    if (controllers_.empty()) {
        input.SetControllerConnected(false);
        // Let go of whatever the controller held, so no button or axis sticks.
        for (int b = 0; b < static_cast<int>(ControllerButton::Count); ++b) {
            input.SetButton(static_cast<ControllerButton>(b), false);
        }
        for (int a = 0; a < static_cast<int>(ControllerAxis::Count); ++a) {
            input.SetAxis(static_cast<ControllerAxis>(a), 0.0f);
        }
        // If the player has already moved on to another device, that choice stands.
        if (input.LastDevice() == InputDevice::Controller) {
            // The mouse does not set touchSeen_, so a player who has only used a mouse and a
            // controller falls back to Keyboard.
            input.SetLastDevice(touchSeen_ ? InputDevice::Touch : InputDevice::Keyboard);
        }
    }
}

// SDL stamps each event with its millisecond clock when the event arrived (in the browser,
// when the page's handler ran); the backend sets the same clock as the poll time.
double SdlDevices::Stamp(const SDL_Event& event) {
    // Milliseconds become seconds, the unit the poll time is given in: 12345 gives 12.345.
    return static_cast<double>(event.common.timestamp) / 1000.0;
}

double SdlDevices::TouchStamp(const SDL_Event& event) {
#ifdef __EMSCRIPTEN__
    // Moves the stamp back to when the screen saw the finger: 5.020 s with a kept delay of 12 ms
    // gives 5.008 s. The delay is recorded at touchstart, so this fits a finger going down and not
    // its later moves.
    return Stamp(event) - wr_touch_delay_ms(static_cast<int>(event.tfinger.fingerId)) / 1000.0;
#else
    return Stamp(event);
#endif
}

// True means the event belongs to the devices, even when it changed nothing, and the backend then
// looks at it no further.
bool SdlDevices::Handle(const SDL_Event& event, InputState& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats of a held key are no new presses, so they stop here before they can reach
            // SetKey with a later stamp.
            if (event.key.repeat != 0) {
                return true;
            }
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key != KeyCode::None) {
                input.SetKey(key, event.type == SDL_KEYDOWN, Stamp(event));
                // Only a press changes the last device: letting go of a key after picking up a
                // controller must not switch back to the keyboard.
                if (event.type == SDL_KEYDOWN) {
                    input.SetLastDevice(InputDevice::Keyboard);
                }
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removed event below it is an instance id;
            // the two are not interchangeable.
            Open(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const ControllerButton button = ButtonFromSdl(event.cbutton.button);
            if (button != ControllerButton::Count) {
                input.SetButton(button, event.type == SDL_CONTROLLERBUTTONDOWN, Stamp(event));
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    input.SetLastDevice(InputDevice::Controller);
                }
            }
            // Start and Back are the pad's back key: pause, resume, close the panel on top.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START ||
                event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) {
                // This comes on top of the button's own code, so one press of Start sets both Menu
                // and Escape.
                input.SetKey(KeyCode::Escape, event.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            ControllerAxis axis = ControllerAxis::Count;
            float value = 0.0f;
            if (AxisFromSdl(event.caxis.axis, event.caxis.value, axis, value)) {
                input.SetAxis(axis, value);
                // Small readings still reach SetAxis but do not claim the last device, so a
                // drifting stick cannot take over: 3000 raw is about 0.09, 20000 about 0.61. The
                // absolute value makes left and down count as well.
                if (std::fabs(value) > 0.5f) {
                    input.SetLastDevice(InputDevice::Controller);
                }
            }
            return true;
        }
        case SDL_FINGERDOWN:
            // Stays set once a finger has been seen; Close reads it to choose the device to fall
            // back to.
            touchSeen_ = true;
            input.SetLastDevice(InputDevice::Touch);
            input.TouchDown(static_cast<int>(event.tfinger.fingerId),
                            FromNormalised(event.tfinger.x, event.tfinger.y), TouchStamp(event));
            return true;
        case SDL_FINGERMOTION:
            input.TouchMove(static_cast<int>(event.tfinger.fingerId),
                            FromNormalised(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            input.TouchUp(static_cast<int>(event.tfinger.fingerId),
                          FromNormalised(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A touch screen also sends mouse events for its first finger: the finger counts.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                // The other mouse buttons end here too: they count as handled and do nothing.
                return true;
            }
            // The mouse is a finger, so the stick, the note buttons and the tap that starts a
            // stage work with it; the game has no use for a mouse of its own.
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.SetLastDevice(InputDevice::Touch);
                // One fixed id is enough, as only the left button makes a pointer; the move and
                // the release must use the same id to reach this touch.
                input.TouchDown(kMouseFingerId,
                                FromWindowPoint(static_cast<float>(event.button.x),
                                                static_cast<float>(event.button.y)),
                                Stamp(event));
            } else {
                input.TouchUp(kMouseFingerId, FromWindowPoint(static_cast<float>(event.button.x),
                                                              static_cast<float>(event.button.y)));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID &&
                (event.motion.state & SDL_BUTTON_LMASK) != 0) {
                // Moves count only while the left button is held, since a hovering mouse has no
                // touch down to move.
                input.TouchMove(kMouseFingerId,
                                FromWindowPoint(static_cast<float>(event.motion.x),
                                                static_cast<float>(event.motion.y)));
            }
            return true;
        default:
            // Quit, window and renderer events come out here and go on to the backend's own switch
            // in Poll.
            return false;
    }
}

}  // namespace wr

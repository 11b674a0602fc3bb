#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/SingletonBase.h"

class ICustomTouchInput;

// The registry of the on-screen touch controls. Each control registers itself under its code
// or codes when it is created; the input layer polls the registry by code once per frame.
// The static functions are the whole interface; behind them every engine has a registry of its
// own (the TouchInput singleton of its scene, made on first use), so the controls of one game
// never answer for another's.
class TouchInput : public SingletonBase<TouchInput> {
public:
    static constexpr const char* kObjectName = "TouchInput";

    enum class TouchButtonCode : int32_t {
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        LEFT_BTN = 4,
        RIGHT_BTN = 5,
        NONE = 6,
    };

    enum class TouchAxisCode : int32_t {
        Horizontal = 10000,
        Vertical = 10001,
    };

    // Buttons and axes share one map, keyed by the code's value: buttons 0..6, axes 10000 and
    // 10001. The first control under a code keeps it. A control leaves the map when it is
    // destroyed, so a lookup never reaches a control that is gone.
    std::map<int32_t, ICustomTouchInput*> dicTouchInput;

    static void RegisterTouchInput(TouchButtonCode butonCode, ICustomTouchInput* input);
    static void RegisterTouchInput(TouchAxisCode axisCode, ICustomTouchInput* input);

    // An unregistered code logs an error on every call and reads 0 or false.
    static float GetAxis(TouchAxisCode touchAxisCode);
    static bool GetButtonDown(TouchButtonCode touchButtonCode);
    static bool GetButton(TouchButtonCode touchButtonCode);
    static bool GetButtonUp(TouchButtonCode touchButtonCode);
    // When the control's last down happened (ICustomTouchInput::GetButtonDownTime); at the
    // poll, silently, for an unregistered code: its GetButtonDown has said so already.
    static double GetButtonDownTime(TouchButtonCode touchButtonCode);

    // The member name ("LEFT_BTN", "Horizontal"), or the number for a value that is no member.
    static std::string CodeName(TouchButtonCode code);
    static std::string CodeName(TouchAxisCode code);

    // The control under the code in the current engine's registry, or null.
    static ICustomTouchInput* Find(int32_t code);

    // Removes every entry of the control; ICustomTouchInput's destructor calls it.
    void Unregister(const ICustomTouchInput* input);

protected:
    void OnCreate() override;

private:
    static void Register(int32_t code, const std::string& name, ICustomTouchInput* input);
};

#pragma once

#include <string_view>

namespace wr {

// The standard game-controller layout: buttons by position, not by printed label.
enum class ControllerButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    View,
    Menu,
    Count
};

// Sticks read -1..1 (up and right positive); triggers read 0..1.
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

ControllerButton ControllerButtonFromName(std::string_view name);  // Count when unknown
ControllerAxis ControllerAxisFromName(std::string_view name);      // Count when unknown
std::string_view ControllerButtonName(ControllerButton button);
std::string_view ControllerAxisName(ControllerAxis axis);

}  // namespace wr

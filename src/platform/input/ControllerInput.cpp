/*
 * Converts controller buttons and axes to and from their names. Both directions use the same two
 * tables, in which an enumerator's value is the index of its name, so a name found at index 4 is
 * LeftShoulder.
 */
#include "platform/input/ControllerInput.h"

#include <array>

namespace wr {

namespace {
// The order must follow the enum. The array's size comes from Count, so a new enumerator without a
// name here still compiles and leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(ControllerButton::Count)> kButtons =
    {"A",          "B",      "X",        "Y",        "LeftShoulder", "RightShoulder", "LeftStick",
     "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight",    "View",          "Menu"};
constexpr std::array<std::string_view, static_cast<std::size_t>(ControllerAxis::Count)> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
}  // namespace

// The match is exact, including case.
ControllerButton ControllerButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (kButtons[i] == name) {
            return static_cast<ControllerButton>(i);
        }
    }
    return ControllerButton::Count;
}

ControllerAxis ControllerAxisFromName(std::string_view name) {
    for (std::size_t i = 0; i < kAxes.size(); ++i) {
        if (kAxes[i] == name) {
            return static_cast<ControllerAxis>(i);
        }
    }
    return ControllerAxis::Count;
}

std::string_view ControllerButtonName(ControllerButton button) {
    const auto i = static_cast<std::size_t>(button);
    // Count lies one past the table and gives an empty name, as does a negative value, which the
    // cast turns into a huge index.
    return i < kButtons.size() ? kButtons[i] : "";
}

std::string_view ControllerAxisName(ControllerAxis axis) {
    const auto i = static_cast<std::size_t>(axis);
    return i < kAxes.size() ? kAxes[i] : "";
}

}  // namespace wr

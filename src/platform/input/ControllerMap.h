#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/ControllerInput.h"

namespace wr {

// The controller input configuration: the names that game bindings use for controller buttons
// and axes ("A", "Left Bumper", "Leftstick Horizontal", ...), each mapped onto the standard
// controller layout. An axis name stands for a device axis or for a pair of buttons (the
// d-pad), which then reads -1, 0 or +1.
class ControllerMap {
public:
    struct AxisSource {
        // A device axis, or else (axis == Count) the button pair below.
        ControllerAxis axis = ControllerAxis::Count;
        ControllerButton negative = ControllerButton::Count;
        ControllerButton positive = ControllerButton::Count;
    };

    // Every name the game binds, on the standard layout: buttons "A", "B", "X", "Y",
    // "Leftstick", "Rightstick", "View", "Menu", "Left Bumper", "Right Bumper"; axes
    // "Leftstick Horizontal/Vertical", "Rightstick Horizontal/Vertical", "Dpad Horizontal/
    // Vertical" (the d-pad buttons), "Left Trigger", "Right Trigger". Sticks and the d-pad
    // read up and right positive.
    static ControllerMap Standard();

    // A mapping onto Count is refused with a log line; mapping a name again replaces it.
    void MapButton(std::string_view name, ControllerButton button);
    void MapAxis(std::string_view name, ControllerAxis axis);
    void MapAxis(std::string_view name, ControllerButton negative, ControllerButton positive);
    void Clear();

    std::optional<ControllerButton> FindButton(std::string_view name) const;
    std::optional<AxisSource> FindAxis(std::string_view name) const;

private:
    std::map<std::string, ControllerButton, std::less<>> buttons_;
    std::map<std::string, AxisSource, std::less<>> axes_;
};

}  // namespace wr

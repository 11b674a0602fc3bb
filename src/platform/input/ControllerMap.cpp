/*
 * Holds the names that bindings use and the controller inputs they stand for, in one table for
 * buttons and one for axes. The Map methods fill the tables, refusing Count as a target, and the
 * Find methods look names up, giving nullopt for an unknown one. Since the tables are separate, a
 * button and an axis may share a name.
 */
#include "platform/input/ControllerMap.h"

#include "platform/core/Log.h"

namespace wr {

ControllerMap ControllerMap::Standard() {
    ControllerMap map;
    // These are binding names, not those of ControllerButtonName: "Left Bumper" here is
    // "LeftShoulder" there. Lookups are exact, so spelling and case matter.
    map.MapButton("A", ControllerButton::A);
    map.MapButton("B", ControllerButton::B);
    map.MapButton("X", ControllerButton::X);
    map.MapButton("Y", ControllerButton::Y);
    map.MapButton("Leftstick", ControllerButton::LeftStick);
    map.MapButton("Rightstick", ControllerButton::RightStick);
    map.MapButton("View", ControllerButton::View);
    map.MapButton("Menu", ControllerButton::Menu);
    map.MapButton("Left Bumper", ControllerButton::LeftShoulder);
    map.MapButton("Right Bumper", ControllerButton::RightShoulder);
    map.MapAxis("Leftstick Horizontal", ControllerAxis::LeftX);
    map.MapAxis("Leftstick Vertical", ControllerAxis::LeftY);
    map.MapAxis("Rightstick Horizontal", ControllerAxis::RightX);
    map.MapAxis("Rightstick Vertical", ControllerAxis::RightY);
    map.MapAxis("Left Trigger", ControllerAxis::LeftTrigger);
    map.MapAxis("Right Trigger", ControllerAxis::RightTrigger);
    // The negative button comes first: left and down read -1, right and up +1.
    map.MapAxis("Dpad Horizontal", ControllerButton::DPadLeft, ControllerButton::DPadRight);
    map.MapAxis("Dpad Vertical", ControllerButton::DPadDown, ControllerButton::DPadUp);
    return map;
}

void ControllerMap::MapButton(std::string_view name, ControllerButton button) {
    // Returning before the table is touched leaves any earlier mapping of the name in force.
    if (button == ControllerButton::Count) {
        Log::Warning("Controller button name " + std::string(name) + " not mapped: no button");
        return;
    }
    buttons_.insert_or_assign(std::string(name), button);
}

void ControllerMap::MapAxis(std::string_view name, ControllerAxis axis) {
    if (axis == ControllerAxis::Count) {
        Log::Warning("Controller axis name " + std::string(name) + " not mapped: no axis");
        return;
    }
    // The button pair keeps its Count defaults, as only the device axis is used.
    axes_.insert_or_assign(std::string(name), AxisSource{axis});
}

void ControllerMap::MapAxis(std::string_view name, ControllerButton negative,
                            ControllerButton positive) {
    if (negative == ControllerButton::Count || positive == ControllerButton::Count) {
        Log::Warning("Controller axis name " + std::string(name) + " not mapped: no button");
        return;
    }
    // Count in the first field marks this as a button pair. Both MapAxis overloads write to one
    // table, so either replaces the other's entry for a name.
    axes_.insert_or_assign(std::string(name),
                           AxisSource{ControllerAxis::Count, negative, positive});
}

void ControllerMap::Clear() {
    buttons_.clear();
    axes_.clear();
}

std::optional<ControllerButton> ControllerMap::FindButton(std::string_view name) const {
    // The table's std::less<> lets it search by string_view without building a std::string.
    const auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<ControllerMap::AxisSource> ControllerMap::FindAxis(std::string_view name) const {
    const auto it = axes_.find(name);
    if (it == axes_.end()) {
        return std::nullopt;
    }
    // Returned as a copy, so it stays valid when the name is remapped or the map cleared.
    return it->second;
}

}  // namespace wr

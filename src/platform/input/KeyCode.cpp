/*
 * Translates between KeyCode values and their text names through one table indexed by the enum's
 * numeric value. Neither direction fails on input it doesn't know: both fall back to None.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace wr {

namespace {
// Entries must stand in the same order as the KeyCode enumerators, since position is the only
// link. A new key needs its name at the same place here; a missing entry still compiles and shifts
// the names after it.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kNames = {
    "None",      "A",         "B",          "C",           "D",
    "E",         "F",         "G",          "H",           "I",
    "J",         "K",         "L",          "M",           "N",
    "O",         "P",         "Q",          "R",           "S",
    "T",         "U",         "V",          "W",           "X",
    "Y",         "Z",         "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",    "LeftArrow",  "RightArrow",  "UpArrow",
    "DownArrow", "Space",     "Return",     "Escape",      "Backspace",
    "Tab",       "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F1",        "F2",        "F3",         "F4",          "F5",
    "F6",        "F7",        "F8",         "F9",          "F10",
    "F11",       "F12"};
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // Starts at 1 because index 0 is None, which the fallthrough returns anyway.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<KeyCode>(i);
        }
    }
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

}  // namespace wr

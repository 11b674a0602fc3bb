#pragma once

namespace wr {

// The kind of device the player used last: backends note it as they poll, so the game can
// follow the player from keys to a pad or a finger. A mouse counts as a finger.
enum class InputDevice { Keyboard, Controller, Touch };

}  // namespace wr

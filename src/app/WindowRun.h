#pragma once

#include "app/RunOptions.h"

// Plays the game in a window; the Screenshot run takes every screen off screen instead.
int RunWindow(const RunOptions& options);

namespace wr {
class SdlBackend;
class SdlDevices;
}  // namespace wr

// Points the game's input manager at the device the player used last (a touch, a controller's
// button or stick, a key); the window run calls it every frame unless --input fixed the source.
void FollowInputDevice(const wr::SdlDevices& devices);

// Makes the window's going to the background pause the game as its pause button does, when
// the button is there to press; the pause panel then waits for the player.
void PauseOnBackground(wr::SdlBackend& backend);

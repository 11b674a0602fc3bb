#pragma once

#include <cstdint>
#include <string_view>

namespace wr {

// One instruction to the backend's mixer. `source` is the id of the AudioSource that issued it;
// `clip` points at a name interned by the queue, so it lives as long as the engine.
struct AudioCommand {
    enum class Type : std::uint8_t {
        Play,      // start `clip` on the source `position` seconds in (looping when `loop`)
        Stop,      // stop what the source plays
        OneShot,   // play `clip` once on the source, at `volume` times the source's volume
        Volume,    // the source's volume becomes `volume`
        Mute,      // the source is muted (`flag`) or unmuted
        PauseAll,  // the app lost focus (`flag`) or got it back: hold or resume every source
    };
    Type type = Type::Play;
    std::uint32_t source = 0;
    std::string_view clip;
    float volume = 1.0f;
    bool loop = false;
    bool flag = false;
    // Play: where in the clip to start, in seconds; 0 is its beginning.
    float position = 0.0f;
};

}  // namespace wr

#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vec2.h"
#include "platform/input/PointerEvent.h"
#include "platform/storage/PreferenceStore.h"

namespace wr {

// A run's device input as the backend delivered it, frame by frame, with what the run started
// from (random seed, frame length, screen, preferences), so that feeding it back reproduces the
// run. On disk it is a small line-based text:
//
//   whisker-rain-input 1
//   seed 42
//   frame-seconds 0.016666666666666666
//   screen 1280 720
//   pref int IsBGMOn 1
//   pref text scoreString 120%2C3
//   12 key D 1
//   12 button A 0
//   13 axis LeftX -0.5
//   13 controller 1
//   14 pointer down 0 640 360
//   14 mouse 100 200
//   15 screen 800 600
//   frames 600
//   end
//
// Event lines start with the frame they were delivered in; frames never go back. "frames" and
// "end" close the file, so a cut-off file is told apart from a short run. Texts are
// percent-encoded (bytes outside printable ASCII, spaces and '%').
class InputRecording {
public:
    static constexpr std::string_view kMagic = "whisker-rain-input";
    static constexpr int kVersion = 1;
    // A recording larger than this is not one of ours.
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;
    // The most frames a recording may claim, the most a run may be given on the command line
    // (about 19 days of play): a tiny file must not make a replay run for ever.
    static constexpr std::int64_t kMaxFrames = 100000000;

    struct Event {
        enum class Kind : std::uint8_t { Key, Button, Axis, Controller, Pointer, Mouse, Screen };
        std::int64_t frame = 0;
        Kind kind = Kind::Key;
        // Key: KeyCode; Button: ControllerButton; Axis: ControllerAxis; Pointer: pointer id
        // (-1 the mouse); Screen: width.
        int code = 0;
        bool down = false;   // Key, Button: pressed; Controller: connected
        float value = 0.0f;  // Axis: the value; Screen: height
        PointerEvent::Kind pointer = PointerEvent::Kind::Down;
        Vec2 position;  // Pointer, Mouse: screen pixels, origin bottom left

        friend bool operator==(const Event&, const Event&) = default;
    };

    std::uint64_t seed = 1;
    double frameSeconds = 1.0 / 60.0;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<PreferenceStore::Entry> prefs;
    std::vector<Event> events;  // in frame order
    std::int64_t frames = 0;

    // The lines before the first event, and the closing lines.
    void WriteHeader(std::ostream& out) const;
    static void WriteEvent(std::ostream& out, const Event& event);
    static void WriteFooter(std::ostream& out, std::int64_t frames);
    // The whole recording as text.
    std::string ToText() const;

    // Null and a one-line reason (with the line number) when the text is not a recording of
    // this version.
    static std::optional<InputRecording> Parse(std::string_view text, std::string& error);
    static std::optional<InputRecording> Load(const std::filesystem::path& path,
                                              std::string& error);
};

}  // namespace wr

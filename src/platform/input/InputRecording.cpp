/*
 * Writes a recording as lines of text and reads it back. The writers check nothing, while the
 * reader refuses whatever is out of range or out of order, so a caller that builds events by hand
 * must keep to the reader's rules. Load reads the whole file and hands it to Parse, which walks
 * the lines once, keeps flags for how far the file has got and passes event lines to ParseEvent. A
 * failure yields no partial recording, only a reason in the error string.
 */
#include "platform/input/InputRecording.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <type_traits>

#include "platform/input/ControllerInput.h"
#include "platform/input/KeyCode.h"
#include "platform/text/FormatDecimal.h"
#include "platform/text/ParseDecimal.h"
#include "platform/text/ParseInteger.h"

namespace wr {

namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

// Keeps a text in one word on one line, since Words splits at spaces and Parse at line breaks. The
// '%' is escaped too, so that Decode can tell a real one from the start of an escape: "a b%"
// becomes "a%20b%25".
std::string Encode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and the shift below would
        // index outside kHex.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F || c == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

// Folds lower case to upper before the lookup, so 'c' and 'C' both give 12; -1 means the character
// is no hex digit.
int EscapeDigit(char c) {
    const auto at = kHex.find(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Undoes Encode, but also takes bytes that Encode would have escaped as they are. Only a '%'
// without two hex digits after it makes it fail.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2 and fails at i = 0, while "%41"
        // has size 3 and passes.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int hi = EscapeDigit(text[i + 1]);
        const int lo = EscapeDigit(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step then moves past the last one. In "%41B" i goes
        // from 0 to 2, then to 3 for the 'B'.
        i += 2;
    }
    return out;
}

// Fractions go through the decimal reader and writer, which work where the library has no
// floating-point from_chars and to_chars (the browser build).
template <class T>
std::string Number(T value) {
    // A 64-bit integer needs at most 20 characters, so to_chars cannot run out of room here and
    // its error code is not looked at.
    char buffer[64];
    if constexpr (std::is_floating_point_v<T>) {
        // A null end means nothing usable was written. The "0" keeps a word in that place, because
        // the reader counts the words on a line.
        char* end = FormatDecimal(buffer, buffer + sizeof buffer, value);
        return end == nullptr ? std::string("0") : std::string(buffer, end);
    } else {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
}

// Picks the reader from T at compile time and turns every result but Ok into false. Callers should
// not rely on value after a false. Parse also uses this to tell event lines, which start with a
// number, from the others.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        return ParseDecimal(text, value) == DecimalParse::Ok;
    } else {
        return ParseInteger(text, value) == IntegerParse::Ok;
    }
}

// Refuses NaN, which is not equal to itself, and the infinities, which lie beyond max. Pointer and
// mouse positions have no range check of their own, so this is the only one they get.
template <class T>
bool ParseFinite(std::string_view text, T& value) {
    return ParseNumber(text, value) && value == value && value <= std::numeric_limits<T>::max() &&
           value >= -std::numeric_limits<T>::max();
}

// Splits at spaces only and treats a run of them as one, so an empty word cannot come out. The
// words are views into the caller's text and are valid only as long as that text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::string_view PointerKindName(PointerEvent::Kind kind) {
    switch (kind) {
        case PointerEvent::Kind::Down:
            return "down";
        case PointerEvent::Kind::Up:
            return "up";
        case PointerEvent::Kind::Drag:
            return "drag";
    }
    // Reached only by a value outside the three kinds; the line still gets a word that
    // PointerKindFromName can read.
    return "down";
}

// Leaves kind as it was when the name is unknown.
bool PointerKindFromName(std::string_view name, PointerEvent::Kind& kind) {
    if (name == "down") {
        kind = PointerEvent::Kind::Down;
    } else if (name == "up") {
        kind = PointerEvent::Kind::Up;
    } else if (name == "drag") {
        kind = PointerEvent::Kind::Drag;
    } else {
        return false;
    }
    return true;
}

// Takes exactly "1" or "0"; "01" or "true" fails and leaves value alone.
bool ParseFlag(std::string_view text, bool& value) {
    if (text == "1" || text == "0") {
        value = text == "1";
        return true;
    }
    return false;
}

// A screen side, in pixels: a recording with a larger one is not ours.
constexpr int kMaxScreenSide = 1 << 15;

// Serves both the header's screen line and screen events, so the two have the same limits: 1 to
// 32768 on each side. The width may already be overwritten when the height fails, so callers must
// give up on false.
bool ParseScreen(std::string_view w, std::string_view h, int& width, int& height) {
    return ParseNumber(w, width) && ParseNumber(h, height) && width > 0 && height > 0 &&
           width <= kMaxScreenSide && height <= kMaxScreenSide;
}

// One event line after its frame number; false when it is not one.
bool ParseEvent(const std::vector<std::string_view>& w, InputRecording::Event& e) {
    using Kind = InputRecording::Event::Kind;
    // Parse has made sure of at least two words. Each branch below also asks for its exact word
    // count, so a known tag with a word too many or too few falls through to the final false. The
    // event may be half filled by then and must be dropped.
    const std::string_view tag = w[1];
    if (tag == "key" && w.size() == 4) {
        const KeyCode key = KeyCodeFromName(w[2]);
        e.kind = Kind::Key;
        e.code = static_cast<int>(key);
        return key != KeyCode::None && ParseFlag(w[3], e.down);
    }
    if (tag == "button" && w.size() == 4) {
        const ControllerButton button = ControllerButtonFromName(w[2]);
        e.kind = Kind::Button;
        e.code = static_cast<int>(button);
        return button != ControllerButton::Count && ParseFlag(w[3], e.down);
    }
    if (tag == "axis" && w.size() == 4) {
        const ControllerAxis axis = ControllerAxisFromName(w[2]);
        e.kind = Kind::Axis;
        e.code = static_cast<int>(axis);
        // The same range that InputState::SetAxis clamps to, but a value outside it, such as 1.5,
        // is refused here instead of clamped.
        return axis != ControllerAxis::Count && ParseFinite(w[3], e.value) && e.value >= -1.0f &&
               e.value <= 1.0f;
    }
    if (tag == "controller" && w.size() == 3) {
        e.kind = Kind::Controller;
        return ParseFlag(w[2], e.down);
    }
    if (tag == "pointer" && w.size() == 6) {
        e.kind = Kind::Pointer;
        // Ids start at -1, the mouse. Positions need only be finite; they are not held to the
        // screen size.
        return PointerKindFromName(w[2], e.pointer) && ParseNumber(w[3], e.code) && e.code >= -1 &&
               ParseFinite(w[4], e.position.x) && ParseFinite(w[5], e.position.y);
    }
    if (tag == "mouse" && w.size() == 4) {
        e.kind = Kind::Mouse;
        return ParseFinite(w[2], e.position.x) && ParseFinite(w[3], e.position.y);
    }
    if (tag == "screen" && w.size() == 4) {
        e.kind = Kind::Screen;
        // The height is read as an int so that a fraction is not accepted, then stored as a float.
        // At 32768 or less the float holds it exactly, and WriteEvent's cast gives the same number
        // back.
        int height = 0;
        if (!ParseScreen(w[2], w[3], e.code, height)) {
            return false;
        }
        e.value = static_cast<float>(height);
        return true;
    }
    return false;
}

}  // namespace

// The order matters to Parse: the magic word and version must be on the first line, and the seed
// and frame length must come before any event.
void InputRecording::WriteHeader(std::ostream& out) const {
    out << kMagic << ' ' << kVersion << '\n';
    out << "seed " << seed << '\n';
    out << "frame-seconds " << Number(frameSeconds) << '\n';
    out << "screen " << screenWidth << ' ' << screenHeight << '\n';
    // Keys must not be empty: the line would be one word short and Parse would refuse it.
    for (const PreferenceStore::Entry& p : prefs) {
        if (p.kind == PreferenceStore::Kind::Int) {
            out << "pref int " << Encode(p.key) << ' ' << p.intValue << '\n';
        } else {
            // An empty text still needs a word on the line.
            out << "pref text " << Encode(p.key) << ' ' << (p.text.empty() ? "%" : "")
                << Encode(p.text) << '\n';
        }
    }
}

// Writes only the fields that the event's kind uses; the others come back from Parse with their
// defaults. Events must be passed in frame order, from frame 1 on, or the text cannot be read
// back.
void InputRecording::WriteEvent(std::ostream& out, const Event& e) {
    out << e.frame << ' ';
    switch (e.kind) {
        case Event::Kind::Key:
            out << "key " << KeyCodeName(static_cast<KeyCode>(e.code)) << ' ' << (e.down ? 1 : 0);
            break;
        case Event::Kind::Button:
            out << "button " << ControllerButtonName(static_cast<ControllerButton>(e.code)) << ' '
                << (e.down ? 1 : 0);
            break;
        case Event::Kind::Axis:
            out << "axis " << ControllerAxisName(static_cast<ControllerAxis>(e.code)) << ' '
                << Number(e.value);
            break;
        case Event::Kind::Controller:
            out << "controller " << (e.down ? 1 : 0);
            break;
        case Event::Kind::Pointer:
            out << "pointer " << PointerKindName(e.pointer) << ' ' << e.code << ' '
                << Number(e.position.x) << ' ' << Number(e.position.y);
            break;
        case Event::Kind::Mouse:
            out << "mouse " << Number(e.position.x) << ' ' << Number(e.position.y);
            break;
        case Event::Kind::Screen:
            out << "screen " << e.code << ' ' << static_cast<int>(e.value);
            break;
    }
    out << '\n';
}

// The count must not be below the last event's frame. The line break after "end" is needed too,
// since Parse takes a last line without one as a cut-off file.
void InputRecording::WriteFooter(std::ostream& out, std::int64_t frames) {
    out << "frames " << frames << '\n' << "end\n";
}

std::string InputRecording::ToText() const {
    std::ostringstream out;
    WriteHeader(out);
    for (const Event& e : events) {
        WriteEvent(out, e);
    }
    WriteFooter(out, frames);
    return out.str();
}

// Lines must come in stages: the magic line, the settings, the events, "frames", then "end". The
// flags below record the stage reached, and each check relies on the ones before it having already
// returned or continued.
std::optional<InputRecording> InputRecording::Parse(std::string_view text, std::string& error) {
    InputRecording r;
    int lineNumber = 0;
    bool haveSeed = false;
    bool haveFrameSeconds = false;
    bool haveFrames = false;
    bool ended = false;
    bool inEvents = false;
    // Holds lineNumber by reference, so the message names the line being read at the time of the
    // call. It is for use inside the loop; errors about the whole text are set directly.
    auto Fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    // Every line the writer makes ends with a line break: without one the file was cut short.
    if (!text.empty() && text.back() != '\n' && text.substr(0, kMagic.size()) == kMagic) {
        // Applies only to text that starts with the magic word, so that some other file without a
        // final line break is reported as not a recording instead of as cut off.
        error = "the recording is cut off (its last line is incomplete)";
        return std::nullopt;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        // May point one past the end of the text after a last line without a break; the loop
        // condition then stops before it is used.
        at = end + 1;
        ++lineNumber;
        // Accepts files whose lines end in a carriage return and a line feed. Load reads in binary
        // mode, so the carriage return can arrive here.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> w = Words(line);
        // Checked before blank lines are skipped, so a blank first line is refused.
        if (lineNumber == 1) {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic) {
                return Fail("not an input recording (it must start with \"" + std::string(kMagic) +
                            " " + std::to_string(kVersion) + "\")");
            }
            if (!ParseNumber(w[1], version) || version != kVersion) {
                return Fail("recording version " + std::string(w[1]) + " is not " +
                            std::to_string(kVersion));
            }
            continue;
        }
        if (w.empty()) {
            continue;
        }
        // Blank lines have been skipped by now, so they may follow "end", but nothing else may.
        if (ended) {
            return Fail("text after \"end\"");
        }
        if (haveFrames) {
            if (w.size() == 1 && w[0] == "end") {
                ended = true;
                continue;
            }
            return Fail("only \"end\" may follow \"frames\"");
        }
        std::int64_t frame = 0;
        if (ParseNumber(w[0], frame)) {
            if (w.size() < 2) {
                return Fail("an event needs a kind");
            }
            if (!haveSeed || !haveFrameSeconds) {
                return Fail("events before the seed and the frame length");
            }
            // Equal frames are fine, as one frame can hold many events: 12, 12, 13 passes, while
            // 11 after 12 does not. Frames count from 1.
            if (frame < 1 || (!r.events.empty() && frame < r.events.back().frame)) {
                return Fail("frame " + std::string(w[0]) + " is out of order");
            }
            if (frame > kMaxFrames) {
                return Fail("frame " + std::string(w[0]) + " is over the limit of " +
                            std::to_string(kMaxFrames) + " frames");
            }
            Event e;
            e.frame = frame;
            if (!ParseEvent(w, e)) {
                return Fail("unreadable event \"" + std::string(line) + "\"");
            }
            r.events.push_back(e);
            // Closes the settings: from here on only events and "frames" are accepted.
            inEvents = true;
            continue;
        }
        const std::string_view tag = w[0];
        if (tag == "frames" && w.size() == 2) {
            // With the last event in frame 15, a count of 14 is refused and 15 is accepted. Zero
            // passes only when there are no events.
            if (!ParseNumber(w[1], r.frames) || r.frames < 0 ||
                (!r.events.empty() && r.events.back().frame > r.frames)) {
                return Fail("bad frame count " + std::string(w[1]));
            }
            if (r.frames > kMaxFrames) {
                return Fail("frame count " + std::string(w[1]) + " is over the limit of " +
                            std::to_string(kMaxFrames));
            }
            haveFrames = true;
            continue;
        }
        if (inEvents) {
            return Fail("\"" + std::string(tag) + "\" among the events");
        }
        // The flag in the condition makes a second seed line fall through to "unknown line"; the
        // frame length works the same way. A screen line may come again, and the last one wins.
        // Preferences are kept in file order, with repeats.
        if (tag == "seed" && w.size() == 2 && !haveSeed) {
            if (!ParseNumber(w[1], r.seed)) {
                return Fail("bad seed " + std::string(w[1]));
            }
            haveSeed = true;
        } else if (tag == "frame-seconds" && w.size() == 2 && !haveFrameSeconds) {
            if (!ParseFinite(w[1], r.frameSeconds) || r.frameSeconds <= 0.0 ||
                r.frameSeconds > 1.0) {
                return Fail("bad frame length " + std::string(w[1]));
            }
            haveFrameSeconds = true;
        } else if (tag == "screen" && w.size() == 3) {
            if (!ParseScreen(w[1], w[2], r.screenWidth, r.screenHeight)) {
                return Fail("bad screen size");
            }
        } else if (tag == "pref" && w.size() == 4 && (w[1] == "int" || w[1] == "text")) {
            PreferenceStore::Entry p;
            const std::optional<std::string> key = Decode(w[2]);
            if (!key.has_value() || key->empty()) {
                return Fail("bad preference key");
            }
            p.key = *key;
            if (w[1] == "int") {
                p.kind = PreferenceStore::Kind::Int;
                if (!ParseNumber(w[3], p.intValue)) {
                    return Fail("bad preference number " + std::string(w[3]));
                }
            } else {
                p.kind = PreferenceStore::Kind::Text;
                // A lone "%" stands for the empty text and must be caught before Decode, which
                // would refuse it. It cannot be mistaken for a real '%', which is written as
                // "%25".
                const std::optional<std::string> value =
                    w[3] == "%" ? std::optional<std::string>(std::string()) : Decode(w[3]);
                if (!value.has_value()) {
                    return Fail("bad preference text");
                }
                p.text = *value;
            }
            r.prefs.push_back(std::move(p));
        } else {
            return Fail("unknown line \"" + std::string(line) + "\"");
        }
    }
    if (lineNumber == 0) {
        error = "empty file";
        return std::nullopt;
    }
    // Catches a file that was cut between two lines, where the check for a final line break finds
    // nothing wrong.
    if (!ended) {
        error = "the recording is cut off (no \"frames\" and \"end\" lines)";
        return std::nullopt;
    }
    return r;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& path,
                                                   std::string& error) {
    std::error_code ec;
    // The size is taken first, so that the limit is applied before memory is set aside for the
    // text.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = path.string() + " is too large for an input recording";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps only the bytes that were read. If the file got shorter since its size was taken, the
    // zero bytes left over would otherwise trip the check below.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Encode writes a zero byte as "%00", so a raw one does not come from an encoded preference.
    if (text.find('\0') != std::string::npos) {
        error = path.string() + " is not a text file";
        return std::nullopt;
    }
    std::optional<InputRecording> r = Parse(text, error);
    if (!r.has_value()) {
        // Puts the path before Parse's reason, so the message names the file and then, where there
        // is one, the line.
        error = path.string() + ": " + error;
    }
    return r;
}

}  // namespace wr

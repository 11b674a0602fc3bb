/*
 * Checks the text form of an input recording from both sides: what is written must read back
 * exactly, and what is damaged must be refused with a usable reason. One sample recording feeds
 * the round trip, the random mangling and the file loading, so a new kind of event or preference
 * added to it is covered by all three. Parsing reports failure through an empty result plus an
 * error string. A recording that is accepted must have ordered frames within its length and a
 * positive frame time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/input/ControllerInput.h"
#include "platform/input/InputRecording.h"
#include "platform/input/KeyCode.h"
#include "support/ScratchFolder.h"

namespace wr {
namespace {

using Event = InputRecording::Event;

// Values are picked to break a careless writer or reader. The seed is the largest unsigned 64-bit
// number, which neither a signed type nor a double can hold, and 1/60, -0.3333333 and 719.9 have
// no exact binary form, so too few printed digits would change them. The preferences hold a space,
// a percent sign, a line break, an empty text, a key with spaces and non-ASCII text.
InputRecording Sample() {
    InputRecording r;
    r.seed = 18446744073709551615ULL;
    r.frameSeconds = 1.0 / 60.0;
    r.screenWidth = 1920;
    r.screenHeight = 1080;
    r.prefs = {{"IsBGMOn", PreferenceStore::Kind::Int, -7, {}},
               {"scoreString", PreferenceStore::Kind::Text, 0, "120,3 40%,1\nline"},
               {"empty key text", PreferenceStore::Kind::Text, 0, ""},
               {"한국어", PreferenceStore::Kind::Text, 0, "고양이"}};
    auto add = [&r](Event e) { r.events.push_back(e); };
    // Down and up of one key in the same frame: their order in the list is the only thing that
    // tells a tap from a release followed by a press.
    add({1, Event::Kind::Key, static_cast<int>(KeyCode::D), true, 0.0f, {}, {}});
    add({1, Event::Kind::Key, static_cast<int>(KeyCode::D), false, 0.0f, {}, {}});
    add({2, Event::Kind::Button, static_cast<int>(ControllerButton::DPadLeft), true, 0.0f, {}, {}});
    add({2,
         Event::Kind::Axis,
         static_cast<int>(ControllerAxis::LeftX),
         false,
         -0.3333333f,
         {},
         {}});
    add({3, Event::Kind::Controller, 0, true, 0.0f, {}, {}});
    add({3, Event::Kind::Pointer, 4, false, 0.0f, PointerEvent::Kind::Drag, {0.1f, 719.9f}});
    add({3, Event::Kind::Pointer, -1, false, 0.0f, PointerEvent::Kind::Up, {-5.0f, 1e6f}});
    add({9, Event::Kind::Mouse, 0, false, 0.0f, PointerEvent::Kind::Down, {12.5f, 3.0f}});
    // A screen event has no fields of its own: the width goes in the integer code and the height
    // in the float value.
    add({9, Event::Kind::Screen, 800, false, 600.0f, {}, {}});
    // Longer than the last event's frame, 9, so the length has to be stored and cannot be derived
    // from the events.
    r.frames = 12;
    return r;
}

TEST(InputRecording, EveryKindOfEventAndPreferenceSurvivesTheTextExactly) {
    const InputRecording r = Sample();
    const std::string text = r.ToText();
    std::string error;
    const auto back = InputRecording::Parse(text, error);
    ASSERT_TRUE(back.has_value()) << error << "\n" << text;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->frameSeconds, r.frameSeconds);
    EXPECT_EQ(back->screenWidth, 1920);
    EXPECT_EQ(back->screenHeight, 1080);
    EXPECT_EQ(back->prefs, r.prefs);
    EXPECT_EQ(back->events, r.events);
    // The length comes back as 12 although the last event is in frame 9.
    EXPECT_EQ(back->frames, 12);
    // Written again, it is the same text: nothing is lost or rounded on the way.
    EXPECT_EQ(back->ToText(), text);
    // One line per thing, and no raw space or line break inside a preference.
    EXPECT_NE(text.find("pref text scoreString 120,3%2040%25,1%0Aline\n"), std::string::npos)
        << text;
}

TEST(InputRecording, DamagedOrForeignTextIsRefusedWithTheReason) {
    {
        // The limit itself is still accepted; the table below refuses 100000001, so the two
        // together pin the boundary.
        std::string error;
        const auto longest = InputRecording::Parse(
            "whisker-rain-input 1\nseed 1\nframe-seconds 0.0166\nframes 100000000\nend\n", error);
        ASSERT_TRUE(longest.has_value()) << error;
        EXPECT_EQ(longest->frames, InputRecording::kMaxFrames);
    }
    const std::string good = Sample().ToText();
    const std::string head = "whisker-rain-input 1\nseed 1\nframe-seconds 0.0166\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The reason is a part of the expected message, not all of it. For "cut off" it is empty,
    // which is found in any string, because half the sample may end in the middle of any line;
    // that case checks just that the text is refused and some error is given.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"foreign", "[prefs]\nJelly=3\n", "line 1: not an input recording"},
        {"newer version", "whisker-rain-input 2\n", "version 2"},
        {"cut off", good.substr(0, good.size() / 2), ""},
        {"no end", head + "3 key A 1\nframes 5\n", "cut off"},
        {"after end", head + "frames 5\nend\n4 key A 1\n", "after \"end\""},
        {"frames go back", head + "5 key A 1\n4 key A 0\nframes 9\nend\n", "line 5: frame 4"},
        {"frame zero", head + "0 key A 1\nframes 9\nend\n", "out of order"},
        {"event past the end", head + "7 key A 1\nframes 5\nend\n", "bad frame count"},
        {"unknown key", head + "3 key Banana 1\nframes 5\nend\n", "unreadable event"},
        {"bad flag", head + "3 key A yes\nframes 5\nend\n", "unreadable event"},
        {"axis out of range", head + "3 axis LeftX 1.5\nframes 5\nend\n", "unreadable event"},
        {"axis not a number", head + "3 axis LeftX nan\nframes 5\nend\n", "unreadable event"},
        {"pointer short", head + "3 pointer down 0 5\nframes 5\nend\n", "unreadable event"},
        {"huge screen", head + "3 screen 99999999 5\nframes 5\nend\n", "unreadable event"},
        {"events first", "whisker-rain-input 1\n3 key A 1\n", "before the seed"},
        {"header among events", head + "3 key A 1\nseed 4\nframes 5\nend\n", "among the events"},
        {"bad seed", "whisker-rain-input 1\nseed -1\n", "bad seed"},
        {"zero frame length", "whisker-rain-input 1\nseed 1\nframe-seconds 0\n", "frame length"},
        {"bad escape", "whisker-rain-input 1\npref text k %G1\n", "preference text"},
        {"unknown line", head + "colour blue\n", "unknown line"},
        // A replay runs every frame it claims: no more than a run may be given.
        {"endless", head + "frames 9223372036854775807\nend\n", "over the limit of 100000000"},
        {"one too many", head + "frames 100000001\nend\n", "over the limit"},
        {"event past the limit", head + "100000001 key A 1\nframes 100000001\nend\n",
         "frame 100000001 is over the limit"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Whatever a disk or a person does to a recording, reading it ends with a recording or with a
// reason, never with a crash or a recording that breaks the rules a replay relies on.
TEST(InputRecording, MangledRecordingsAreReadOrRefusedNeverMisread) {
    const std::string good = Sample().ToText();
    // A fixed seed and plain remainders instead of library distributions give the same edits with
    // every standard library, so a failing round can be repeated.
    std::mt19937 random(20261223);
    for (int i = 0; i < 3000; ++i) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
                case 0:
                    text[at] = static_cast<char>(random() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + random() % 8);
                    break;
                case 2:
                    // Seven characters to pick from, all with a meaning in the format or in its
                    // numbers: separators, digits, a sign, the escape mark and a line break.
                    text.insert(at, 1, " 0-9x%\n"[random() % 7]);
                    break;
                default:
                    text.resize(at);
                    break;
            }
            // Erasing or cutting at position 0 can leave nothing, and the next edit takes a
            // remainder by the text's size, which must not be zero.
            if (text.empty()) {
                text = "x";
            }
        }
        std::string error;
        const auto r = InputRecording::Parse(text, error);
        if (!r.has_value()) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        for (std::size_t k = 0; k < r->events.size(); ++k) {
            EXPECT_GE(r->events[k].frame, 1);
            EXPECT_LE(r->events[k].frame, r->frames);
            // Equal frames are allowed, as several events may share one; going back is not.
            if (k > 0) {
                EXPECT_GE(r->events[k].frame, r->events[k - 1].frame);
            }
        }
        // A frame time that is not a number fails here as well, since comparing it with zero gives
        // false.
        EXPECT_GT(r->frameSeconds, 0.0);
    }
}

TEST(InputRecording, LoadNamesTheFileAndRefusesWhatIsNotText) {
    const ScratchFolder scratch;
    const std::filesystem::path& dir = scratch.Path();
    // Shared by all the loads below, so each message check also shows that the load before it
    // wrote its own reason.
    std::string error;
    EXPECT_FALSE(InputRecording::Load(dir / "missing.txt", error).has_value());
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;

    const auto binary = dir / "binary.bin";
    {
        std::ofstream out(binary, std::ios::binary);
        // The first line is a valid one, so the refusal must come from the zero bytes. They are
        // built with a count because a plain literal would end at the first of them when streamed.
        out << "whisker-rain-input 1\n" << std::string(3, '\0') << "frames 0\nend\n";
    }
    EXPECT_FALSE(InputRecording::Load(binary, error).has_value());
    EXPECT_NE(error.find("not a text file"), std::string::npos) << error;

    const auto good = dir / "good.txt";
    {
        // Binary mode keeps line breaks as they are on every platform. The inner scope closes the
        // stream, so the whole text is on disk before it is loaded.
        std::ofstream out(good, std::ios::binary);
        out << Sample().ToText();
    }
    const auto loaded = InputRecording::Load(good, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->events, Sample().events);
}

}  // namespace
}  // namespace wr

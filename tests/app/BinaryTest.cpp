/*
 * Runs the built game as a separate process and checks what a user or script sees: exit status,
 * preference commands, the headless summary and the render dump. Each run is a new process, so a
 * value set by one command and read by the next has been through the preference file. Every test
 * that touches preferences names a file in its own scratch folder, which keeps the user's settings
 * out of it. The last test calls the dump's print function directly, with item texts that the
 * scene would not supply.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "platform/render/RenderList.h"
#include "scene/SceneLayout.h"

#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

using wr::RunGameBinary;

TEST(Binary, VersionHelpAndBadUsage) {
    auto version = RunGameBinary("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(version.out.rfind("whisker-rain ", 0), 0u) << version.out;
    auto help = RunGameBinary("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--prefs FILE"), std::string::npos);
    // Status 2 stands for wrong usage: an unknown option, an unknown command, and an option
    // without its value.
    EXPECT_EQ(RunGameBinary("--bogus").status, 2);
    EXPECT_EQ(RunGameBinary("frobnicate").status, 2);
    EXPECT_EQ(RunGameBinary("--prefs").status, 2);
}

TEST(Binary, PrefsCommandsWorkOnTheChosenFile) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir.Path() / "p.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(prefs + "prefs set Jelly 42").status, 0);
    EXPECT_EQ(RunGameBinary(prefs + "prefs set-text Language 23").status, 0);
    EXPECT_EQ(RunGameBinary(prefs + "prefs set scoreString 500,7,300,2").status, 0);

    EXPECT_EQ(RunGameBinary(prefs + "prefs get Jelly").out, "42\n");
    EXPECT_EQ(RunGameBinary(prefs + "prefs get scoreString").out, "500,7,300,2\n");
    // An absent key is no error: the status is 0 and the output is empty, without even a newline.
    auto missing = RunGameBinary(prefs + "prefs get Nothing");
    EXPECT_EQ(missing.status, 0);
    EXPECT_EQ(missing.out, "");
    auto list = RunGameBinary(prefs + "prefs list");
    // Each listed entry is name, type and value with tabs between, so the type shows which kind of
    // set stored it.
    EXPECT_NE(list.out.find("Jelly\tint\t42"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Language\ttext\t23"), std::string::npos) << list.out;

    // Another file is another store.
    const std::string other = "--prefs '" + (dir.Path() / "other.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(other + "prefs get Jelly").out, "");
}

TEST(Binary, HeadlessRunStartsTheRealSceneWithThePreferenceFile) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir.Path() / "p.txt").string() + "' ";
    EXPECT_EQ(RunGameBinary(prefs + "prefs set Jelly 12").status, 0);
    // The numbers are score and stage pairs stored worst first: 300 in stage 2, then 500 in stage
    // 7. The pairs have to move as wholes when start-up orders them.
    EXPECT_EQ(RunGameBinary(prefs + "prefs set-text scoreString 300,2,500,7").status, 0);
    auto run = RunGameBinary(prefs + "--headless --frames 5");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("mode MENU\nstage 1\nscore 0\njelly 12\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(RunGameBinary(prefs + "prefs get scoreString").out, "500,7,300,2\n")
        << "start-up writes the records back in order";

    // A count that is no number and a negative one are both refused as wrong usage.
    EXPECT_EQ(RunGameBinary(prefs + "--headless --frames abc").status, 2);
    EXPECT_EQ(RunGameBinary(prefs + "--headless --frames -3").status, 2);
}

namespace {

// Splits the dump into its items, one vector of fields a line.
std::vector<std::vector<std::string>> TabLines(const std::string& out) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find('\t') == std::string::npos) {
            continue;  // log lines
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        // The condition finds the next tab and stores it, so the loop ends when none is left and
        // the step moves start just past it.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            fields.push_back(line.substr(start, tab - start));
        }
        // What follows the last tab is added even when empty: "a\tb\t" gives three fields. A
        // sprite's empty text needs this to count as the ninth.
        fields.push_back(line.substr(start));
        lines.push_back(fields);
    }
    return lines;
}

}  // namespace

TEST(Binary, DumpRenderPrintsTheLastFrameOneItemALineInScreenPixelsFromTheTopLeft) {
    wr::ScratchFolder dir;
    const std::string prefs = "--prefs '" + (dir / "p.txt").string() + "' ";
    auto run = RunGameBinary(prefs + "--headless --frames 5 --dump-render --screen 800x600");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("mode "), std::string::npos) << "the items, not the summary";
    // First the game's state as one line of JSON, from the same snapshot as the summary.
    const std::size_t header = run.out.find("# state {");
    ASSERT_NE(header, std::string::npos) << run.out;
    // Cut at the first newline after the header, so the fields are looked for in the state line
    // alone.
    const std::string state = run.out.substr(header, run.out.find('\n', header) - header);
    // Without a tab the state line is passed over by TabLines and cannot be taken for an item.
    EXPECT_EQ(state.find('\t'), std::string::npos);
    for (const char* field :
         {"\"mode\":\"MENU\"", "\"stage\":1,", "\"score\":0,", "\"menuOn\":1,",
          "\"screenWidth\":800,", "\"screenHeight\":600,", "\"frame\":5,", "\"timeScale\":1.000"}) {
        EXPECT_NE(state.find(field), std::string::npos) << field << " in " << state;
    }
    const auto lines = TabLines(run.out);
    // The world's three sprites first, then the menu's widgets on the canvas.
    ASSERT_GT(lines.size(), 3u) << run.out;
    // The field count also guards the indexing below, which reads up to the ninth field.
    for (const auto& fields : lines) {
        ASSERT_EQ(fields.size(), 9u);
        EXPECT_TRUE(fields[0] == "sprite" || fields[0] == "text") << fields[0];
        if (fields[0] == "sprite") {
            EXPECT_EQ(fields[8], "") << "no text on a sprite";
        }
    }
    // The 16:9 world is letterboxed into 800x450 in the middle of the screen: 450 pixels show
    // 10 units, 45 a unit, the world's origin at (400, 300) from the top left.
    constexpr float kUnit = 45.0f;
    // The sky is enlarged by this factor about the screen's centre, hence half the view times the
    // factor taken off 400 and 300.
    constexpr float kReach = SceneLayout::kSceneryReach;
    struct Expected {
        const char* name;
        const char* layer;
        const char* order;
        float x, y, width, height;
    };
    // Four half widths are twice the world's width, so the ground runs past the view on both
    // sides.
    const float groundWidth = SceneLayout::kHalfWidth * 4.0f * kUnit;
    // World heights count upwards and screen ones downwards, so a box's top is 300 minus its upper
    // edge in units times 45.
    const Expected expected[] = {
        // The letterboxed view and past it into the bands, centred on it.
        {"Sky", "0", "-100", 400.0f - 400.0f * kReach, 300.0f - 225.0f * kReach, 800.0f * kReach,
         450.0f * kReach},
        {"Ground", "0", "-10", 400.0f - groundWidth / 2.0f,
         300.0f - SceneLayout::kGroundTop * kUnit, groundWidth,
         SceneLayout::kGroundThickness * kUnit},
        {"Player", "0", "10", 400.0f - SceneLayout::kPlayerWidth / 2.0f * kUnit,
         300.0f - (SceneLayout::kPlayerY + SceneLayout::kPlayerHeight / 2.0f) * kUnit,
         SceneLayout::kPlayerWidth * kUnit, SceneLayout::kPlayerHeight * kUnit},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& f = lines[i];
        EXPECT_EQ(f[1], expected[i].name);
        EXPECT_EQ(f[2], expected[i].layer);
        EXPECT_EQ(f[3], expected[i].order);
        // The dump prints one decimal, which can be off by 0.05; the tolerance is just above that.
        EXPECT_NEAR(std::stof(f[4]), expected[i].x, 0.06f);
        EXPECT_NEAR(std::stof(f[5]), expected[i].y, 0.06f);
        EXPECT_NEAR(std::stof(f[6]), expected[i].width, 0.06f);
        EXPECT_NEAR(std::stof(f[7]), expected[i].height, 0.06f);
    }

    const auto standard =
        TabLines(RunGameBinary(prefs + "--headless --frames 5 --dump-render").out);
    ASSERT_FALSE(standard.empty());
    // Item 1 is the ground, twice as wide as the view. A 1280x720 screen is 16:9 and has no bands,
    // so that makes 2 x 1280.
    EXPECT_EQ(standard[1][6], "2560.0") << "1280x720 unless told";
    // A zero, a missing half, a negative, an oversized width and a capital X: each has to stop the
    // run instead of falling back to the default size.
    for (const char* bad : {"0x600", "800", "x600", "800x", "-8x6", "8x-6", "20000x600", "8X6"}) {
        EXPECT_EQ(RunGameBinary(prefs + "--headless --screen " + bad).status, 2) << bad;
    }
}

TEST(Binary, DumpedTextKeepsEveryItemOnOneLineOfNineFields) {
    wr::RenderList list;
    wr::RenderItem item;
    item.kind = wr::RenderItem::Kind::Text;
    // A raw tab here would add a field and a raw newline in the text would split the item, so both
    // have to come out escaped.
    item.objectName = "Popup\tTitle";
    item.sortingLayer = 2;
    item.order = -1;
    item.box = {1.5f, 2.0f, 300.0f, 40.5f};
    // The backslash is doubled in the output, which keeps a real one apart from those that begin
    // an escape.
    item.text = "line one\nline two\\end";
    list.Add(item);
    // A table's text must not reach the terminal as control bytes (colours, a bell, a title);
    // letters beyond ASCII stay as they are.
    item.objectName = "Caption";
    // The zero byte is appended as a char, because a literal holding it would be cut off there
    // when turned into a string.
    const std::string controls = std::string("bell\a esc\x1b[31m nul") + '\0' + "del\x7f 비";
    item.text = controls;
    // Only the name and the text have changed, so the second line repeats the layer, order and box
    // of the first.
    list.Add(item);
    // The temporary file is removed when it is closed, so nothing is left behind.
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    PrintRenderList(list, out);
    std::rewind(out);
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, out);
    std::fclose(out);
    // Built from the byte count and not up to the first zero, so a zero byte that slipped through
    // would make the comparison fail.
    EXPECT_EQ(std::string(buffer, n),
              "text\tPopup\\tTitle\t2\t-1\t1.5\t2.0\t300.0\t40.5\tline one\\nline two\\\\end\n"
              "text\tCaption\t2\t-1\t1.5\t2.0\t300.0\t40.5\t"
              "bell\\x07 esc\\x1B[31m nul\\x00del\\x7F 비\n");
}

/*
 * Checks the --safe-area option at two levels: the text parser by itself, then the built game
 * started with the option on its command line. The parser gives either four insets in the order
 * left, top, right, bottom or an empty optional. The program turns a value it refuses into exit
 * status 2 with output that names the option.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRun.h"
#include "support/RunBinary.h"
#include "support/ScratchFolder.h"

TEST(SafeAreaOption, FourPixelCountsOrNothing) {
    struct Case {
        const char* text;
        bool valid;
        SafeAreaInsets insets;
    };
    const Case cases[] = {
        {"47,0,47,21", true, {47.0f, 0.0f, 47.0f, 21.0f}},
        {"0,0,0,0", true, {}},
        {"1.5,2,3,4", true, {1.5f, 2.0f, 3.0f, 4.0f}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        {"1,,3,4", false, {}},
        {"-1,0,0,0", false, {}},
        {"a,b,c,d", false, {}},
        {"nan,0,0,0", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseSafeAreaInsets(c.text);
        // This must stop the test on a mismatch, because the checks below dereference the
        // optional.
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed->left, c.insets.left);
            EXPECT_EQ(parsed->top, c.insets.top);
            EXPECT_EQ(parsed->right, c.insets.right);
            EXPECT_EQ(parsed->bottom, c.insets.bottom);
        }
    }
}

TEST(SafeAreaOption, TheBinaryRunsInsideTheInsetsAndRefusesBadOnes) {
    wr::ScratchFolder folder;
    const std::string prefs = "--prefs '" + (folder.Path() / "prefs").string() + "' ";
    const wr::BinaryResult ok =
        wr::RunGameBinary(prefs + "--headless --frames 3 --safe-area 47,0,47,21");
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("mode MENU"), std::string::npos) << ok.out;
    // The last value is four plain non-negative counts, but left and right together take 700 + 700
    // = 1400 pixels of width.
    for (const char* bad : {"--safe-area 1,2,x,4", "--safe-area", "--safe-area 700,0,700,0"}) {
        SCOPED_TRACE(bad);
        const wr::BinaryResult refused = wr::RunGameBinary(prefs + "--headless " + bad);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.out.find("--safe-area"), std::string::npos) << refused.out;
    }
}

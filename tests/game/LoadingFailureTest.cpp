/*
 * Starts the game on private copies of its resources whose stage table has been broken in one of
 * three ways, each once in English and once in Korean. The table is broken and the language stored
 * before the fixture is built on them. Three frames later the mode must still be TABLE_LOAD, with
 * the panel up and the failure text on it, and ten more frames must pass without another error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/LocalizationDataManager.h"
#include "platform/core/CapturingLogSink.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;
namespace fs = std::filesystem;

// A stage table that cannot be read used to leave the loading screen up for good with one line
// on the terminal. The screen now says which table and why, in the player's language, and the
// game goes on running frames (so the window answers and closes).
TEST(LoadingFailure, AnUnreadableStageTableIsShownWithItsReasonInBothLanguages) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& table)> breakIt;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& table) { fs::remove(table); }, "there is no file"},
        {"folder",
         [](const fs::path& table) {
             fs::remove(table);
             fs::create_directory(table);
         },
         "is a folder, not a file"},
        {"link loop",
         [](const fs::path& table) {
             fs::remove(table);
             // The link's target is its own bare file name, which is looked up in the link's
             // folder and so leads back to itself: the name exists, unlike in the missing case,
             // but following it never reaches a file.
             fs::create_symlink(table.filename(), table);
         },
         "is a loop of symbolic links"},
    };
    for (const Case& c : cases) {
        for (const int language :
             {LocalizationDataManager::kEnglish, LocalizationDataManager::kKorean}) {
            SCOPED_TRACE(std::string(c.name) + (language == 23 ? " ko" : " en"));
            // Each run gets its own copy, so the damage done for one case reaches neither the next
            // nor the real assets.
            wr::ScratchFolder folder;
            const fs::path resources = folder / "Resources";
            fs::copy(fs::path(WR_ASSETS_DIR) / "Resources", resources, fs::copy_options::recursive);
            c.breakIt(resources / "Table" / "2013985227.csv");
            wr::MemoryPreferenceStore prefs;
            prefs.SetInt("Language", language);
            wr::CapturingLogSink log;
            GameFixture f(&prefs, {}, nullptr, {}, resources);
            f.Step(3);
            EXPECT_EQ(f.Mode(), Mode::TABLE_LOAD);
            const std::string shown = f.ui().LoadingFailure();
            // The reason is looked for in English in both runs; the checks that differ by language
            // are the heading and the table's name.
            EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
            EXPECT_NE(shown.find("2013985227"), std::string::npos) << shown;
            if (language == LocalizationDataManager::kKorean) {
                EXPECT_NE(shown.find("게임 데이터를 읽을 수 없습니다"), std::string::npos) << shown;
                EXPECT_NE(shown.find("스테이지 표"), std::string::npos) << shown;
            } else {
                EXPECT_NE(shown.find("The game's data could not be read"), std::string::npos)
                    << shown;
                EXPECT_NE(shown.find("Stage table"), std::string::npos) << shown;
            }
            EXPECT_TRUE(f.ui().LoadingPanelOn());
            EXPECT_EQ(log.Count(wr::LogLevel::Error, "local docs data could not loaded"), 1);
            const auto frame = f.engine().GetTime().frameCount;
            f.Step(10);
            EXPECT_EQ(f.engine().GetTime().frameCount, frame + 10) << "frames go on";
            // This count takes no text, so it covers errors of any wording: the one above and no
            // other.
            EXPECT_EQ(log.Count(wr::LogLevel::Error), 1) << "said once";
        }
    }
}

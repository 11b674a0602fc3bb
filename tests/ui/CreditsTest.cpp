#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "platform/text/TextLabel.h"
#include "support/GameFixture.h"

namespace {

// The parts the THIRD-PARTY file lists: the name of every "== Name (what it does)" entry before
// the licence texts.
std::vector<std::string> ListedParts() {
    std::ifstream in(std::filesystem::path(WR_ASSETS_DIR).parent_path() / "THIRD-PARTY");
    std::vector<std::string> parts;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Licence texts", 0) == 0) {
            break;
        }
        if (line.rfind("== ", 0) == 0) {
            parts.push_back(line.substr(3, line.find(" (") - 3));
        }
    }
    return parts;
}

}  // namespace

// The credits name who made what and every third-party part with its licence, in both
// languages, and keep up with the notices file.
TEST(Credits, NameTheMakersAndEveryPartOfTheNoticesFile) {
    const std::vector<std::string> parts = ListedParts();
    ASSERT_GE(parts.size(), 6u) << "the THIRD-PARTY file at the repository's root";
    for (const int language : {10, 23}) {
        SCOPED_TRACE(language);
        wr::MemoryPreferenceStore prefs;
        prefs.SetInt("IsTutoralClear", 1);
        prefs.SetInt("Language", language);
        wr::GameFixture f(&prefs);
        wrtest::UiDriver ui(f.headless());
        f.Step();
        ui.Tap("MainMenu/CreditsButton");
        ASSERT_TRUE(ui.Showing("CreditPanel"));
        const std::string& notices =
            ui.Find("CreditPanel/Box/ThirdParty")->GetComponent<wr::TextLabel>()->Text();
        for (const std::string& part : parts) {
            EXPECT_NE(notices.find(part), std::string::npos) << part;
        }
        for (const char* licence : {"SIL OFL 1.1", "zlib", "FTL", "MIT", "curl"}) {
            EXPECT_NE(notices.find(licence), std::string::npos) << licence;
        }
        const std::string& makers =
            ui.Find("CreditPanel/Box/CreditsText")->GetComponent<wr::TextLabel>()->Text();
        EXPECT_NE(makers.find("tools/sprites"), std::string::npos);
        EXPECT_NE(makers.find("tools/synth"), std::string::npos);
    }
}

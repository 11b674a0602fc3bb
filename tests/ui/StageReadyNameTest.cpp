#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/LocalizationDataManager.h"
#include "support/GameFixture.h"

namespace wr {
namespace {

// The ready panel names the stage in the player's language, from the text table; a text table
// without the name falls back to the stage table's own.
struct ReadyPanel {
    MemoryPreferenceStore prefs;
    std::unique_ptr<GameFixture> f;

    ReadyPanel(int language, const std::map<std::string, std::string>& replaced = {}) {
        GameFixture::TutorialDone(prefs);
        prefs.SetInt("Language", language);
        f = std::make_unique<GameFixture>(&prefs, SceneBuilder::Options{}, nullptr, replaced);
        f->Step();
    }
    std::string At(int stage) {
        f->game().currentStage = stage;
        f->ui().SetReadyPanel(true, stage);
        return f->ui().ReadyText();
    }
};

TEST(StageReadyPanel, NamesTheStageInEitherLanguage) {
    ReadyPanel english(LocalizationDataManager::kEnglish);
    EXPECT_EQ(english.At(1), "STAGE 1 \u00b7 Drizzle 1");
    EXPECT_EQ(english.At(6), "STAGE 6 \u00b7 Shower 1");
    EXPECT_EQ(english.At(40), "STAGE 40 \u00b7 Whisker Rain 5");

    ReadyPanel korean(LocalizationDataManager::kKorean);
    EXPECT_EQ(korean.At(6), "\uc2a4\ud14c\uc774\uc9c0 6 \u00b7 \uc18c\ub098\uae30 1");

    // Switching the language renames the panel that is up.
    english.At(6);
    LocalizationDataManager::Instance()->UpdateLanguageText(LocalizationDataManager::kKorean);
    EXPECT_EQ(english.f->ui().ReadyText(), korean.At(6));
}

TEST(StageReadyPanel, FallsBackToTheStageTablesNameWithoutATextEntry) {
    // An older text table without the stage names.
    ReadyPanel old(
        LocalizationDataManager::kKorean,
        {{"Table/1391482172", "index,english,korea\nx\n10062,STAGE {0},스테이지 {0}\n"}});
    EXPECT_EQ(old.At(6), "\uc2a4\ud14c\uc774\uc9c0 6 \u00b7 Shower 1");
}

}  // namespace
}  // namespace wr

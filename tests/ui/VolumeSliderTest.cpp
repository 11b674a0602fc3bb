#include <gtest/gtest.h>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Slider.h"
#include "support/GameFixture.h"

// The volume sliders beside the switches: a press along one sets its source's volume and
// stores it as a percent; the next start plays at the stored volumes, and the switches are left
// as they were.
TEST(VolumeSliders, APressSetsAndStoresTheVolumeAndTheNextStartKeepsIt) {
    wr::MemoryPreferenceStore prefs;
    prefs.SetInt("IsTutoralClear", 1);
    {
        wr::GameFixture f(&prefs);
        wrtest::UiDriver ui(f.headless());
        f.Step();
        SoundManager& sound = *SoundManager::Instance();
        EXPECT_EQ(sound.MusicVolume(), 1.0f) << "full volume before anything is stored";
        ui.Tap("MainMenu/SettingsButton");
        ASSERT_TRUE(ui.Showing("SettingsPanel"));
        for (const auto& [path, share] : {std::pair{"SettingsPanel/Box/MusicVolume", 0.25f},
                                          {"SettingsPanel/Box/EffectsVolume", 0.75f}}) {
            const wr::Rect r = ui.RectOf(path);
            ui.TapAt({r.x + r.width * share, r.y + r.height * 0.5f});
        }
        EXPECT_NEAR(sound.MusicVolume(), 0.25f, 0.02f);
        EXPECT_NEAR(sound.EffectsVolume(), 0.75f, 0.02f);
        EXPECT_NEAR(sound.bgmSource->volume, 0.25f, 0.02f);
        EXPECT_NEAR(sound.EffectsSource()->volume, 0.75f, 0.02f);
        EXPECT_NEAR(prefs.GetInt(SoundManager::kKeyMusicVolume), 25, 2);
        EXPECT_NEAR(prefs.GetInt(SoundManager::kKeyEffectsVolume), 75, 2);
        EXPECT_TRUE(f.game().IsBGMOn());
        EXPECT_TRUE(f.game().IsSoundOn());
    }
    prefs.SetInt(SoundManager::kKeyEffectsVolume, 250);  // damaged: full volume again
    wr::GameFixture g(&prefs);
    wrtest::UiDriver ui(g.headless());
    g.Step();
    EXPECT_NEAR(SoundManager::Instance()->bgmSource->volume, 0.25f, 0.02f);
    EXPECT_EQ(SoundManager::Instance()->EffectsSource()->volume, 1.0f);
    ui.Tap("MainMenu/SettingsButton");
    const wr::Slider* music = g.ui().bgmVolumeSlider;
    EXPECT_NEAR(music->Value(), 0.25f, 0.02f) << "the slider shows the stored volume";
}

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "notes/NoteChecker.h"
#include "support/GameFixture.h"
#include "ui/LatencyCalibration.h"

using wr::GameFixture;

namespace {

// The settings' timing calibration on the real scene, opened by presses as a player opens it.
struct Calibration {
    wr::MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs)};
    wrtest::UiDriver ui{f.headless()};
    std::map<std::int64_t, double> frameTime;

    Calibration() {
        f.backend().keepAudioLog = true;
        f.Step();
        ui.Click("MainMenu/SettingsButton");
        Click("SettingsPanel/Box/CalibrateButton");
    }

    // UiDriver's click, with every frame's time kept for the command log.
    void Click(std::string_view path) {
        const wr::Vec2 at = ui.CenterOf(path);
        f.backend().MouseDown(at);
        Step();
        f.backend().MouseUp(at);
        Step();
    }

    void Step() {
        f.Step();
        frameTime[f.engine().GetTime().frameCount] = f.engine().GetTime().unscaledTime;
    }

    // When the click track started, from the music source's command log.
    double TrackStart() {
        const std::uint32_t music = SoundManager::Instance()->bgmSource->SourceId();
        for (const auto& record : f.backend().AudioLog()) {
            if (record.source == music && record.type == wr::AudioCommand::Type::Play &&
                record.clip == SoundManager::kInterludeTrack && frameTime.count(record.frame)) {
                return frameTime[record.frame];
            }
        }
        return -1.0;
    }

    // A key press `offset` seconds after the track's beat `beat`, stamped inside its frame.
    void TapBeat(int beat, double offset, wr::KeyCode key = wr::KeyCode::RightArrow) {
        const double at = TrackStart() + 0.5 * beat + offset;
        while (f.engine().GetTime().unscaledTime + 1.0 / 60.0 < at) {
            Step();
        }
        f.backend().PressKeyAt(key, at);
        Step();
        f.backend().ReleaseKey(key);
        Step();
    }

    LatencyCalibration& Component() {
        return *ui.Find("CalibrationPanel")->GetComponent<LatencyCalibration>();
    }
};

}  // namespace

TEST(Calibration, TheMedianOffsetOfTheTapsIsStoredAndJudgesTheNextNoteMode) {
    Calibration c;
    ASSERT_TRUE(c.ui.Showing("CalibrationPanel"));
    c.Step();
    ASSERT_GE(c.TrackStart(), 0.0) << "the click track plays";
    EXPECT_TRUE(SoundManager::Instance()->InterludePlaying());
    // Eight taps about 40 ms late, one wildly early and one far from any beat: the median
    // takes the player's delay, not the slips.
    const double late[] = {0.043, 0.038, 0.041, 0.036, 0.044, -0.120, 0.040, 0.039, 0.042};
    int beat = 2;
    for (const double offset : late) {
        c.TapBeat(beat, offset, beat % 2 == 0 ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow);
        ++beat;
    }
    c.TapBeat(beat, 0.25);  // half way between beats: no tap along the beat
    EXPECT_EQ(c.Component().Taps(), 9);
    EXPECT_EQ(c.Component().MedianMs(), 40);
    EXPECT_EQ(c.prefs.GetInt(NoteChecker::kLatencyKey, 0), 40);

    // The taps were the note keys, which the menu's key navigation leaves alone here: the
    // panel is still up, and closing it gives the menu's music back.
    EXPECT_TRUE(c.ui.Showing("CalibrationPanel"));
    c.ui.Click("CalibrationPanel/Box/CloseButton");
    EXPECT_FALSE(c.ui.Showing("CalibrationPanel"));
    EXPECT_FALSE(SoundManager::Instance()->InterludePlaying());
    EXPECT_EQ(SoundManager::Instance()->bgmSource->Clip(), "Casual - Level 1 (Loop_01)");

    // The next note mode judges with it.
    c.ui.Click("SettingsPanel/Box/CloseButton");
    c.f.StartStage();
    c.f.game().SetNoteMode();
    EXPECT_NEAR(c.f.game().noteChecker.Get()->LatencySeconds(), 0.040, 1e-9);
}

TEST(Calibration, TooFewTapsKeepTheStoredOffset) {
    Calibration c;
    c.prefs.SetInt(NoteChecker::kLatencyKey, -25);
    c.ui.Click("CalibrationPanel/Box/CloseButton");
    c.Click("SettingsPanel/Box/CalibrateButton");
    c.Step();
    for (int beat = 2; beat < 2 + LatencyCalibration::kTapsNeeded - 1; ++beat) {
        c.TapBeat(beat, 0.08);
    }
    EXPECT_EQ(c.Component().MedianMs(), -25) << "shown as stored until enough taps";
    EXPECT_EQ(c.prefs.GetInt(NoteChecker::kLatencyKey, 0), -25);
}

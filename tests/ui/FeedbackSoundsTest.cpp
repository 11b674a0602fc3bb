#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UiDriver.h"
#include "audio/SoundManager.h"
#include "platform/core/SceneObject.h"
#include "support/GameFixture.h"

using Type = wr::AudioCommand::Type;

namespace {

// The real scene with the backend's command log on; what each moment of play sounds like.
struct Sounds {
    wr::MemoryPreferenceStore prefs;
    std::unique_ptr<wr::GameFixture> f;
    std::unique_ptr<wrtest::UiDriver> ui;

    // `records`: stored score records, for a best to beat.
    explicit Sounds(const std::string& records = "", int jelly = 0) {
        wr::GameFixture::TutorialDone(prefs);
        if (!records.empty()) {
            prefs.SetString(GameManager::kKeyScores, records);
        }
        prefs.SetInt("Jelly", jelly);
        f = std::make_unique<wr::GameFixture>(&prefs);
        f->ui().isAdsReady = [] { return false; };
        ui = std::make_unique<wrtest::UiDriver>(f->headless());
        f->backend().keepAudioLog = true;
        f->Step();
    }
    // The effects the log holds (clip names of its one-shots), then the log cleared.
    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const auto& record : f->backend().AudioLog()) {
            if (record.type == Type::OneShot) {
                clips.push_back(record.clip);
            }
        }
        f->backend().ClearAudioLog();
        return clips;
    }
    bool StopsOn(std::uint32_t source) const {
        for (const auto& record : f->backend().AudioLog()) {
            if (record.type == Type::Stop && record.source == source) {
                return true;
            }
        }
        return false;
    }
    std::vector<wr::SceneObject*> Active(const char* tag) {
        return f->engine().GetScene().FindAllWithTag(tag);
    }
};

using Clips = std::vector<std::string>;

}  // namespace

// Every button clicks, by pointer and by keys; the press's own work comes after it.
TEST(FeedbackSounds, ButtonsClickByPointerAndByKeys) {
    Sounds s;
    s.Heard();
    s.ui->Click("MainMenu/SettingsButton");
    EXPECT_EQ(s.Heard(), Clips{SoundManager::kClickClip});
    s.ui->PressKey(wr::KeyCode::Escape);  // back is no button: silent
    EXPECT_EQ(s.Heard(), Clips{});
    s.ui->PressKey(wr::KeyCode::Return);  // the focused menu button
    EXPECT_EQ(s.Heard(), Clips{SoundManager::kClickClip});

    // The switches click too, the language choice that is already on included; opening the
    // settings, which sets every switch to its stored state, does not.
    Sounds settings;
    settings.ui->Click("MainMenu/SettingsButton");
    ASSERT_TRUE(settings.ui->Showing("SettingsPanel"));
    EXPECT_EQ(settings.Heard(), Clips{SoundManager::kClickClip});
    for (const char* toggle :
         {"SettingsPanel/Box/MusicToggle", "SettingsPanel/Box/EnglishToggle"}) {
        settings.ui->Click(toggle);
        EXPECT_EQ(settings.Heard(), Clips{SoundManager::kClickClip}) << toggle;
    }
}

// A caught note item chimes on the frame of the catch, over the landings.
TEST(FeedbackSounds, TheNoteItemChimesWhenCaught) {
    Sounds s;
    s.f->StartStage();
    wr::SceneObject& cat = *s.f->engine().GetScene().FindWithTag("Player");
    int frames = 0;
    while (s.f->Mode() != GameManager::InGameMode::NOTE_GAME && frames++ < 60 * 60) {
        for (wr::SceneObject* o : s.Active("enemy")) {
            o->SetPosition({cat.Position().x + 6.0f, o->Position().y});
        }
        for (wr::SceneObject* o : s.Active("DropObject")) {
            o->SetPosition({cat.Position().x, o->Position().y});
        }
        s.Heard();
        s.f->Step();
    }
    ASSERT_EQ(s.f->Mode(), GameManager::InGameMode::NOTE_GAME);
    const Clips heard = s.Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), SoundManager::kCatchClip);
}

// The fatal hit's meow is the beat's sound: nothing cuts it while the beat runs. The card's
// new-best banner comes with its fanfare only once the beat is over, and the in-play notice of
// a new best had its own.
TEST(FeedbackSounds, TheMeowCarriesTheDeathBeatAndANewBestSoundsAtItsNoticeAndOnTheCard) {
    Sounds s("5,1");
    s.f->StartStage();
    s.Heard();
    for (int i = 0; i < 6; ++i) {
        s.f->game().PlusScore();
    }
    s.f->Step();
    EXPECT_EQ(s.Heard(), Clips{SoundManager::kNewBestClip}) << "the notice that the best fell";
    const std::uint32_t shared = SoundManager::Instance()->EffectsSource()->SourceId();
    wr::SceneObject& cat = *s.f->engine().GetScene().FindWithTag("Player");
    int frames = 0;
    while (!s.f->game().isGameOver && frames++ < 60 * 60) {
        for (wr::SceneObject* o : s.Active("enemy")) {
            o->SetPosition({cat.Position().x, o->Position().y});
        }
        s.Heard();
        s.f->Step();
    }
    ASSERT_TRUE(s.f->game().isGameOver);
    ASSERT_TRUE(s.f->ui().DeathBeatRunning());
    Clips heard = s.Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "Cat meow 1");
    for (;;) {
        s.f->Step();
        EXPECT_FALSE(s.StopsOn(shared)) << "the meow was cut during the beat";
        if (!s.f->ui().DeathBeatRunning()) {
            break;  // the card came in this frame
        }
        EXPECT_EQ(s.Heard(), Clips{}) << "a sound during the beat";
    }
    ASSERT_TRUE(s.f->ui().GameOverPanelOn());
    ASSERT_TRUE(s.f->ui().NewBestShown());
    EXPECT_EQ(s.Heard(), Clips{SoundManager::kNewBestClip});

    // No best beaten: the card comes silent.
    Sounds plain("500,3");
    plain.f->StartStage();
    plain.f->game().PlusScore();
    plain.f->game().SetGameOver();
    plain.f->PassDeathBeat();
    ASSERT_TRUE(plain.f->ui().GameOverPanelOn());
    for (const std::string& clip : plain.Heard()) {
        EXPECT_NE(clip, SoundManager::kNewBestClip);
    }
}

// A revive sounds when it happens: paid with jelly or after a finished video, not when the
// price is out of reach.
TEST(FeedbackSounds, ARevivePlaysItsSoundOnlyWhenItHappens) {
    for (const int jelly : {0, 500}) {
        SCOPED_TRACE(jelly);
        Sounds s("", jelly);
        s.f->StartStage();
        s.f->game().SetGameOver();
        s.f->PassDeathBeat();
        s.Heard();
        s.f->game().RestartGame_Jelly();
        s.f->Step();
        const bool paid = jelly >= s.f->game().RequiredJelly();
        EXPECT_EQ(s.f->game().isGameOver, !paid);
        const Clips heard = s.Heard();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundManager::kReviveClip), paid ? 1 : 0);
    }
    Sounds s;
    s.f->StartStage();
    s.f->game().SetGameOver();
    s.f->PassDeathBeat();
    s.Heard();
    s.f->game().RestartGame_Ads();  // what a finished video calls
    s.f->Step();
    const Clips heard = s.Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundManager::kReviveClip), 1);
}

// The end of a stage's note mode sounds the clear as the ready panel comes up.
TEST(FeedbackSounds, AClearedStageSoundsWithItsBanner) {
    Sounds s;
    s.f->StartStage();
    s.f->game().SetNoteMode();
    s.f->Step();
    s.Heard();
    s.f->game().GotoNextStage();
    EXPECT_TRUE(s.f->ui().ReadyPanelOn());
    s.f->Step();
    EXPECT_EQ(s.Heard(), Clips{SoundManager::kStageClearClip});
    s.f->game().GotoNextStage();  // outside note mode: no stage advance, no sound
    s.f->Step();
    EXPECT_EQ(s.Heard(), Clips{});
}

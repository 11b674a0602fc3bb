#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "notes/NoteChecker.h"
#include "platform/audio/AudioSource.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;

namespace {

// The real scene's sound manager with its two sources, past loading.
struct Sound {
    wr::MemoryPreferenceStore prefs;
    GameFixture f;
    SoundManager& sound = *SoundManager::Instance();
    wr::AudioSource& effects = *sound.EffectsSource();
    wr::AudioSource& music = *sound.bgmSource;

    explicit Sound(bool bgmStored = true) : f(Stored(prefs, bgmStored)) { f.Step(); }

    static wr::PreferenceStore* Stored(wr::PreferenceStore& store, bool bgmOn) {
        store.SetInt("IsBGMOn", bgmOn ? 1 : 0);
        return GameFixture::TutorialDone(store);
    }
};

// Every effect a run of frames played, in order (one per frame at most, as one cuts the last).
struct EffectLog {
    explicit EffectLog(wr::AudioSource& s) : source(s), seen(s.Starts()) {}
    wr::AudioSource& source;
    unsigned long seen;
    std::vector<std::string> clips;
    void Look() {
        if (source.Starts() != seen) {
            seen = source.Starts();
            clips.push_back(source.Clip());
        }
    }
};

}  // namespace

TEST(Sound, EveryNameTheGamePlaysIsRegisteredAndUnknownNamesChangeNothing) {
    Sound s;
    for (const char* name : {"Pop sounds 14", "Pop sounds 20", "Pop sounds 16", "Cat meow 1"}) {
        const unsigned long starts = s.effects.Starts();
        s.sound.PlayOneShot(name, 1.0f);
        EXPECT_EQ(s.effects.Starts(), starts + 1) << name;
        EXPECT_EQ(s.effects.Clip(), name);
    }
    for (const std::string& track : s.sound.Bgms()) {
        s.sound.PlayBGMSound(track);
        EXPECT_EQ(s.music.Clip(), track);
        EXPECT_TRUE(s.music.IsPlaying());
    }
    const unsigned long effects = s.effects.Starts();
    const unsigned long music = s.music.Starts();
    s.sound.PlayOneShot("Pop sounds 99", 1.0f);
    s.sound.PlayBGMSound("Casual - Level 9");
    EXPECT_EQ(s.effects.Starts(), effects);
    EXPECT_EQ(s.music.Starts(), music);
    EXPECT_EQ(s.music.Clip(), s.sound.Bgms().back()) << "the playing track goes on";
    EXPECT_TRUE(s.music.IsPlaying());
}

TEST(Sound, EffectsOffPlayNothingAndASecondEffectCutsTheFirst) {
    Sound s;
    s.sound.PlayOneShot("Pop sounds 20", 0.5f);
    EXPECT_TRUE(s.effects.IsPlaying());
    EXPECT_FLOAT_EQ(s.effects.CurrentVolumeScale(), 0.5f);
    s.sound.PlayOneShot("Pop sounds 16", 1.0f);
    EXPECT_EQ(s.effects.Clip(), "Pop sounds 16") << "one effect at a time";
    EXPECT_FLOAT_EQ(s.effects.CurrentVolumeScale(), 1.0f);

    s.f.game().IsSoundOn(false);  // the settings panel's switch
    EXPECT_EQ(s.prefs.GetInt("IsSoundOn"), 0);
    EXPECT_TRUE(s.sound.MuteSound());
    EXPECT_FALSE(s.effects.IsPlaying()) << "switching off stops the effect";
    const unsigned long starts = s.effects.Starts();
    s.sound.PlayOneShot("Cat meow 1", 1.0f);
    EXPECT_EQ(s.effects.Starts(), starts);
    s.f.game().IsSoundOn(true);
    EXPECT_EQ(s.effects.Starts(), starts) << "switching on replays nothing";
    EXPECT_FALSE(s.effects.IsPlaying());
    s.sound.PlayOneShot("Cat meow 1", 1.0f);
    EXPECT_EQ(s.effects.Starts(), starts + 1);
}

TEST(Sound, MusicOffStaysSilentSwitchingItOnStartsNothingAndTheSameTrackRestarts) {
    Sound s(false);
    EXPECT_EQ(s.f.Mode(), Mode::MENU);
    EXPECT_FALSE(s.music.IsPlaying()) << "the stored switch keeps the menu silent";
    s.sound.PlayBGMSound("Casual - Level 2");
    EXPECT_FALSE(s.music.IsPlaying());
    EXPECT_EQ(s.music.Starts(), 0u);
    s.f.game().IsBGMOn(true);
    EXPECT_FALSE(s.music.IsPlaying()) << "the switch alone starts no track";
    EXPECT_EQ(s.music.Starts(), 0u);

    s.sound.PlayBGMSound("Casual - Level 2");
    EXPECT_TRUE(s.music.IsPlaying());
    EXPECT_TRUE(s.music.loop);
    s.sound.PlayBGMSound("Casual - Level 2");
    EXPECT_EQ(s.music.Starts(), 2u) << "the same track starts again from the beginning";
    s.f.game().IsBGMOn(false);
    EXPECT_FALSE(s.music.IsPlaying());
    EXPECT_EQ(s.prefs.GetInt("IsBGMOn"), 0);
}

// The draw reaches every track of the list, the last one ("Casual - Level 1") included.
TEST(Sound, TheRandomTrackIsDrawnFromAllFour) {
    Sound s;
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        s.sound.PlayRandomBGMSound();
        drawn.insert(s.music.Clip());
    }
    const std::set<std::string> all(s.sound.Bgms().begin(), s.sound.Bgms().end());
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(drawn, all);
}

TEST(Sound, AStageAndANoteModeSoundAsThePlayGoes) {
    Sound s;
    EXPECT_EQ(s.music.Clip(), "Casual - Level 1 (Loop_01)") << "the menu track after loading";
    EXPECT_TRUE(s.music.IsPlaying());
    s.f.backend().frameSeconds = 0.02;
    s.f.StartStage();

    // Enemies land beside the cat, then one falls on it.
    EffectLog log{s.effects};
    wr::SceneObject& cat = *s.f.engine().GetScene().FindWithTag("Player");
    for (int frame = 0; frame < 50 * 20 && !s.f.game().isGameOver; ++frame) {
        // Beside the cat until two have landed; after that every enemy still high up is
        // moved over the cat.
        const float x = cat.Position().x + (log.clips.size() >= 2 ? 0.0f : 5.0f);
        for (wr::SceneObject* enemy : s.f.engine().GetScene().FindAllWithTag("enemy")) {
            if (enemy->Position().y > 0.0f) {
                enemy->SetPosition({x, enemy->Position().y});
            }
        }
        s.f.Step();
        log.Look();
    }
    ASSERT_TRUE(s.f.game().isGameOver);
    ASSERT_GE(log.clips.size(), 3u);
    EXPECT_EQ(log.clips[0], "Pop sounds 14");
    EXPECT_EQ(log.clips[1], "Pop sounds 14");
    EXPECT_EQ(log.clips.back(), "Cat meow 1");
    const std::size_t beforeOver = log.clips.size();
    s.f.Step(200);
    log.Look();
    EXPECT_EQ(log.clips.size(), beforeOver) << "landings during game over are silent";

    // A note mode: a miss, then the notes fall through; the next stage plays a new track in
    // place of the interlude's.
    s.f.game().RestartGame_Ads();
    s.f.PassCountdown();
    s.f.game().SetNoteMode();
    s.f.backend().PressKey(wr::KeyCode::LeftArrow);
    s.f.Step();
    s.f.backend().ReleaseKey(wr::KeyCode::LeftArrow);
    log.Look();
    EXPECT_EQ(log.clips.back(), "Pop sounds 16");
    EXPECT_EQ(s.music.Clip(), SoundManager::kInterludeTrack) << "note mode plays its own track";
    const unsigned long tracks = s.music.Starts();
    for (int frame = 0; frame < 50 * 30 && s.f.Mode() == Mode::NOTE_GAME; ++frame) {
        s.f.Step();
    }
    EXPECT_EQ(s.f.Mode(), Mode::PAUSE);
    EXPECT_EQ(s.music.Starts(), tracks + 1);
    EXPECT_TRUE(s.music.IsPlaying());
    EXPECT_NE(s.music.Clip(), SoundManager::kInterludeTrack);
}

TEST(Sound, TheInterludeTakesTheMusicAndGivesTheStagesTrackBackFromItsStart) {
    Sound s;
    s.sound.PlayBGMSound("Casual - Level 2");
    s.sound.PlayInterlude(0.35f);
    EXPECT_EQ(s.music.Clip(), SoundManager::kInterludeTrack);
    EXPECT_TRUE(s.sound.InterludePlaying());
    s.sound.PlayInterlude(1.0f);  // moved on beat again: still the same stage track behind it
    const unsigned long starts = s.music.Starts();
    s.sound.EndInterlude();
    EXPECT_EQ(s.music.Clip(), "Casual - Level 2");
    EXPECT_EQ(s.music.Starts(), starts + 1) << "from its beginning, a bar line";
    s.sound.EndInterlude();
    EXPECT_EQ(s.music.Starts(), starts + 1) << "nothing to give back twice";

    // Music switched off: no interlude either.
    s.sound.IsOnBGM(false);
    s.sound.PlayInterlude(0.35f);
    EXPECT_FALSE(s.sound.InterludePlaying());
}

TEST(Sound, QuittingInTheMiddleOfNoteModeEndsTheInterlude) {
    Sound s;
    s.f.StartStage();
    const std::string stageTrack = s.music.Clip();
    s.f.game().SetNoteMode();
    s.f.Step();
    ASSERT_EQ(s.music.Clip(), SoundManager::kInterludeTrack);
    s.f.game().ResetGameData();
    EXPECT_EQ(s.music.Clip(), stageTrack);
    EXPECT_TRUE(s.music.IsPlaying());
}

namespace {

// The shared source's rule and the own sources' rule, read from the backend's command log.
struct Overlap {
    wr::MemoryPreferenceStore prefs;
    std::unique_ptr<GameFixture> f;
    SoundManager* sound = nullptr;

    explicit Overlap(int storedEffectsVolume = -1) {
        GameFixture::TutorialDone(prefs);
        if (storedEffectsVolume >= 0) {
            prefs.SetInt(SoundManager::kKeyEffectsVolume, storedEffectsVolume);
        }
        f = std::make_unique<GameFixture>(&prefs);
        f->backend().keepAudioLog = true;
        f->Step();
        sound = SoundManager::Instance();
        f->backend().ClearAudioLog();
    }
    std::uint32_t Shared() const { return sound->EffectsSource()->SourceId(); }
    std::uint32_t Own(const char* name) const { return sound->ownSourceClips.at(name)->SourceId(); }
    // Plays the names in one frame and returns the frame's commands as "Stop 3", "Shot 3 name".
    std::vector<std::string> Play(const std::vector<const char*>& names) {
        for (const char* name : names) {
            sound->PlayOneShot(name, 1.0f);
        }
        f->Step();
        std::vector<std::string> out;
        for (const auto& record : f->backend().AudioLog()) {
            if (record.type == wr::AudioCommand::Type::Stop) {
                out.push_back("Stop " + std::to_string(record.source));
            } else if (record.type == wr::AudioCommand::Type::OneShot) {
                out.push_back("Shot " + std::to_string(record.source) + " " + record.clip);
            }
        }
        f->backend().ClearAudioLog();
        return out;
    }
};

const char* const kFeedback[] = {SoundManager::kCatchClip,   SoundManager::kClickClip,
                                 SoundManager::kReviveClip,  SoundManager::kStageClearClip,
                                 SoundManager::kNewBestClip, SoundManager::kTickClip};

}  // namespace

// The play's four effects keep cutting each other on the shared source; every feedback sound
// has a source of its own, so it neither cuts nor is cut by anything but a second play of itself.
TEST(Sound, FeedbackSoundsOverlapTheRestAndEachOtherAndOnlyCutThemselves) {
    Overlap o;
    std::set<std::uint32_t> sources{o.Shared(), o.sound->bgmSource->SourceId()};
    for (const char* name : kFeedback) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(sources.insert(o.Own(name)).second) << "a source shared with another";
        EXPECT_EQ(o.sound->SourceOf(name)->SourceId(), o.Own(name));
    }
    for (const char* name : {"Pop sounds 14", "Pop sounds 20", "Pop sounds 16", "Cat meow 1"}) {
        EXPECT_EQ(o.sound->SourceOf(name), o.sound->EffectsSource()) << name;
    }

    const std::string shared = std::to_string(o.Shared());
    const std::string catchSource = std::to_string(o.Own(SoundManager::kCatchClip));
    const std::string click = std::to_string(o.Own(SoundManager::kClickClip));
    // A landing, a catch over it, a click over both, a note hit that cuts only the landing, a
    // second click that cuts only the first click.
    EXPECT_EQ(
        o.Play({"Pop sounds 14", SoundManager::kCatchClip, SoundManager::kClickClip,
                "Pop sounds 20", SoundManager::kClickClip}),
        (std::vector<std::string>{"Stop " + shared, "Shot " + shared + " Pop sounds 14",
                                  "Stop " + catchSource, "Shot " + catchSource + " Note item catch",
                                  "Stop " + click, "Shot " + click + " Button click",
                                  "Stop " + shared, "Shot " + shared + " Pop sounds 20",
                                  "Stop " + click, "Shot " + click + " Button click"}));
    // All six at once: six sources, nothing stopped but each source before its own sound.
    std::vector<std::string> all =
        o.Play(std::vector<const char*>(std::begin(kFeedback), std::end(kFeedback)));
    ASSERT_EQ(all.size(), 12u);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string own = std::to_string(o.Own(kFeedback[i]));
        EXPECT_EQ(all[2 * i], "Stop " + own);
        EXPECT_EQ(all[2 * i + 1], "Shot " + own + " " + kFeedback[i]);
    }
}

// The effects switch and the effects volume reach every effects source, the own ones too, and
// a stored volume is applied to them at start-up; the music keeps its own.
TEST(Sound, TheEffectsSwitchAndVolumeReachEveryEffectsSource) {
    Overlap stored(30);
    for (const char* name : kFeedback) {
        EXPECT_FLOAT_EQ(stored.sound->ownSourceClips.at(name)->volume, 0.3f) << name;
    }
    EXPECT_FLOAT_EQ(stored.sound->EffectsSource()->volume, 0.3f);
    EXPECT_FLOAT_EQ(stored.sound->bgmSource->volume, 1.0f);

    Overlap o;
    o.sound->SetEffectsVolume(0.4f);
    o.f->Step();
    std::set<std::uint32_t> turned;
    for (const auto& record : o.f->backend().AudioLog()) {
        if (record.type == wr::AudioCommand::Type::Volume) {
            EXPECT_FLOAT_EQ(record.volume, 0.4f);
            turned.insert(record.source);
        }
    }
    std::set<std::uint32_t> effects{o.Shared()};
    for (const char* name : kFeedback) {
        effects.insert(o.Own(name));
    }
    EXPECT_EQ(turned, effects);
    o.f->backend().ClearAudioLog();

    o.Play({SoundManager::kReviveClip, SoundManager::kTickClip});
    o.f->game().IsSoundOn(false);
    EXPECT_TRUE(
        o.Play({SoundManager::kClickClip, SoundManager::kNewBestClip, "Pop sounds 14"}).size() ==
        effects.size())
        << "switching off stops each effects source once, and nothing plays after";
    EXPECT_FALSE(o.sound->ownSourceClips.at(SoundManager::kReviveClip)->IsPlaying());
    EXPECT_FALSE(o.sound->ownSourceClips.at(SoundManager::kTickClip)->IsPlaying());
    o.f->game().IsSoundOn(true);
    EXPECT_TRUE(o.Play({}).empty()) << "switching on replays nothing";
}

/*
 * Drives the tutorial in the real scene, frame by frame, from the menu to the first normal stage
 * and out of it again part way. A helper struct owns the scene, and its methods press keys, move
 * enemies and step frames until a condition holds; the tests then read the tutorial's state, the
 * popups, the score and the stored flag. Time is counted in frames, 60 to a second, so the number
 * of steps between two checks is part of what is tested. The preference store lives outside the
 * helper, which lets a second launch see what the first one saved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/LocalizationDataManager.h"
#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "play/Enemy.h"
#include "play/PoolManager.h"
#include "support/GameFixture.h"
#include "tutorial/TutorialManager.h"
#include "ui/UiDriver.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;
using State = TutorialManager::TutorialState;

namespace {

// A new player's launch of the real scene at 60 frames a second, played by the keys: A and D
// steer, the arrow keys tap in note mode, and the popups' button is pressed through the UI.
struct FirstRun {
    wr::MemoryPreferenceStore& prefs;
    // Must stay above the references below: members are initialized in declaration order, and
    // those look up singletons and objects that exist once this fixture has built the scene.
    GameFixture f;
    TutorialManager& tutorial = *TutorialManager::Instance();
    NoteChecker& checker = *f.game().noteChecker.Get();
    wr::SceneObject& cat = *f.engine().GetScene().FindWithTag("Player");

    explicit FirstRun(wr::MemoryPreferenceStore& store) : prefs(store), f(&store) {
        f.Step();  // the menu
    }

    float TimeScale() { return f.engine().GetTime().timeScale; }
    std::vector<wr::SceneObject*> Active(const char* tag) {
        return f.engine().GetScene().FindAllWithTag(tag);
    }
    // Takes frames + 1 steps, because the release gets a frame of its own: Hold(key, 30) moves the
    // game on by 31. Tests that count time have to include it.
    void Hold(wr::KeyCode key, int frames) {
        f.backend().PressKey(key);
        f.Step(frames);
        f.backend().ReleaseKey(key);
        f.Step();
    }
    // Takes one frame only; the release is made after it and is first seen by the next step.
    void Tap(wr::KeyCode key) {
        f.backend().PressKey(key);
        f.Step();
        f.backend().ReleaseKey(key);
    }
    // The condition is checked before each step and once more at the end, so one that already
    // holds costs no frame, and a condition with side effects repeats them before every frame. The
    // default limit is 3600 frames, one minute of play.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            f.Step();
        }
        return done();
    }
    // Keeps every falling enemy off the cat's side of the screen.
    void Dodge() {
        // A cat at x = 2 sends the enemies to -6, one at x = -2 or exactly 0 sends them to 6.
        // Their height is kept, so they still land and score.
        const float away = cat.Position().x > 0.0f ? -6.0f : 6.0f;
        for (wr::SceneObject* enemy : Active("enemy")) {
            enemy->SetPosition({away, enemy->Position().y});
        }
    }
    // Looked up at the time of the call, so a FirstRun must be alive and the language already
    // chosen.
    static std::string Text(int index) {
        return LocalizationDataManager::Instance()->GetLocalizationData(index);
    }
    // Passes the movement lesson: full right, full left, and the lesson's three seconds.
    void PassMovement() {
        // The two holds take 62 frames, which leaves most of the three seconds to the wait below.
        // A failed ASSERT here returns from this helper only, not from the calling test.
        Hold(wr::KeyCode::D, 30);
        Hold(wr::KeyCode::A, 30);
        ASSERT_TRUE(StepUntil([&] { return tutorial.State() == State::NORMAL_GAME; }, 200));
    }
};

}  // namespace

TEST(Tutorial, ANewPlayersFirstRunGoesThroughEveryLessonIntoANormalGame) {
    // Declared outside the inner block because it has to outlive the first launch: that scene is
    // destroyed at the block's end, and the second launch reads the flag from this same store.
    wr::MemoryPreferenceStore prefs;
    {
        FirstRun s(prefs);
        // The menu's start button, pressed as a player does: a new player lands in the tutorial.
        wrtest::UiDriver(s.f.headless()).Tap("StartButton");
        EXPECT_EQ(s.f.Mode(), Mode::TUTORIAL);
        EXPECT_EQ(s.tutorial.State(), State::NORMAL_CONTROL);
        EXPECT_TRUE(s.f.ui().TutorialMovementOn());

        // Right for five seconds is not enough; one full push left then passes at once.
        s.Hold(wr::KeyCode::D, 300);
        EXPECT_TRUE(s.tutorial.RightMovePassed());
        EXPECT_FALSE(s.tutorial.LeftMovePassed());
        EXPECT_EQ(s.tutorial.State(), State::NORMAL_CONTROL);
        // Pressed by hand, since Hold would add a frame before the check. The 301 frames of the
        // push right are already more than three seconds, so the left push is all that is missing.
        s.f.backend().PressKey(wr::KeyCode::A);
        s.f.Step();
        EXPECT_EQ(s.tutorial.State(), State::NORMAL_GAME);
        s.f.backend().ReleaseKey(wr::KeyCode::A);
        EXPECT_FALSE(s.f.ui().TutorialMovementOn());
        EXPECT_TRUE(s.tutorial.EnemySpawnRunning());

        // Enemies: the first two seconds after the lesson, then one a second, at the tutorial's
        // speeds whatever the stage says.
        s.f.Step(119);
        EXPECT_TRUE(s.Active("enemy").empty());
        // This is frame 120 after the lesson, 120 / 60 = 2 seconds, so the first enemy must appear
        // exactly here and not a frame sooner.
        s.f.Step();
        ASSERT_EQ(s.Active("enemy").size(), 1u);
        const Enemy& first = *s.Active("enemy").front()->GetComponent<Enemy>();
        EXPECT_GE(first.Speed(), 2.0f);
        EXPECT_LE(first.Speed(), 3.5f);
        s.f.Step(60);
        EXPECT_EQ(s.tutorial.ListObject().size(), 2u);

        // One enemy falls on the cat: time stops for the warning; its button clears the field.
        wr::SceneObject* onCat = s.Active("enemy").back();
        onCat->SetPosition({s.cat.Position().x, s.cat.Position().y + 1.5f});
        ASSERT_TRUE(s.StepUntil([&] { return s.f.ui().PopupOn(); }, 120));
        EXPECT_EQ(s.f.ui().PopupText(), FirstRun::Text(20001));
        EXPECT_TRUE(s.f.ui().PopupSprite().empty());
        EXPECT_EQ(s.TimeScale(), 0.0f);
        // Kept for the check after the button: clearing the field removes the enemies without
        // paying for them.
        const int scored = s.f.game().Score();
        EXPECT_GT(scored, 0) << "the enemy that hit scored";
        EXPECT_FALSE(s.f.game().isGameOver) << "nobody dies in the tutorial";
        wrtest::UiDriver(s.f.headless()).Tap("PopupButton");
        EXPECT_EQ(s.TimeScale(), 1.0f);
        EXPECT_TRUE(s.Active("enemy").empty());
        EXPECT_EQ(s.f.game().Score(), scored);

        // Dodging to 100 points.
        ASSERT_TRUE(s.StepUntil([&] {
            // Inside the condition the move is repeated before every frame, so it also reaches
            // enemies that were spawned in the step just made.
            s.Dodge();
            return s.tutorial.State() == State::STAGE_CLEAR;
        }));
        EXPECT_GE(s.f.game().Score(), 100);
        EXPECT_FALSE(s.tutorial.EnemySpawnRunning());
        ASSERT_EQ(s.Active("DropObject").size(), 1u);
        // The item is out before its popup, which follows within the next 200 frames; a player can
        // catch the item in between.
        EXPECT_FALSE(s.f.ui().PopupOn());
        ASSERT_TRUE(s.StepUntil(
            [&] {
                s.Dodge();
                return s.f.ui().PopupOn();
            },
            200));
        EXPECT_EQ(s.f.ui().PopupSprite(), "Tutorial_Clear");
        EXPECT_EQ(s.f.ui().PopupText(), FirstRun::Text(20002));
        EXPECT_EQ(s.TimeScale(), 0.0f);
        wrtest::UiDriver(s.f.headless()).Tap("PopupButton");
        EXPECT_EQ(s.TimeScale(), 1.0f);

        // Walk into the note item.
        ASSERT_TRUE(s.StepUntil(
            [&] {
                s.Dodge();
                const auto items = s.Active("DropObject");
                // An empty list ends the wait, as the item is no longer active; the state check
                // below tells that it was caught.
                if (items.empty()) {
                    return true;
                }
                const float dx = items.front()->Position().x - s.cat.Position().x;
                // Both keys are let go before one is chosen again, so the two are never held
                // together when the item turns out to be on the other side.
                s.f.backend().ReleaseKey(wr::KeyCode::A);
                s.f.backend().ReleaseKey(wr::KeyCode::D);
                // Within 0.1 of the item no key is pressed, which keeps the cat from swinging back
                // and forth across it. With the item at 2 and the cat at 0.5, dx is 1.5 and D is
                // pressed.
                if (std::abs(dx) > 0.1f) {
                    s.f.backend().PressKey(dx > 0.0f ? wr::KeyCode::D : wr::KeyCode::A);
                }
                return false;
            },
            600));
        // The last call of the condition returned before its own releases, so the key pressed a
        // frame earlier can still be down.
        s.f.backend().ReleaseKey(wr::KeyCode::A);
        s.f.backend().ReleaseKey(wr::KeyCode::D);
        EXPECT_EQ(s.tutorial.State(), State::NOTE_MODE);
        // Note mode swaps the two: the cat is switched off while the checker's object is on, and
        // the end of note mode swaps them back.
        EXPECT_FALSE(s.cat.ActiveSelf());
        EXPECT_TRUE(s.checker.Owner().ActiveSelf());
        ASSERT_EQ(s.checker.CurrentActivatedNotes().size(), 10u);
        EXPECT_EQ(s.f.Mode(), Mode::TUTORIAL);

        // The note-mode guide a second in; the notes stand still while it is open.
        s.f.Step(58);
        EXPECT_FALSE(s.f.ui().PopupOn());
        // Together with the 58 frames before, this allows the popup on frame 59, 60 or 61 only,
        // which is one second give or take a frame.
        ASSERT_TRUE(s.StepUntil([&] { return s.f.ui().PopupOn(); }, 3));
        EXPECT_EQ(s.f.ui().PopupSprite(), "Tutorial_Note");
        EXPECT_EQ(s.f.ui().PopupText(), FirstRun::Text(20005)) << "the keyboard's guide";
        const float y = s.checker.CurrentActivatedNotes().front()->Owner().Position().y;
        s.f.Step(30);
        // Compared exactly, because a note that stands still keeps the very same value.
        EXPECT_EQ(s.checker.CurrentActivatedNotes().front()->Owner().Position().y, y);
        wrtest::UiDriver(s.f.headless()).Tap("PopupButton");

        // Ten notes, each tapped as it reaches the zone; every hit pays a jelly.
        const int jelly = s.f.game().Jelly();
        int hits = 0;
        while (s.checker.NoteModeStart()) {
            s.f.Step();
            const bool left = s.checker.LeftObject() != nullptr;
            // A tap counts as a hit only with a note in a zone and no penalty running, so each
            // counted tap should pay one jelly. If both sides hold a note, the left one is taken.
            if ((left || s.checker.RightObject() != nullptr) && !s.checker.IsPenaltyTime()) {
                s.Tap(left ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow);
                ++hits;
            }
            // Counts the frames of the whole run, not of this loop; 12000 are 200 seconds, so a
            // note mode that never ends fails the test instead of hanging it.
            ASSERT_LT(s.f.engine().GetTime().frameCount, 60 * 200);
        }
        // Not every one of the ten notes has to be hit, but the pay must match the hits exactly:
        // seven hits mean seven more jellies.
        EXPECT_GE(hits, 5);
        EXPECT_EQ(s.f.game().Jelly(), jelly + hits);
        ASSERT_TRUE(s.StepUntil([&] { return s.f.ui().PopupOn(); }, 61));
        EXPECT_EQ(s.f.ui().PopupText(), FirstRun::Text(20004));
        EXPECT_TRUE(s.f.ui().PopupSprite().empty());
        EXPECT_TRUE(s.cat.ActiveSelf());
        EXPECT_FALSE(s.checker.Owner().ActiveSelf());
        EXPECT_TRUE(s.f.ui().TouchAxisOn());
        EXPECT_EQ(s.f.Mode(), Mode::TUTORIAL) << "the popup waits for its button";

        wrtest::UiDriver(s.f.headless()).Tap("PopupButton");
        EXPECT_EQ(s.f.Mode(), Mode::START_TRIGGER);
        EXPECT_EQ(s.tutorial.State(), State::START);
        EXPECT_EQ(s.f.game().Score(), 0);
        EXPECT_EQ(s.f.ui().ScoreText(), "SCORE 0");
        EXPECT_EQ(prefs.GetInt("IsTutoralClear"), 1);
        // The mode is checked on both sides of this step, since START_TRIGGER gives way to the
        // normal game in the next frame.
        s.f.Step();
        EXPECT_EQ(s.f.Mode(), Mode::NORMAL_GAME);
        EXPECT_EQ(s.f.game().currentStage, 1);
    }

    // The next launch goes from the start button straight into stage 1.
    FirstRun again(prefs);
    wrtest::UiDriver(again.f.headless()).Tap("StartButton");
    EXPECT_EQ(again.f.Mode(), Mode::NORMAL_GAME) << "through START_TRIGGER, no tutorial";
    EXPECT_EQ(again.f.game().currentStage, 1);
    EXPECT_EQ(again.tutorial.State(), State::START) << "the tutorial never ran";
}

TEST(Tutorial, BothPushesInTheFirstSecondPassOnlyAfterThreeSeconds) {
    wr::MemoryPreferenceStore prefs;
    FirstRun s(prefs);
    s.f.ui().StartGame();
    s.f.Step();
    s.Hold(wr::KeyCode::D, 20);
    s.Hold(wr::KeyCode::A, 20);
    EXPECT_TRUE(s.tutorial.LeftMovePassed() && s.tutorial.RightMovePassed());
    EXPECT_EQ(s.tutorial.State(), State::NORMAL_CONTROL);
    // The first step and the two holds made 1 + 2 * (20 + 1) = 43 frames; these 137 bring the
    // total to 180, exactly three seconds.
    s.f.Step(180 - 42 - 1);
    EXPECT_EQ(s.tutorial.State(), State::NORMAL_CONTROL) << "3 s are not more than 3 s";
    // Now 182 frames, about 3.03 seconds, so the limit is passed.
    s.f.Step(2);
    EXPECT_EQ(s.tutorial.State(), State::NORMAL_GAME);
}

TEST(Tutorial, LeavingFromThePausePanelPartWayClearsEverythingAndKeepsTheFlag) {
    wr::MemoryPreferenceStore prefs;
    FirstRun s(prefs);
    s.f.ui().StartGame();
    s.f.Step();
    s.PassMovement();
    // Waits for points and an enemy on screen at the same time, so that leaving has both to clear;
    // otherwise the checks below could pass with nothing done.
    ASSERT_TRUE(s.StepUntil([&] {
        s.Dodge();
        return s.f.game().Score() > 0 && !s.Active("enemy").empty();
    }));

    wrtest::UiDriver ui(s.f.headless());
    ui.Tap("PauseButton");
    EXPECT_TRUE(s.f.ui().TutorialPausePanelOn());
    EXPECT_EQ(s.TimeScale(), 0.0f);
    ui.Tap("ExitTutorialButton");
    EXPECT_FALSE(s.f.ui().TutorialPausePanelOn());
    EXPECT_EQ(s.TimeScale(), 1.0f);
    EXPECT_EQ(s.f.Mode(), Mode::MENU);
    EXPECT_TRUE(s.f.ui().MainMenuOn());
    EXPECT_EQ(s.f.game().Score(), 0);
    EXPECT_TRUE(s.Active("enemy").empty());
    EXPECT_FALSE(s.tutorial.EnemySpawnRunning());
    EXPECT_EQ(s.tutorial.State(), State::START);
    EXPECT_EQ(prefs.GetInt("IsTutoralClear", 0), 0);
    // Five seconds, longer than the two seconds before a first enemy and the one second between
    // later ones, so a spawner still running would show itself.
    s.f.Step(300);
    EXPECT_TRUE(s.Active("enemy").empty()) << "no tutorial enemy comes after leaving";

    // Again, and this time left during its note mode.
    s.f.ui().StartGame();
    EXPECT_EQ(s.f.Mode(), Mode::TUTORIAL);
    s.f.Step();
    EXPECT_EQ(s.tutorial.State(), State::NORMAL_CONTROL) << "the next tutorial starts over";
    EXPECT_TRUE(s.f.ui().TutorialMovementOn());
    s.tutorial.SetNoteMode();
    EXPECT_EQ(s.tutorial.State(), State::NOTE_MODE);
    // Half a second in, before the guide popup is due at about one second, so the pause comes
    // while note mode is running without a popup.
    s.f.Step(30);
    s.f.ui().PauseGame_Tutorial();
    s.f.ui().ExitTutorial();
    EXPECT_FALSE(s.f.ui().TutorialMovementOn());
    EXPECT_FALSE(s.checker.Owner().ActiveSelf());
    EXPECT_TRUE(s.checker.CurrentActivatedNotes().empty());
    EXPECT_TRUE(s.cat.ActiveSelf());
    int notesOut = 0;
    for (const char* pool : {"NoteDrop_L", "NoteDrop_R"}) {
        // The pool's list holds instances whether in use or not, so each handle is looked up and
        // only objects active in the scene are counted; a handle that finds nothing counts as not
        // out.
        for (const wr::Handle id : PoolManager::Instance()->FindPool(pool)->listPool) {
            const wr::SceneObject* o = wr::Engine::Current()->GetScene().FindById(id);
            notesOut += o != nullptr && o->ActiveInHierarchy() ? 1 : 0;
        }
    }
    EXPECT_EQ(notesOut, 0);
    // More than three seconds, well beyond the 61 frames within which a finished note mode shows
    // its end popup.
    s.f.Step(200);
    EXPECT_EQ(s.f.Mode(), Mode::MENU);
    EXPECT_FALSE(s.f.ui().PopupOn()) << "the abandoned note mode shows no end popup";
}

TEST(Tutorial, CatchingTheNoteItemEarlySkipsTheStageClearPopup) {
    wr::MemoryPreferenceStore prefs;
    FirstRun s(prefs);
    s.f.ui().StartGame();
    s.f.Step();
    s.PassMovement();
    // Points are added directly, so the goal of 100 is reached without waiting for enemies to
    // land; the tutorial takes notice in the step that follows.
    while (s.f.game().Score() < 100) {
        s.f.game().PlusScore();
    }
    s.f.Step();
    ASSERT_EQ(s.tutorial.State(), State::STAGE_CLEAR);
    ASSERT_EQ(s.Active("DropObject").size(), 1u);
    s.f.Step(60);
    wr::SceneObject* item = s.Active("DropObject").front();
    // Puts the item on the cat instead of steering the cat to it, so the catch happens in the very
    // next frame.
    item->SetPosition(s.cat.Position());
    s.f.Step();
    EXPECT_EQ(s.tutorial.State(), State::NOTE_MODE);
    EXPECT_TRUE(s.Active("DropObject").empty()) << "the caught item is back in its pool";
    // Long enough for the note guide to open, so the sprite read below has to be the guide's own.
    s.f.Step(200);
    EXPECT_NE(s.f.ui().PopupSprite(), "Tutorial_Clear");
    EXPECT_EQ(s.f.ui().PopupSprite(), "Tutorial_Note");
}

// The note guide names the controls of the source in use, in both languages.
TEST(Tutorial, TheNoteGuideNamesTheControlsOfTheInputSource) {
    // The last two fields are fragments to be found in the text with this index, one for each
    // language, not whole texts.
    struct Case {
        InputManager::InputType source;
        int32_t text;
        const char* english;
        const char* korean;
    };
    const Case cases[] = {
        {InputManager::InputType::MouseAndKeyboard, 20005, "arrow key", "화살표 키"},
        {InputManager::InputType::Controller, 20006, "Press B for a left note and A", "B 버튼"},
        {InputManager::InputType::MobileTouch, 20003, "Tap the left or right side", "화면의"},
    };
    for (const Case& c : cases) {
        for (const bool korean : {false, true}) {
            SCOPED_TRACE(std::to_string(c.text) + (korean ? " korean" : " english"));
            wr::MemoryPreferenceStore prefs;
            FirstRun s(prefs);
            if (korean) {
                // The language is switched after the launch, when the manager exists, and before
                // the popup takes its text.
                LocalizationDataManager::Instance()->UpdateLanguageText(
                    LocalizationDataManager::kKorean);
            }
            InputManager::Instance()->inputType = c.source;
            s.f.ui().StartGame();
            s.f.Step();
            s.tutorial.SetNoteMode();
            ASSERT_TRUE(s.StepUntil([&] { return s.f.ui().PopupOn(); }, 120));
            // Both sides come from the same lookup, so this shows only that the right index was
            // used; the search for the fragment shows the language and the controls named.
            EXPECT_EQ(s.f.ui().PopupText(), FirstRun::Text(c.text));
            EXPECT_NE(s.f.ui().PopupText().find(korean ? c.korean : c.english), std::string::npos)
                << s.f.ui().PopupText();
        }
    }
}

// Enemies the stage spawner used come back from the pool to the tutorial: each landing there
// scores once, for the tutorial only.
TEST(Tutorial, ReusedStageEnemiesScoreOncePerLanding) {
    wr::MemoryPreferenceStore prefs;
    FirstRun s(prefs);
    // Sends the start button past the tutorial, so that the stage spawner uses the pool first.
    s.f.game().SetTutorialClear(true);
    s.f.ui().StartGame();
    s.f.Step();
    ASSERT_EQ(s.f.Mode(), Mode::NORMAL_GAME);
    const std::size_t poolSize = PoolManager::Instance()->FindPool("EnemyDrop")->listPool.size();
    // Two landings more than the pool holds: every instance has served the spawner.
    ASSERT_TRUE(s.StepUntil(
        [&] {
            s.Dodge();
            // Each landing pays 10, so a pool of 8, for example, needs (8 + 2) * 10 = 100 points,
            // which is ten landings.
            return s.f.game().Score() >= static_cast<int>(poolSize + 2) * 10;
        },
        60 * 60 * 3));
    // An unchanged size means that no instance was added, so that many landings cannot have
    // happened without reuse.
    ASSERT_EQ(PoolManager::Instance()->FindPool("EnemyDrop")->listPool.size(), poolSize);
    s.f.ui().QuitGame();
    // Called directly, because with the tutorial marked as done the start button would lead to the
    // stage again.
    s.f.ui().StartTutorial();
    s.f.Step();
    s.PassMovement();
    const int step = 10;  // stage 1's score step
    int landings = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        s.Dodge();
        const int before = s.f.game().Score();
        s.f.Step();
        const int gained = s.f.game().Score() - before;
        // An enemy that scored twice for one landing would give 20 in a single frame.
        EXPECT_TRUE(gained == 0 || gained == step) << "frame " << frame << ": " << gained;
        landings += gained / step;
    }
    // Without a least number of landings the check in the loop could pass with no enemy ever
    // reaching the ground.
    EXPECT_GE(landings, 4);
    // The total equals the landings counted here, so no points were left over from the stage
    // before.
    EXPECT_EQ(s.f.game().Score(), landings * step);
}

/*
 * Drives note mode through the real game flow and checks how falling notes are placed, hit, missed
 * and finished. NoteField builds the game and brings it into stage 1; Enter then swaps the stage's
 * notes for a chosen number, and the tests step frames and press arrow keys. A note that reaches
 * the zone fills the slot of its side, a press is judged against that slot, and a judged press
 * switches on a short lock. The hand-over to the next stage comes one second after the final note
 * is hit or gone. Effects and texts are observed through the shared object pools.
 */
#include <gtest/gtest.h>

#include <functional>

#include "audio/SoundManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "play/PoolManager.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Mode = GameManager::InGameMode;
using Direction = NoteObject::Direction;

namespace {

// Stage 1 of the real scene at 60 frames a second, driven by the arrow keys through the input
// layer, with note mode entered through the game flow.
struct NoteField {
    // Members are built in the order they are declared, and that order matters: the game fixture
    // takes the preference store, and the two references below are looked up in the running game.
    wr::MemoryPreferenceStore prefs;
    GameFixture f{GameFixture::TutorialDone(prefs)};
    NoteChecker& checker = *f.game().noteChecker.Get();
    wr::AudioSource& effects = *SoundManager::Instance()->EffectsSource();

    NoteField() {
        f.Step();  // menu
        f.StartStage();
    }

    // Note mode as a caught note item starts it, then with `count` notes in place of the
    // stage's.
    void Enter(int count) {
        // Going through the game sets the mode to NOTE_GAME, which the finish tests rely on. The
        // stage's own notes are then cleared, so that the list holds exactly `count` notes
        // afterwards.
        f.game().SetNoteMode();
        checker.AllClearNoteObject();
        checker.SetNoteGameMode(count);
    }

    // Holds the key down for exactly one frame. The release comes after the step, so the next
    // press is a new one; each call therefore also moves the game on by a frame, which the frame
    // counts in the tests include.
    void Press(wr::KeyCode key) {
        f.backend().PressKey(key);
        f.Step();
        f.backend().ReleaseKey(key);
    }
    // Both keys go down before the same step, so the checker meets them in one frame.
    void PressBoth() {
        f.backend().PressKey(wr::KeyCode::LeftArrow);
        f.backend().PressKey(wr::KeyCode::RightArrow);
        f.Step();
        f.backend().ReleaseKey(wr::KeyCode::LeftArrow);
        f.backend().ReleaseKey(wr::KeyCode::RightArrow);
    }

    // The condition is tested before each step, so a condition that already holds costs no frame.
    // After the last permitted step it is tested once more. The default limit is 1800 frames, 30
    // seconds of play.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            f.Step();
        }
        return done();
    }

    // The list runs from the lowest note to the highest, so the first match is the note of that
    // side that arrives soonest. Null when the side has no note.
    NoteObject* First(Direction side) const {
        for (NoteObject* note : checker.CurrentActivatedNotes()) {
            if (note->direction == side) {
                return note;
            }
        }
        return nullptr;
    }
    NoteObject* Final() const {
        for (NoteObject* note : checker.CurrentActivatedNotes()) {
            if (note->finalNote) {
                return note;
            }
        }
        return nullptr;
    }

    // The pool keeps handles, not pointers. A handle that no longer resolves gives null and counts
    // as not active.
    static int ActiveIn(const char* pool) {
        int n = 0;
        for (const wr::Handle id : PoolManager::Instance()->FindPool(pool)->listPool) {
            const wr::SceneObject* o = wr::Engine::Current()->GetScene().FindById(id);
            n += o != nullptr && o->ActiveInHierarchy() ? 1 : 0;
        }
        return n;
    }
    static wr::SceneObject* FirstActiveIn(const char* pool) {
        for (const wr::Handle id : PoolManager::Instance()->FindPool(pool)->listPool) {
            wr::SceneObject* o = wr::Engine::Current()->GetScene().FindById(id);
            if (o != nullptr && o->ActiveInHierarchy()) {
                return o;
            }
        }
        return nullptr;
    }
    static wr::KeyCode KeyOf(Direction side) {
        return side == Direction::Left ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow;
    }
    NoteObject* Slot(Direction side) const {
        return side == Direction::Left ? checker.LeftObject() : checker.RightObject();
    }
    // Hits every note as it comes into the zone, the final one last.
    void HitAll() {
        // The loop ends when the checker leaves its running state, which the hit on the final note
        // brings about.
        while (checker.NoteModeStart()) {
            f.Step();
            for (Direction side : {Direction::Left, Direction::Right}) {
                // Waiting for the lock to end matters: a press during it would not be judged and
                // the note would be lost. The press switches the lock on again, so the pass stops
                // after one side.
                if (Slot(side) != nullptr && !checker.IsPenaltyTime()) {
                    Press(KeyOf(side));
                    break;
                }
            }
        }
    }
};

wr::SceneObject* Find(GameFixture& f, const char* name) {
    return f.engine().GetScene().FindByName(name, true);
}

}  // namespace

TEST(NoteMode, NotesArePlacedInTheirColumnsAStepApartAboveTheScreenWithTheLastFinal) {
    NoteField s;
    s.Enter(3);
    const auto& notes = s.checker.CurrentActivatedNotes();
    ASSERT_EQ(notes.size(), 3u);
    const wr::Camera& camera = *s.f.engine().GetScene().MainCamera();
    // Viewport height 1 is the top edge of the screen. The first note starts there and the others
    // follow at steps of 0.2 of the screen's height.
    const float heights[] = {1.0f, 1.2f, 1.4f};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const wr::SceneObject& o = notes[i]->Owner();
        EXPECT_TRUE(o.ActiveInHierarchy());
        // The expected height is worked out through the camera, so the check holds for whatever
        // world size the scene's camera shows.
        EXPECT_NEAR(o.Position().y, camera.ViewportToWorldPoint({0.0f, heights[i]}).y, 1e-4f);
        const bool left = notes[i]->direction == Direction::Left;
        EXPECT_TRUE(left || notes[i]->direction == Direction::Right);
        EXPECT_EQ(o.Tag(), left ? "NoteObject_L" : "NoteObject_R");
        const wr::SceneObject* target = Find(s.f, left ? "LeftTarget" : "RightTarget");
        EXPECT_FLOAT_EQ(o.Position().x, target->Position().x) << "notes fall onto their marker";
        EXPECT_EQ(notes[i]->finalNote, i == 2) << i;
        EXPECT_EQ(notes[i]->Checker(), &s.checker);
    }
    EXPECT_TRUE(s.checker.NoteModeStart());
    EXPECT_LT(s.checker.LeftColumnX(), 0.0f);
    EXPECT_GT(s.checker.RightColumnX(), 0.0f);

    // Placed again from the pools, the notes carry no final mark of their earlier hand-out.
    s.checker.AllClearNoteObject();
    EXPECT_EQ(NoteField::ActiveIn("NoteDrop_L") + NoteField::ActiveIn("NoteDrop_R"), 0);
    // Twelve notes are drawn from the same pools as the three before, whose last one was marked
    // final. A mark left over from that round would raise the count above one.
    s.checker.SetNoteGameMode(12);
    int finals = 0;
    for (const NoteObject* note : s.checker.CurrentActivatedNotes()) {
        finals += note->finalNote ? 1 : 0;
    }
    EXPECT_EQ(finals, 1);
    EXPECT_TRUE(s.checker.CurrentActivatedNotes().back()->finalNote);
}

TEST(NoteMode, ALeftPressOnALeftNotePaysAJellyAndShowsTheEffectAndTheHitText) {
    NoteField s;
    s.Enter(8);
    NoteObject* note = s.First(Direction::Left);
    // Sides differ from note to note, so the test first makes sure that there is a left one among
    // the eight.
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(s.StepUntil([&] { return s.checker.LeftObject() == note; }));
    const int jelly = s.f.game().Jelly();
    // Read just before the press, so that the difference afterwards is the sound of this press
    // alone.
    const unsigned long sounds = s.effects.Starts();

    s.Press(wr::KeyCode::LeftArrow);
    EXPECT_EQ(s.f.game().Jelly(), jelly + 1);
    EXPECT_EQ(s.f.ui().JellyText(), std::to_string(jelly + 1));
    EXPECT_FALSE(note->Owner().ActiveInHierarchy()) << "back in NoteDrop_L at once";
    EXPECT_EQ(s.checker.LeftObject(), nullptr);
    EXPECT_EQ(s.effects.Starts(), sounds + 1);
    EXPECT_EQ(s.effects.Clip(), "Pop sounds 20");
    EXPECT_FLOAT_EQ(s.effects.CurrentVolumeScale(), 1.0f);
    EXPECT_EQ(s.checker.animator->CurrentStateName(), "Cat_Note_L");
    EXPECT_TRUE(s.checker.IsPenaltyTime());
    wr::SceneObject* effect = NoteField::FirstActiveIn("NoteEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Position(), Find(s.f, "LeftTarget")->Position());
    // Pressed as the note came into the zone, a quarter second before its crossing: a Good,
    // shown above the column pressed.
    EXPECT_EQ(s.checker.LastGrade(), NoteChecker::Grade::Good);
    // The offset is measured in seconds from the crossing, and a negative one means the press came
    // early.
    EXPECT_LT(s.checker.LastOffset(), -0.2);
    wr::SceneObject* text = NoteField::FirstActiveIn("GoodTextObject");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Position(), Find(s.f, "LeftGradePos")->Position());
    EXPECT_EQ(NoteField::ActiveIn("MissTextObject"), 0);
    EXPECT_EQ(NoteField::ActiveIn("GreatTextObject") + NoteField::ActiveIn("PerfectTextObject"), 0);

    // The steps add up from the press: 15 frames are 0.25 s, 19 are 0.32 s, 59 are 0.98 s and 61
    // are 1.02 s. The checks thus sit on both sides of the text's 0.3 s and the effect's one
    // second.
    s.f.Step(15);  // 0.25 s
    EXPECT_EQ(NoteField::ActiveIn("GoodTextObject"), 1);
    s.f.Step(4);  // past 0.3 s
    EXPECT_EQ(NoteField::ActiveIn("GoodTextObject"), 0);
    EXPECT_EQ(NoteField::ActiveIn("NoteEffect"), 1);
    s.f.Step(40);  // 0.98 s
    EXPECT_EQ(NoteField::ActiveIn("NoteEffect"), 1);
    s.f.Step(2);
    EXPECT_EQ(NoteField::ActiveIn("NoteEffect"), 0);
}

TEST(NoteMode, APressWithOnlyTheOtherSidesNoteInTheZoneIsAMiss) {
    NoteField s;
    s.Enter(8);
    NoteObject* note = s.First(Direction::Right);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(s.StepUntil([&] { return s.checker.RightObject() == note; }));
    // With a left note also in the zone the press would be a hit, so the case needs the left slot
    // empty.
    ASSERT_EQ(s.checker.LeftObject(), nullptr);
    const int jelly = s.f.game().Jelly();
    const float y = note->Owner().Position().y;

    s.Press(wr::KeyCode::LeftArrow);
    EXPECT_EQ(s.f.game().Jelly(), jelly);
    EXPECT_EQ(s.effects.Clip(), "Pop sounds 16");
    wr::SceneObject* miss = NoteField::FirstActiveIn("MissTextObject");
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->Position(), Find(s.f, "LeftGradePos")->Position()) << "the column pressed";
    EXPECT_EQ(NoteField::ActiveIn("GreatTextObject") + NoteField::ActiveIn("GoodTextObject") +
                  NoteField::ActiveIn("PerfectTextObject"),
              0);
    EXPECT_EQ(NoteField::ActiveIn("NoteEffect"), 0);
    EXPECT_TRUE(note->Owner().ActiveInHierarchy());
    EXPECT_LT(note->Owner().Position().y, y) << "the right note keeps falling";
    // A miss on one side does not use up the note on the other: it stays in its slot and can still
    // be hit.
    EXPECT_EQ(s.checker.RightObject(), note);
    s.f.Step(19);
    EXPECT_EQ(NoteField::ActiveIn("MissTextObject"), 0) << "the miss text shows 0.3 s";
}

TEST(NoteMode, PressesInsideTheLockSayTooEarlyAtTheirColumnAndBothButtonsJudgeOnlyTheLeft) {
    NoteField s;
    s.Enter(8);
    ASSERT_FLOAT_EQ(s.checker.PenaltyTime(), 0.3f) << "the config table's lock";
    // Nothing reaches the zone for more than a second: every press now is a miss.
    s.Press(wr::KeyCode::RightArrow);
    // Taken after the first press, so its miss sound is already in the count and only later judged
    // presses would raise it.
    const unsigned long judged = s.effects.Starts();
    EXPECT_EQ(NoteField::ActiveIn("MissTextObject"), 1);
    // Presses on frames 1, 3, ..., 15, in turn left and right: all inside 0.3 s.
    for (int frame = 1; frame < 17; frame += 2) {
        // Each turn takes two frames, one in Press and one in the step after it. Frames 1, 5, 9
        // and 13 press left, and 3, 7, 11 and 15 press right, which makes the eight locked presses
        // expected below.
        s.Press(frame % 4 == 1 ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow);
        s.f.Step();
    }
    EXPECT_EQ(s.effects.Starts(), judged) << "no press within 0.3 s is judged";
    EXPECT_EQ(s.checker.LockedPresses(), 8);
    int leftTexts = 0;
    int rightTexts = 0;
    // The oldest of these texts is 15 frames old here, 0.25 s, so all eight are expected to be
    // showing still. The sign of x tells the columns apart, since the left one lies at negative x.
    for (const wr::Handle id : PoolManager::Instance()->FindPool("TooEarlyTextObject")->listPool) {
        const wr::SceneObject* o = s.f.engine().GetScene().FindById(id);
        if (o != nullptr && o->ActiveInHierarchy()) {
            (o->Position().x < 0.0f ? leftTexts : rightTexts) += 1;
        }
    }
    EXPECT_EQ(leftTexts, 4) << "each ignored press says so above its own column";
    EXPECT_EQ(rightTexts, 4);
    s.f.Step();  // frame 18: 0.3 s after the judged press
    s.Press(wr::KeyCode::RightArrow);
    EXPECT_EQ(s.effects.Starts(), judged + 1);
    // The press was judged, so the count of locked presses stays where it was.
    EXPECT_EQ(s.checker.LockedPresses(), 8);

    // Both at once with a right note in the zone: the left press is judged, a miss, and the
    // right one meets the lock it switched on.
    NoteObject* right = nullptr;
    // The lock must be over as well, or both presses would be ignored and neither judged. The note
    // found is kept for the check that it survives.
    ASSERT_TRUE(s.StepUntil([&] {
        right = s.checker.RightObject();
        return right != nullptr && s.checker.LeftObject() == nullptr && !s.checker.IsPenaltyTime();
    }));
    const int jelly = s.f.game().Jelly();
    s.PressBoth();
    EXPECT_EQ(s.f.game().Jelly(), jelly);
    EXPECT_EQ(s.effects.Clip(), "Pop sounds 16");
    EXPECT_TRUE(right->Owner().ActiveInHierarchy());
    // Eight from the loop above and one more from the right key of the pair.
    EXPECT_EQ(s.checker.LockedPresses(), 9);
}

TEST(NoteMode, HittingEveryNoteEndsNoteModeOneSecondAfterTheFinalWithTheNextStage) {
    NoteField s;
    s.Enter(6);
    const int jelly = s.f.game().Jelly();
    // Fetched before the hits, because a note that has been hit goes back to its pool and the list
    // is empty once the mode is over.
    NoteObject* last = s.Final();
    ASSERT_NE(last, nullptr);
    s.HitAll();
    EXPECT_FALSE(last->Owner().ActiveInHierarchy()) << "the final note was hit";
    EXPECT_GE(s.f.game().Jelly(), jelly + 1);
    const int paid = s.f.game().Jelly();
    EXPECT_EQ(s.f.Mode(), Mode::NOTE_GAME);

    int frames = 0;
    // Each press runs one frame, so the counter measures the finish time while also trying both
    // keys during it. The limit of 120 ends the loop if the hand-over does not come.
    while (s.f.Mode() == Mode::NOTE_GAME && frames < 120) {
        s.Press(frames % 2 == 0 ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow);
        ++frames;
    }
    EXPECT_EQ(frames, 60) << "one second at 60 frames a second";
    EXPECT_EQ(s.f.game().Jelly(), paid) << "presses after the final hit are not judged";
    EXPECT_EQ(s.f.Mode(), Mode::PAUSE);
    EXPECT_EQ(s.f.game().currentStage, 2);
    EXPECT_TRUE(s.f.ui().ReadyPanelOn());
    EXPECT_FALSE(s.checker.Owner().ActiveSelf());
    EXPECT_TRUE(s.checker.CurrentActivatedNotes().empty());
    EXPECT_EQ(NoteField::ActiveIn("NoteDrop_L") + NoteField::ActiveIn("NoteDrop_R"), 0);
    // The jelly earned has also reached the preference store by the time of the hand-over.
    EXPECT_EQ(s.prefs.GetInt("Jelly"), paid);
}

TEST(NoteMode, ANoteModeMissedThroughoutEndsASecondAfterTheFinalNoteLeavesTheGround) {
    NoteField s;
    s.Enter(5);
    NoteObject* last = s.Final();
    ASSERT_NE(last, nullptr);
    const int jelly = s.f.game().Jelly();
    int misses = 0;
    // Presses the other side whenever a note is in the zone.
    while (last->Owner().ActiveInHierarchy()) {
        s.f.Step();
        // Pressing only outside the lock makes each press a judged one, so the counter holds real
        // misses.
        if (!s.checker.IsPenaltyTime() && (s.checker.LeftObject() || s.checker.RightObject())) {
            s.Press(s.checker.LeftObject() ? wr::KeyCode::RightArrow : wr::KeyCode::LeftArrow);
            ++misses;
        }
        // The frame count includes the frames spent in the menu and at the stage start. The limit
        // of 1200 stops the loop if the final note never goes away.
        ASSERT_LT(s.f.engine().GetTime().frameCount, 60 * 20);
    }
    EXPECT_GE(misses, 3);
    EXPECT_EQ(s.f.game().Jelly(), jelly);
    // The object keeps its last position when it is switched off, so the place where it left can
    // still be read.
    EXPECT_LT(last->Owner().Position().y, -5.0f) << "it left all the way through the ground";
    EXPECT_FALSE(s.checker.NoteModeStart());
    // Counted from the frame in which the note went: after 59 frames the mode still runs, and the
    // 60th completes the second.
    s.f.Step(59);
    EXPECT_EQ(s.f.Mode(), Mode::NOTE_GAME);
    s.f.Step();
    EXPECT_EQ(s.f.Mode(), Mode::PAUSE);
    EXPECT_EQ(s.f.game().currentStage, 2);
}

TEST(NoteMode, QuittingDuringTheFinishSecondCancelsTheHandOver) {
    NoteField s;
    s.Enter(2);
    s.HitAll();
    // Half of the finish second, so the hand-over is still pending when the player quits.
    s.f.Step(30);
    EXPECT_EQ(s.f.Mode(), Mode::NOTE_GAME);
    s.f.ui().QuitGame();
    EXPECT_EQ(s.f.Mode(), Mode::MENU);
    EXPECT_FALSE(s.checker.Owner().ActiveSelf());
    // Two seconds, well past the moment at which the hand-over would have come. Mode, stage and
    // panels must all be as quitting left them.
    s.f.Step(120);
    EXPECT_EQ(s.f.Mode(), Mode::MENU);
    EXPECT_EQ(s.f.game().currentStage, 1);
    EXPECT_FALSE(s.f.ui().ReadyPanelOn());
    EXPECT_FALSE(s.f.ui().PopupOn());
}

TEST(NoteMode, ASideHoldsOneNoteAndNotesLeavingAfterNoteModeLeaveTheSlotsAlone) {
    NoteField s;
    s.Enter(2);
    // The references name the note objects themselves, so they stay usable when the list changes.
    NoteObject& first = *s.checker.CurrentActivatedNotes()[0];
    NoteObject& second = *s.checker.CurrentActivatedNotes()[1];
    // Both on the left, the second close behind: it enters while the first is still inside.
    for (NoteObject* note : {&first, &second}) {
        // The side is forced by hand and the note moved into the matching column, so that both
        // notes compete for the same slot.
        note->direction = Direction::Left;
        note->Owner().SetPosition({s.checker.LeftColumnX(), note->Owner().Position().y});
    }
    // The gap of 0.6 units is small enough for the second note to enter before the first has left.
    // Its entry replaces the first in the slot.
    second.Owner().SetPosition({s.checker.LeftColumnX(), first.Owner().Position().y + 0.6f});
    ASSERT_TRUE(s.StepUntil([&] { return s.checker.LeftObject() == &second; }));
    ASSERT_TRUE(s.StepUntil([&] { return s.checker.LeftObject() != &second; }, 30));
    EXPECT_EQ(s.checker.LeftObject(), nullptr) << "the first leaving empties the slot";
    EXPECT_TRUE(second.Owner().ActiveInHierarchy());
    s.f.Step();

    // The first note falls through the ground alone: not final, so it only goes back.
    ASSERT_TRUE(s.StepUntil([&] { return !first.Owner().ActiveInHierarchy(); }));
    // Only the final note ends the mode by leaving, so it is still running here.
    EXPECT_TRUE(s.checker.NoteModeStart());

    // Note mode switched off while the second is in the zone: its leaving is not reported.
    s.checker.SetLeftObjectOn(&second);
    s.f.game().ResetGameData();
    EXPECT_FALSE(s.checker.Owner().ActiveSelf());
    EXPECT_EQ(s.checker.LeftObject(), &second);
}

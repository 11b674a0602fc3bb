#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/InputManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/core/SceneObject.h"
#include "platform/render/WorldText.h"
#include "play/PoolManager.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Direction = NoteObject::Direction;
using Grade = NoteChecker::Grade;

namespace {

// Stage 1's note mode at 60 frames a second; presses carry a time on the virtual clock that
// falls inside a frame, as a device's time stamp would.
struct GradeField {
    wr::MemoryPreferenceStore prefs;
    GameFixture f;
    NoteChecker& checker;

    explicit GradeField(int latencyMs = 0)
        : f((prefs.SetInt(NoteChecker::kLatencyKey, latencyMs), GameFixture::TutorialDone(prefs))),
          checker(*f.game().noteChecker.Get()) {
        f.Step();
        f.StartStage();
        f.game().SetNoteMode();
        checker.AllClearNoteObject();
        checker.SetNoteGameMode(8);
    }

    NoteObject* FirstLeft() const {
        for (NoteObject* note : checker.CurrentActivatedNotes()) {
            if (note->direction == Direction::Left) {
                return note;
            }
        }
        return nullptr;
    }

    // When the note crosses its judging line, on the virtual clock of the presses.
    double CrossingOnDeviceClock(const NoteObject& note) {
        const char* target = note.direction == Direction::Left ? "LeftTarget" : "RightTarget";
        const float lineY = f.engine().GetScene().FindByName(target, true)->Position().y;
        const double crossing =
            note.PositionTime() + (note.Owner().Position().y - lineY) / NoteObject::speed;
        // Play runs at time scale 1 here, so the game clock and the device clock keep their
        // distance.
        const wr::Time& time = f.engine().GetTime();
        return crossing - (time.time - time.unscaledTime);
    }

    enum class By { Key, Touch };
    // Presses the note's side `offset` seconds after its crossing (device time), delivered at
    // the first poll after that moment, and returns whether it was judged a hit. By touch, the
    // finger goes down on that side's half of the screen.
    bool PressAt(NoteObject& note, double offset, By by = By::Key) {
        const bool left = note.direction == Direction::Left;
        const wr::KeyCode key = left ? wr::KeyCode::LeftArrow : wr::KeyCode::RightArrow;
        const wr::Vec2 pad{left ? 320.0f : 960.0f, 360.0f};
        const double at = CrossingOnDeviceClock(note) + offset;
        const double frame = 1.0 / 60.0;
        while (f.engine().GetTime().unscaledTime + frame < at) {
            f.Step();
        }
        const double poll = f.engine().GetTime().unscaledTime + frame;
        // Well inside the frame, not on its edge: the stamp is what is judged, not the poll.
        pressedBeforePoll = poll - at;
        const int jelly = f.game().Jelly();
        if (by == By::Touch) {
            // The touch controls answer, as a host that follows the device would switch them.
            InputManager::Instance()->inputType = InputManager::InputType::MobileTouch;
            f.backend().TouchDownAt(0, pad, at);
            f.Step();
            f.backend().TouchUp(0, pad);
            f.Step();
        } else {
            f.backend().PressKeyAt(key, at);
            f.Step();
            f.backend().ReleaseKey(key);
        }
        return f.game().Jelly() == jelly + 1;
    }

    static int ActiveIn(const char* pool) {
        int n = 0;
        for (const wr::Handle id : PoolManager::Instance()->FindPool(pool)->listPool) {
            const wr::SceneObject* o = wr::Engine::Current()->GetScene().FindById(id);
            n += o != nullptr && o->ActiveInHierarchy() ? 1 : 0;
        }
        return n;
    }

    double pressedBeforePoll = 0.0;
};

// Steps until the note has left the zone (it has gone below the zone's bottom edge).
bool StepUntilLeft(GradeField& s, NoteObject& note) {
    for (int i = 0; i < 120; ++i) {
        s.f.Step();
        if (s.checker.LeftObject() != &note && s.checker.RightObject() != &note &&
            note.Owner().Position().y < -3.0f) {
            return true;
        }
    }
    return false;
}

const char* PoolOf(Grade grade) {
    switch (grade) {
        case Grade::Perfect:
            return "PerfectTextObject";
        case Grade::Great:
            return "GreatTextObject";
        case Grade::Good:
            return "GoodTextObject";
    }
    return "";
}

}  // namespace

TEST(NoteGrade, TheWindowsEdgesBelongToTheBetterGrade) {
    struct Case {
        double offset;
        Grade grade;
    };
    const Case cases[] = {
        {0.0, Grade::Perfect},  {0.045, Grade::Perfect}, {-0.045, Grade::Perfect},
        {0.0451, Grade::Great}, {-0.0451, Grade::Great}, {0.090, Grade::Great},
        {-0.090, Grade::Great}, {0.0901, Grade::Good},   {-0.0901, Grade::Good},
        {0.25, Grade::Good},    {-1.0, Grade::Good},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteChecker::GradeOf(c.offset, 0.045f, 0.090f), c.grade) << c.offset;
    }
}

TEST(NoteGrade, APressIsGradedByItsTimeStampInsideTheFrameNotByTheFrameThatSawIt) {
    struct Case {
        double offset;
        Grade grade;
    };
    // Each just inside or just outside a window's edge; a frame is 16.7 ms, so grading by the
    // poll instead of the stamp would get most of these wrong.
    const Case cases[] = {
        {-0.044, Grade::Perfect}, {0.044, Grade::Perfect}, {-0.047, Grade::Great},
        {0.047, Grade::Great},    {-0.089, Grade::Great},  {0.089, Grade::Great},
        {-0.092, Grade::Good},    {0.092, Grade::Good},    {-0.205, Grade::Good},
    };
    for (const Case& c : cases) {
        GradeField s;
        NoteObject* note = s.FirstLeft();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(s.PressAt(*note, c.offset)) << c.offset << ": inside the zone, a hit";
        EXPECT_GT(s.pressedBeforePoll, 0.0005) << "the stamp lies inside the frame";
        EXPECT_NEAR(s.checker.LastOffset(), c.offset, 1e-4) << c.offset;
        EXPECT_EQ(s.checker.LastGrade(), c.grade) << c.offset;
        EXPECT_EQ(GradeField::ActiveIn(PoolOf(c.grade)), 1) << c.offset;
        EXPECT_EQ(s.checker.GradeCount(c.grade), 1);
        EXPECT_EQ(s.f.game().RunNoteGrades()[static_cast<std::size_t>(c.grade)], 1)
            << "the run counts its grades";
    }
}

// A tap on a note pad is dated as a key press is: by when the screen saw the finger, inside
// the frame, not by the frame whose poll delivered it.
TEST(NoteGrade, ATapIsGradedByItsTimeStampInsideTheFrameLikeAKeyPress) {
    struct Case {
        double offset;
        Grade grade;
        bool left;
    };
    const Case cases[] = {
        {-0.044, Grade::Perfect, true}, {0.044, Grade::Perfect, false},
        {-0.047, Grade::Great, false},  {0.047, Grade::Great, true},
        {0.092, Grade::Good, true},     {-0.092, Grade::Good, false},
    };
    for (const Case& c : cases) {
        GradeField s;
        NoteObject* note = nullptr;
        for (NoteObject* n : s.checker.CurrentActivatedNotes()) {
            if ((n->direction == Direction::Left) == c.left) {
                note = n;
                break;
            }
        }
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(s.PressAt(*note, c.offset, GradeField::By::Touch)) << c.offset;
        EXPECT_EQ(s.f.engine().Input().LastDevice(), wr::InputDevice::Touch);
        EXPECT_GT(s.pressedBeforePoll, 0.0005) << "the stamp lies inside the frame";
        EXPECT_NEAR(s.checker.LastOffset(), c.offset, 1e-4) << c.offset;
        EXPECT_EQ(s.checker.LastGrade(), c.grade) << c.offset;
    }
}

TEST(NoteGrade, TheCalibratedLatencyMovesTheJudgingByItsLength) {
    struct Case {
        int latencyMs;
        double pressedAfterCrossing;
        Grade grade;
        double judgedOffset;
    };
    const Case cases[] = {
        {0, 0.080, Grade::Great, 0.080},     // late by the player's delay, uncalibrated
        {80, 0.080, Grade::Perfect, 0.0},    // the same press with that delay measured
        {80, 0.0, Grade::Great, -0.080},     // pressing on the picture is now early
        {-60, -0.060, Grade::Perfect, 0.0},  // a setup that runs ahead
    };
    for (const Case& c : cases) {
        GradeField s(c.latencyMs);
        NoteObject* note = s.FirstLeft();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(s.PressAt(*note, c.pressedAfterCrossing)) << c.latencyMs;
        EXPECT_NEAR(s.checker.LatencySeconds(), c.latencyMs / 1000.0, 1e-9);
        EXPECT_NEAR(s.checker.LastOffset(), c.judgedOffset, 1e-4) << c.latencyMs;
        EXPECT_EQ(s.checker.LastGrade(), c.grade) << c.latencyMs;
    }
    // Kept to what a real screen and speaker can add: 300 ms either way.
    GradeField clamped(900);
    EXPECT_NEAR(clamped.checker.LatencySeconds(), 0.3, 1e-9);
    // The zone still decides the hit: a press 300 ms after the crossing has left it, whatever
    // the latency makes of its grade.
    NoteObject* note = clamped.FirstLeft();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(clamped.PressAt(*note, 0.3));
}

TEST(NoteGrade, TheComboCountsHitsInARowAndAMissEndsIt) {
    GradeField s;
    const std::vector<NoteObject*> notes = s.checker.CurrentActivatedNotes();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.PressAt(*notes[static_cast<std::size_t>(i)], 0.01)) << i;
        EXPECT_EQ(s.checker.Combo(), i + 1);
    }
    EXPECT_EQ(s.checker.comboText->Text(), "4 combo");
    // The fifth note goes by unhit: leaving the zone in its slot ends the combo.
    NoteObject* passing = notes[4];
    ASSERT_TRUE(StepUntilLeft(s, *passing));
    EXPECT_EQ(s.checker.Combo(), 0);
    EXPECT_EQ(s.checker.comboText->Text(), "");
    ASSERT_TRUE(s.PressAt(*notes[5], 0.0));
    EXPECT_EQ(s.checker.Combo(), 1);
    EXPECT_EQ(s.checker.comboText->Text(), "") << "one hit is no combo yet";
    ASSERT_TRUE(s.PressAt(*notes[6], 0.0));
    EXPECT_EQ(s.checker.comboText->Text(), "2 combo");
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/InputManager.h"
#include "notes/NoteObject.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec2.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace wr {
class Animator;
class SceneObject;
class WorldText;
}  // namespace wr

// Note mode: places a column of left and right notes above the screen, judges the left and
// right buttons against the notes inside the judging zone, pays a jelly per hit, and one second
// after the final note is hit or has fallen through the ground hands over to the next stage (or
// to the tutorial's end). Lives on the play field's note-mode object, next to the note-mode
// cat's animator; GameManager switches that object on for note mode and off afterwards, and
// switching it off also ends a finish that is still waiting.
class NoteChecker : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    // After a judged press the buttons do nothing for this long (scaled seconds), unless the
    // config table's NoteLockSeconds says otherwise. It guards against mashing and stays well
    // below the notes' spacing (0.5 s), so a press in time for the next note is never lost.
    static constexpr float kDefaultPenaltyTime = 0.3f;
    static constexpr const char* kPenaltyTimeKey = "NoteLockSeconds";
    // A hit is graded by how far its press was from the note's crossing of the judging line:
    // within the Perfect window, within the Great one, or anywhere else in the zone (Good).
    // The zone alone decides hit or miss and the pay; the grade is the player's feedback.
    enum class Grade { Perfect = 0, Great = 1, Good = 2 };
    static constexpr int kGradeCount = 3;
    static constexpr float kDefaultPerfectSeconds = 0.045f;
    static constexpr float kDefaultGreatSeconds = 0.090f;
    static constexpr const char* kPerfectKey = "NotePerfectSeconds";
    static constexpr const char* kGreatKey = "NoteGreatSeconds";
    // The player's measured delay of picture and sound, in milliseconds (preference store):
    // a press is judged that much earlier than the device saw it.
    static constexpr const char* kLatencyKey = "NoteLatencyMs";
    static Grade GradeOf(double offsetSeconds, float perfectSeconds, float greatSeconds);
    // Viewport height of the first note, and the spacing of the notes above it.
    static constexpr float kFirstNoteViewportY = 1.0f;
    static constexpr float kNoteSpacingViewport = 0.2f;
    // The same spacing in time: 0.2 of the 10-unit view at the notes' 4 units/s.
    static constexpr float kNoteSpacingSeconds = 0.5f;
    // The interlude's track (tools/synth) runs at the notes' spacing, 120 beats a minute, four
    // beats to the bar, sixteen bars to the loop; its first bar line is at 0.
    static constexpr double kInterludeBarSeconds = 4.0 * kNoteSpacingSeconds;
    static constexpr double kInterludeLoopSeconds = 16.0 * kInterludeBarSeconds;
    // How long the hit effect and the hit and miss texts show (scaled seconds).
    static constexpr float kEffectSeconds = 1.0f;
    static constexpr float kTextSeconds = 0.3f;
    // From the end of the final note to the hand-over (scaled seconds).
    static constexpr float kFinishSeconds = 1.0f;

    // Scene-set: the note-mode cat, the two hit markers whose world x fixes the note columns,
    // and where the hit and miss texts show.
    wr::Animator* animator = nullptr;
    wr::SceneObject* leftTarget = nullptr;
    wr::SceneObject* rightTarget = nullptr;
    wr::SceneObject* greatPos = nullptr;
    wr::SceneObject* missPos = nullptr;
    // Scene-set: where a press the lock ignores says so, one place above each column.
    wr::SceneObject* leftTextPos = nullptr;
    wr::SceneObject* rightTextPos = nullptr;
    // Scene-set: where a hit's grade and a miss show, one place above each column, and the
    // combo counter.
    wr::SceneObject* leftGradePos = nullptr;
    wr::SceneObject* rightGradePos = nullptr;
    wr::WorldText* comboText = nullptr;

    void Initialize();
    void SetNoteGameMode(int32_t noteCount);
    void SetNote(float yPosistion);
    void FinishNotemode();
    void SerRightObjectOn(NoteObject* obj);
    void SetLeftObjectOn(NoteObject* obj);
    void SetRightObjectOff();
    void SetLeftObjectOff();
    void AllClearNoteObject();
    // Takes away what note mode left on the field: the grade texts, the hit effects and their
    // sparks still fading, and the combo. What comes after note mode (the stage-ready panel,
    // the menu) must not show them behind it.
    void ClearEffects();
    // The stage's music back in place of the interlude's (the end of note mode, a quit).
    void EndInterlude();

    bool IsInitialized() const { return isInitialized; }
    bool NoteModeStart() const { return noteModeStart; }
    bool IsPenaltyTime() const { return isPenaltyTime; }
    float PenaltyTime() const { return penaltyTime; }
    // Presses the lock ignored in this note mode (each shows "Too early" at its column).
    int LockedPresses() const { return lockedPresses; }
    // Hits in a row, broken by a miss, an ignored press or a note that passes unhit.
    int Combo() const { return combo; }
    int GradeCount(Grade grade) const { return grades[static_cast<int>(grade)]; }
    // The last hit: its grade and how far its press was from the crossing (negative: early).
    Grade LastGrade() const { return lastGrade; }
    double LastOffset() const { return lastOffset; }
    float PerfectSeconds() const { return perfectSeconds; }
    float GreatSeconds() const { return greatSeconds; }
    double LatencySeconds() const { return latencySeconds; }
    bool Finishing() const { return IsRoutineRunning(finishRoutine); }
    // The game time at which the interlude's loop began (its first bar line), while it plays.
    bool InterludeOn() const { return interludeOn; }
    double InterludeZero() const { return interludeZero; }
    const std::vector<NoteObject*>& CurrentActivatedNotes() const { return currentActivatedNotes; }
    int NoteCount() const { return static_cast<int>(currentActivatedNotes.size()); }
    float LeftColumnX() const { return leftPos.x; }
    float RightColumnX() const { return rightPos.x; }
    NoteObject* LeftObject() const { return leftObject.Get(); }
    NoteObject* RightObject() const { return rightObject.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    enum class Side { Left, Right };

    // True once for every press of the button: a press held over into later frames is the
    // same press.
    static bool FreshPress(const InputManager::InputButton& button, std::uint32_t& judged);
    void Judge(Side side, double pressAge);
    void Hit(Side side, NoteObject& note, double pressAge);
    void Miss(Side side);
    // How far a press `pressAge` seconds before this frame's poll was from the note's
    // crossing of its column's judging line, in scaled seconds (negative: early).
    double OffsetOf(const NoteObject& note, Side side, double pressAge) const;
    void SetCombo(int value);
    void ReadWindows();
    // Starts the interlude where the first note's crossing falls on a bar line, and starts it
    // again there when play stood still while the music ran on (a pause, the tutorial's popup).
    void KeepInterludeOnBeat();
    void StartInterludeAt(double gameTime, double realTime);
    void TooEarly(Side side);
    void ReadPenaltyTime();
    wr::Routine FinishNoteModeRoutine();

    bool isInitialized = false;
    std::vector<NoteObject*> currentActivatedNotes;
    wr::Vec2 rightPos;
    wr::Vec2 leftPos;
    bool noteModeStart = false;
    float penaltyTimer = 0.0f;
    float penaltyTime = kDefaultPenaltyTime;
    bool isPenaltyTime = false;
    int lockedPresses = 0;
    std::uint32_t judgedLeftPress = 0;
    std::uint32_t judgedRightPress = 0;
    float perfectSeconds = kDefaultPerfectSeconds;
    float greatSeconds = kDefaultGreatSeconds;
    double latencySeconds = 0.0;
    int combo = 0;
    int grades[kGradeCount] = {};
    Grade lastGrade = Grade::Good;
    double lastOffset = 0.0;
    std::string comboWord;
    bool interludePending = false;
    bool interludeOn = false;
    double interludeZero = 0.0;  // game time at which the track's loop began
    double interludeStartGame = 0.0;
    double interludeStartReal = 0.0;
    wr::Ref<NoteObject> rightObject;
    wr::Ref<NoteObject> leftObject;
    wr::RoutineHandle finishRoutine;
};

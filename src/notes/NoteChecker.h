#pragma once

#include <cstdint>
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
    // Viewport height of the first note, and the spacing of the notes above it.
    static constexpr float kFirstNoteViewportY = 1.0f;
    static constexpr float kNoteSpacingViewport = 0.2f;
    // The same spacing in time: 0.2 of the 10-unit view at the notes' 4 units/s.
    static constexpr float kNoteSpacingSeconds = 0.5f;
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

    void Initialize();
    void SetNoteGameMode(int32_t noteCount);
    void SetNote(float yPosistion);
    void FinishNotemode();
    void SerRightObjectOn(NoteObject* obj);
    void SetLeftObjectOn(NoteObject* obj);
    void SetRightObjectOff();
    void SetLeftObjectOff();
    void AllClearNoteObject();

    bool IsInitialized() const { return isInitialized; }
    bool NoteModeStart() const { return noteModeStart; }
    bool IsPenaltyTime() const { return isPenaltyTime; }
    float PenaltyTime() const { return penaltyTime; }
    // Presses the lock ignored in this note mode (each shows "Too early" at its column).
    int LockedPresses() const { return lockedPresses; }
    bool Finishing() const { return IsRoutineRunning(finishRoutine); }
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
    void Judge(Side side);
    void Hit(Side side, NoteObject& note);
    void Miss();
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
    wr::Ref<NoteObject> rightObject;
    wr::Ref<NoteObject> leftObject;
    wr::RoutineHandle finishRoutine;
};

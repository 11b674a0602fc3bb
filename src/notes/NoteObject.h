#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace wr {
class BoxCollider2D;
}

class NoteChecker;

// One falling marker of note mode, on the templates of the pools "NoteDrop_L" (tag
// "NoteObject_L") and "NoteDrop_R" (tag "NoteObject_R"). It falls at a fixed speed, sits in its
// side's slot of the checker while it overlaps the judging zone (tag "NoteChecker"), and goes
// back to its pool once it has passed all the way through the ground; the final note also ends
// note mode then.
class NoteObject : public wr::Component {
public:
    static constexpr Hooks PerFrameHooks() { return {.update = true}; }

    enum class Direction : int32_t {
        Left = 0,
        Right = 1,
        None = 2,
    };

    // World units per second of scaled time.
    static constexpr float speed = 4.0f;

    Direction direction = Direction::None;
    bool finalNote = false;

    void SetNoteChecker(NoteChecker* checker) { noteChecker = checker; }
    NoteChecker* Checker() const { return noteChecker; }
    void ResetSettings() { finalNote = false; }
    // The scaled game time (Time::time) at which the note stood where it stands now: it moves
    // in its per-frame hook, and the checker stamps it when placing it.
    double PositionTime() const { return positionTime; }
    void SetPositionTime(double time) { positionTime = time; }

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnTriggerBegin(wr::BoxCollider2D& other) override;
    void OnTriggerEnd(wr::BoxCollider2D& other) override;

private:
    NoteChecker* noteChecker = nullptr;
    double positionTime = 0.0;
};

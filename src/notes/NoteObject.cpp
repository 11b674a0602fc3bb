#include "notes/NoteObject.h"

#include "notes/NoteChecker.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/time/Time.h"
#include "play/FallMotion.h"
#include "play/PoolManager.h"

void NoteObject::OnEnable() {
    // A pooled note handed out again is never final until its checker says so.
    ResetSettings();
}

void NoteObject::OnUpdate() {
    wr::SceneObject& self = Owner();
    self.SetPosition(self.Position() +
                     FallMotion::Down(self.Rotation()) * (speed * GetTime().deltaTime));
    positionTime = GetTime().time;
}

void NoteObject::OnTriggerBegin(wr::BoxCollider2D& other) {
    if (noteChecker == nullptr || !other.Owner().CompareTag("NoteChecker")) {
        return;
    }
    if (direction == Direction::Right) {
        noteChecker->SerRightObjectOn(this);
    } else if (direction == Direction::Left) {
        noteChecker->SetLeftObjectOn(this);
    }
}

void NoteObject::OnTriggerEnd(wr::BoxCollider2D& other) {
    if (noteChecker == nullptr) {
        return;
    }
    // Once note mode is switched off the slots belong to the next note mode.
    if (other.Owner().CompareTag("NoteChecker") && noteChecker->Owner().ActiveSelf()) {
        if (direction == Direction::Right) {
            noteChecker->SetRightObjectOff();
        } else if (direction == Direction::Left) {
            noteChecker->SetLeftObjectOff();
        }
    }
    if (other.Owner().CompareTag("ground")) {
        if (finalNote) {
            noteChecker->FinishNotemode();
        }
        // Back to the pool it came from, which its tag names (its direction is only its side).
        PoolManager::Instance()->DespawnObject(
            Owner().CompareTag("NoteObject_L") ? "NoteDrop_L" : "NoteDrop_R", &Owner(), 0.0f);
    }
}

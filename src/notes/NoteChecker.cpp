#include "notes/NoteChecker.h"

#include <string>

#include <cmath>

#include "audio/SoundManager.h"
#include "data/ConfigDataManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "play/PoolManager.h"
#include "tutorial/TutorialManager.h"

namespace {

constexpr const char* kLeftPool = "NoteDrop_L";
constexpr const char* kRightPool = "NoteDrop_R";

}  // namespace

void NoteChecker::OnCreate() {
    // Room for the longest note mode, so that placing notes never grows the list.
    currentActivatedNotes.reserve(64);
    if (!isInitialized) {
        Initialize();
    }
}

void NoteChecker::Initialize() {
    if (leftTarget == nullptr || rightTarget == nullptr) {
        wr::Log::Error("NoteChecker: a hit marker is missing, the notes fall at the centre");
    }
    leftPos = leftTarget != nullptr ? leftTarget->Position() : wr::Vec2{};
    rightPos = rightTarget != nullptr ? rightTarget->Position() : wr::Vec2{};
    isInitialized = true;
}

void NoteChecker::SetNoteGameMode(int32_t noteCount) {
    if (!isInitialized) {
        Initialize();
    }
    // A new note mode starts with every note above the screen: whatever the slots and the lock
    // kept from the last one (notes cleared from inside the zone never report leaving it)
    // belongs to that one.
    leftObject = nullptr;
    rightObject = nullptr;
    isPenaltyTime = false;
    penaltyTimer = 0.0f;
    lockedPresses = 0;
    ReadPenaltyTime();
    if (noteCount < 1) {
        wr::Log::Error("NoteChecker: note mode with " + std::to_string(noteCount) +
                       " notes; it ends without notes");
        FinishNotemode();
        return;
    }
    const std::size_t first = currentActivatedNotes.size();
    for (int32_t i = 0; i < noteCount; ++i) {
        SetNote(kFirstNoteViewportY + kNoteSpacingViewport * static_cast<float>(i));
    }
    if (currentActivatedNotes.size() > first) {
        currentActivatedNotes.back()->finalNote = true;
        noteModeStart = true;
    } else {
        wr::Log::Error("NoteChecker: no note could be placed; note mode ends without notes");
        FinishNotemode();
    }
}

void NoteChecker::ReadPenaltyTime() {
    penaltyTime = kDefaultPenaltyTime;
    float configured = 0.0f;
    if (!ConfigDataManager::Instance()->GetFloat(kPenaltyTimeKey, configured)) {
        return;
    }
    // Up to the notes' spacing: a longer lock would swallow every other press made in time.
    // The spacing itself is honoured, with a warning, since presses in time can still meet it.
    if (!std::isfinite(configured) || configured < 0.0f || configured > kNoteSpacingSeconds) {
        wr::Log::Warning(std::string("NoteChecker: ") + kPenaltyTimeKey + " " +
                         std::to_string(configured) + " is outside [0, " +
                         std::to_string(kNoteSpacingSeconds) + "]; the lock is " +
                         std::to_string(kDefaultPenaltyTime) + " s");
        return;
    }
    if (configured >= kNoteSpacingSeconds) {
        wr::Log::Warning(std::string("NoteChecker: ") + kPenaltyTimeKey +
                         " is as long as the notes' spacing; presses in time can be ignored");
    }
    penaltyTime = configured;
}

void NoteChecker::SetNote(float yPosistion) {
    wr::Camera* camera = GetScene().MainCamera();
    if (camera == nullptr) {
        wr::Log::Error("NoteChecker: no main camera, no note is placed");
        return;
    }
    const float y = camera->ViewportToWorldPoint({0.0f, yPosistion}).y;
    const bool right = GetEngine().GetRandom().Range(1, 100) % 2 == 1;
    const char* pool = right ? kRightPool : kLeftPool;
    wr::SceneObject* spawned = PoolManager::Instance()->SpawnObject(pool);
    if (spawned == nullptr) {
        return;
    }
    NoteObject* note = spawned->GetComponent<NoteObject>();
    if (note == nullptr) {
        wr::Log::Error(std::string("NoteChecker: the template of ") + pool + " has no NoteObject");
        PoolManager::Instance()->DespawnObject(pool, spawned, 0.0f);
        return;
    }
    note->SetNoteChecker(this);
    note->direction = right ? NoteObject::Direction::Right : NoteObject::Direction::Left;
    spawned->SetPosition({right ? rightPos.x : leftPos.x, y});
    currentActivatedNotes.push_back(note);
}

void NoteChecker::FinishNotemode() {
    // The final note ends note mode once; a second report must not hand over twice. A note
    // still falling after note mode was switched off has nothing left to finish.
    if (IsRoutineRunning(finishRoutine) || !Owner().ActiveInHierarchy()) {
        return;
    }
    finishRoutine = StartRoutine(FinishNoteModeRoutine());
}

wr::Routine NoteChecker::FinishNoteModeRoutine() {
    noteModeStart = false;
    co_await wr::WaitForSeconds{kFinishSeconds};
    AllClearNoteObject();
    GameManager* game = GameManager::Instance();
    if (game->inGameMode == GameManager::InGameMode::TUTORIAL) {
        TutorialManager::Instance()->SetTutorialEnd();
    } else {
        game->GotoNextStage();
    }
}

void NoteChecker::SerRightObjectOn(NoteObject* obj) {
    rightObject = obj;
}

void NoteChecker::SetLeftObjectOn(NoteObject* obj) {
    leftObject = obj;
}

void NoteChecker::SetRightObjectOff() {
    rightObject = nullptr;
}

void NoteChecker::SetLeftObjectOff() {
    leftObject = nullptr;
}

bool NoteChecker::FreshPress(const InputManager::InputButton& button, std::uint32_t& judged) {
    if (!button.Down() || button.PressCount() == judged) {
        return false;
    }
    judged = button.PressCount();
    return true;
}

void NoteChecker::OnUpdate() {
    if (!noteModeStart) {
        return;
    }
    InputManager* input = InputManager::Instance();
    const bool left = FreshPress(input->LeftButton, judgedLeftPress);
    const bool right = FreshPress(input->RightButton, judgedRightPress);
    // Left first: with both pressed in one frame the left press is judged and the right one
    // meets the lock that press has just switched on.
    if (left) {
        Judge(Side::Left);
    }
    if (right) {
        Judge(Side::Right);
    }
    if (isPenaltyTime) {
        penaltyTimer += GetTime().deltaTime;
        // The routine scheduler's slack: a lock of 0.3 s is 18 frames at 60 fps, not 19 when the
        // float sum of the frames falls short by a rounding.
        if (penaltyTimer + 1e-5f >= penaltyTime) {
            isPenaltyTime = false;
        }
    }
}

void NoteChecker::Judge(Side side) {
    if (isPenaltyTime) {
        TooEarly(side);
        return;
    }
    if (NoteObject* note = (side == Side::Left ? leftObject : rightObject).Get()) {
        Hit(side, *note);
    } else {
        Miss();
    }
}

void NoteChecker::TooEarly(Side side) {
    ++lockedPresses;
    if (wr::SceneObject* at = side == Side::Left ? leftTextPos : rightTextPos) {
        PoolManager::Instance()->SpawnObject("TooEarlyTextObject", *at, kTextSeconds);
    }
}

void NoteChecker::Hit(Side side, NoteObject& note) {
    const bool left = side == Side::Left;
    GameManager::Instance()->Vibrate(GameManager::kNoteHitVibration);
    if (animator != nullptr) {
        animator->Play(left ? "Cat_Note_L" : "Cat_Note_R");
    }
    if (note.finalNote) {
        FinishNotemode();
    }
    PoolManager* pools = PoolManager::Instance();
    if (!note.IsDestroyed() && !note.Owner().IsDestroyed()) {
        pools->DespawnObject(note.Owner().CompareTag("NoteObject_L") ? kLeftPool : kRightPool,
                             &note.Owner(), 0.0f);
    }
    if (wr::SceneObject* target = left ? leftTarget : rightTarget) {
        pools->SpawnObject("NoteEffect", *target, kEffectSeconds);
        if (pools->FindPool("NoteBurst") != nullptr) {
            pools->SpawnObject("NoteBurst", *target, kEffectSeconds);
        }
    }
    if (greatPos != nullptr) {
        pools->SpawnObject("GreatTextObject", *greatPos, kTextSeconds);
    }
    SoundManager::Instance()->PlayOneShot("Pop sounds 20", 1.0f);
    if (left) {
        leftObject = nullptr;
    } else {
        rightObject = nullptr;
    }
    penaltyTimer = 0.0f;
    isPenaltyTime = true;
    GameManager::Instance()->PlusJelly();
}

void NoteChecker::Miss() {
    if (missPos != nullptr) {
        PoolManager::Instance()->SpawnObject("MissTextObject", *missPos, kTextSeconds);
    }
    SoundManager::Instance()->PlayOneShot("Pop sounds 16", 1.0f);
    isPenaltyTime = true;
    penaltyTimer = 0.0f;
}

void NoteChecker::AllClearNoteObject() {
    PoolManager* pools = PoolManager::Instance();
    for (NoteObject* note : currentActivatedNotes) {
        wr::SceneObject& object = note->Owner();
        if (note->IsDestroyed() || !object.ActiveInHierarchy()) {
            continue;  // already back in its pool
        }
        if (object.CompareTag("NoteObject_L")) {
            pools->DespawnObject(kLeftPool, &object, 0.0f);
        } else if (object.CompareTag("NoteObject_R")) {
            pools->DespawnObject(kRightPool, &object, 0.0f);
        }
    }
    currentActivatedNotes.clear();
}

#include "notes/NoteChecker.h"

#include <string>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/SoundManager.h"
#include "data/ConfigDataManager.h"
#include "data/LocalizationDataManager.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "notes/NoteObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/input/InputState.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldText.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/time/Time.h"
#include "play/PoolManager.h"
#include "tutorial/TutorialManager.h"

namespace {

constexpr const char* kLeftPool = "NoteDrop_L";
constexpr const char* kRightPool = "NoteDrop_R";
// The localized word after the combo count.
constexpr int32_t kComboText = 10040;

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
    for (int& count : grades) {
        count = 0;
    }
    ReadPenaltyTime();
    ReadWindows();
    SetCombo(0);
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
        // The music starts in the checker's own frame hook, where the frame's time is the one
        // the audio command will be played at.
        interludePending = true;
    } else {
        wr::Log::Error("NoteChecker: no note could be placed; note mode ends without notes");
        FinishNotemode();
    }
}

void NoteChecker::ReadPenaltyTime() {
    penaltyTime = kDefaultPenaltyTime;
    static const std::string key(kPenaltyTimeKey);
    float configured = 0.0f;
    if (!ConfigDataManager::Instance()->GetFloat(key, configured)) {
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

void NoteChecker::ReadWindows() {
    ConfigDataManager* config = ConfigDataManager::Instance();
    // The lookups take strings; made once, so that a note mode in steady play allocates none.
    static const std::string perfectKey(kPerfectKey);
    static const std::string greatKey(kGreatKey);
    float perfect = 0.0f;
    float great = 0.0f;
    const bool hasPerfect = config->GetFloat(perfectKey, perfect);
    const bool hasGreat = config->GetFloat(greatKey, great);
    perfectSeconds = hasPerfect ? perfect : kDefaultPerfectSeconds;
    greatSeconds = hasGreat ? great : kDefaultGreatSeconds;
    // Windows that do not nest (or are no numbers) grade nothing sensibly: the defaults then.
    if (!std::isfinite(perfectSeconds) || !std::isfinite(greatSeconds) || perfectSeconds < 0.0f ||
        greatSeconds < perfectSeconds) {
        wr::Log::Warning(std::string("NoteChecker: grade windows ") + kPerfectKey + " " +
                         std::to_string(perfectSeconds) + " and " + kGreatKey + " " +
                         std::to_string(greatSeconds) + " do not nest; the defaults are used");
        perfectSeconds = kDefaultPerfectSeconds;
        greatSeconds = kDefaultGreatSeconds;
    }
    // The calibrated delay, kept to a range a real screen and speaker can have.
    const int32_t latencyMs = GetEngine().Prefs().GetInt(kLatencyKey, 0);
    latencySeconds = static_cast<double>(std::clamp(latencyMs, -300, 300)) / 1000.0;
    const std::string word = LocalizationDataManager::Instance()->GetLocalizationData(kComboText);
    comboWord.assign(word);
}

NoteChecker::Grade NoteChecker::GradeOf(double offsetSeconds, float perfectSecondsWindow,
                                        float greatSecondsWindow) {
    const double distance = std::fabs(offsetSeconds);
    // The windows' edges belong to the better grade; a hair of slack keeps an edge exact
    // whatever the float sums of the frames did to it.
    constexpr double kSlack = 1e-6;
    if (distance <= static_cast<double>(perfectSecondsWindow) + kSlack) {
        return Grade::Perfect;
    }
    if (distance <= static_cast<double>(greatSecondsWindow) + kSlack) {
        return Grade::Great;
    }
    return Grade::Good;
}

double NoteChecker::OffsetOf(const NoteObject& note, Side side, double pressAge) const {
    const wr::SceneObject* target = side == Side::Left ? leftTarget : rightTarget;
    const float lineY = target != nullptr ? target->Position().y : 0.0f;
    const double crossing =
        note.PositionTime() + static_cast<double>(note.Owner().Position().y - lineY) /
                                  static_cast<double>(NoteObject::speed);
    const wr::Time& time = GetTime();
    const double pressTime =
        time.time - pressAge * static_cast<double>(std::max(0.0f, time.timeScale)) - latencySeconds;
    return pressTime - crossing;
}

void NoteChecker::SetCombo(int value) {
    combo = value;
    if (comboText == nullptr) {
        return;
    }
    // Two in a row make a combo worth showing; the text is built in place, so a hit in steady
    // play allocates nothing.
    if (combo < 2) {
        comboText->SetText({});
        return;
    }
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%d %s", combo, comboWord.c_str());
    comboText->SetText(std::string_view(
        buffer, n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1) : 0));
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
    note->SetPositionTime(GetTime().time);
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
        EndInterlude();
        TutorialManager::Instance()->SetTutorialEnd();
    } else {
        // The next stage starts a track of its own (the last stage's end popup keeps the
        // interlude until the run is reset).
        interludePending = false;
        interludeOn = false;
        game->GotoNextStage();
    }
}

void NoteChecker::SerRightObjectOn(NoteObject* obj) {
    rightObject = obj;
}

void NoteChecker::SetLeftObjectOn(NoteObject* obj) {
    leftObject = obj;
}

// A note that leaves the zone while it holds its slot was never hit: the combo ends.
void NoteChecker::SetRightObjectOff() {
    if (rightObject.Get() != nullptr && noteModeStart) {
        SetCombo(0);
    }
    rightObject = nullptr;
}

void NoteChecker::SetLeftObjectOff() {
    if (leftObject.Get() != nullptr && noteModeStart) {
        SetCombo(0);
    }
    leftObject = nullptr;
}

bool NoteChecker::FreshPress(const InputManager::InputButton& button, std::uint32_t& judged) {
    if (!button.Down() || button.PressCount() == judged) {
        return false;
    }
    judged = button.PressCount();
    return true;
}

void NoteChecker::KeepInterludeOnBeat() {
    const wr::Time& time = GetTime();
    if (interludePending) {
        interludePending = false;
        if (currentActivatedNotes.empty()) {
            return;
        }
        // The lowest note is the first placed; its crossing goes on a bar line, and every
        // other note, a spacing above the one before, on a beat after it.
        const NoteObject& note = *currentActivatedNotes.front();
        const wr::SceneObject* target =
            note.direction == NoteObject::Direction::Left ? leftTarget : rightTarget;
        const float lineY = target != nullptr ? target->Position().y : 0.0f;
        const double crossing =
            note.PositionTime() + static_cast<double>(note.Owner().Position().y - lineY) /
                                      static_cast<double>(NoteObject::speed);
        const double bars = std::ceil((crossing - time.time) / kInterludeBarSeconds);
        interludeZero = crossing - std::max(0.0, bars) * kInterludeBarSeconds;
        StartInterludeAt(time.time, time.unscaledTime);
        return;
    }
    if (!interludeOn || time.timeScale != 1.0f) {
        return;
    }
    // The music runs on real time, the notes on game time: once they part, say by a pause,
    // the track is moved back to where the notes are.
    const double drift =
        (time.unscaledTime - interludeStartReal) - (time.time - interludeStartGame);
    if (std::fabs(drift) > 0.004) {
        StartInterludeAt(time.time, time.unscaledTime);
    }
}

void NoteChecker::StartInterludeAt(double gameTime, double realTime) {
    double position = std::fmod(gameTime - interludeZero, kInterludeLoopSeconds);
    if (position < 0.0) {
        position += kInterludeLoopSeconds;
    }
    interludeOn = true;
    interludeStartGame = gameTime;
    interludeStartReal = realTime;
    SoundManager::Instance()->PlayInterlude(static_cast<float>(position));
}

void NoteChecker::OnUpdate() {
    KeepInterludeOnBeat();
    if (!noteModeStart) {
        return;
    }
    InputManager* input = InputManager::Instance();
    const wr::InputState& devices = GetEngine().Input();
    const bool left = FreshPress(input->LeftButton, judgedLeftPress);
    const bool right = FreshPress(input->RightButton, judgedRightPress);
    // Frozen play (a pause, the count back in, a lesson's popup) judges nothing: the notes
    // stand still, and a press then would only be a miss.
    if (GetTime().timeScale == 0.0f) {
        return;
    }
    // Left first: with both pressed in one frame the left press is judged and the right one
    // meets the lock that press has just switched on.
    if (left) {
        Judge(Side::Left, devices.PressAge(input->LeftButton.DownTime()));
    }
    if (right) {
        Judge(Side::Right, devices.PressAge(input->RightButton.DownTime()));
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

void NoteChecker::Judge(Side side, double pressAge) {
    if (isPenaltyTime) {
        TooEarly(side);
        return;
    }
    if (NoteObject* note = (side == Side::Left ? leftObject : rightObject).Get()) {
        Hit(side, *note, pressAge);
    } else {
        Miss(side);
    }
}

void NoteChecker::TooEarly(Side side) {
    ++lockedPresses;
    SetCombo(0);
    if (wr::SceneObject* at = side == Side::Left ? leftTextPos : rightTextPos) {
        PoolManager::Instance()->SpawnObject("TooEarlyTextObject", *at, kTextSeconds);
    }
}

void NoteChecker::Hit(Side side, NoteObject& note, double pressAge) {
    const bool left = side == Side::Left;
    GameManager::Instance()->Vibrate(GameManager::kNoteHitVibration);
    lastOffset = OffsetOf(note, side, pressAge);
    lastGrade = GradeOf(lastOffset, perfectSeconds, greatSeconds);
    ++grades[static_cast<int>(lastGrade)];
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
    static constexpr const char* kGradePools[kGradeCount] = {"PerfectTextObject", "GreatTextObject",
                                                             "GoodTextObject"};
    if (wr::SceneObject* at = left ? leftGradePos : rightGradePos) {
        pools->SpawnObject(kGradePools[static_cast<int>(lastGrade)], *at, kTextSeconds);
    } else if (greatPos != nullptr) {
        pools->SpawnObject(kGradePools[static_cast<int>(lastGrade)], *greatPos, kTextSeconds);
    }
    SoundManager::Instance()->PlayOneShot("Pop sounds 20", 1.0f);
    if (left) {
        leftObject = nullptr;
    } else {
        rightObject = nullptr;
    }
    penaltyTimer = 0.0f;
    isPenaltyTime = true;
    SetCombo(combo + 1);
    GameManager* game = GameManager::Instance();
    game->PlusJelly();
    game->AddNoteGrade(static_cast<int>(lastGrade));
}

void NoteChecker::Miss(Side side) {
    if (wr::SceneObject* at = side == Side::Left ? leftGradePos : rightGradePos) {
        PoolManager::Instance()->SpawnObject("MissTextObject", *at, kTextSeconds);
    } else if (missPos != nullptr) {
        PoolManager::Instance()->SpawnObject("MissTextObject", *missPos, kTextSeconds);
    }
    SetCombo(0);
    SoundManager::Instance()->PlayOneShot("Pop sounds 16", 1.0f);
    isPenaltyTime = true;
    penaltyTimer = 0.0f;
}

void NoteChecker::EndInterlude() {
    interludePending = false;
    if (interludeOn) {
        interludeOn = false;
        SoundManager::Instance()->EndInterlude();
    }
}

void NoteChecker::ClearEffects() {
    static constexpr const char* kEffectPools[] = {
        "NoteEffect",     "NoteBurst",      "PerfectTextObject", "GreatTextObject",
        "GoodTextObject", "MissTextObject", "TooEarlyTextObject"};
    PoolManager* pools = PoolManager::Instance();
    for (const char* pool : kEffectPools) {
        if (pools->FindPool(pool) != nullptr) {
            pools->DespawnAll(pool);
        }
    }
    SetCombo(0);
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

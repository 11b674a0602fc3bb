#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "game/GameManager.h"
#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/RenderList.h"
#include "play/Player.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIManager.h"

namespace {

using Mode = GameManager::InGameMode;

const wr::BoxCollider2D* BoxOf(const wr::SceneObject& object) {
    return object.GetComponent<wr::BoxCollider2D>();
}

// Depth of the overlap of two spans, negative when they miss each other.
float OverlapDepth(float aMin, float aMax, float bMin, float bMax) {
    return std::min(aMax - bMin, bMax - aMin);
}

constexpr int kFinger = 0;

// A row of enemies falling side by side is a wall: where the widest opening in the lowest row
// still above the cat is, the place a player heads for as soon as the row shows. False when no
// such row falls. `row` is scratch.
bool WallOpening(const std::vector<DodgePlanner::Enemy>& threats, const DodgePlanner::Cat& cat,
                 std::vector<float>& row, float& opening) {
    constexpr std::size_t kRow = 4;  // enemies at one height that make a wall
    constexpr float kSameHeight = 0.05f;
    float lowest = 1e9f;
    for (const DodgePlanner::Enemy& e : threats) {
        if (e.y - e.halfHeight < cat.bottom || e.y >= lowest) {
            continue;
        }
        std::size_t beside = 0;
        for (const DodgePlanner::Enemy& other : threats) {
            beside += std::fabs(other.y - e.y) < kSameHeight ? 1 : 0;
        }
        if (beside >= kRow) {
            lowest = e.y;
        }
    }
    if (lowest == 1e9f) {
        return false;
    }
    row.clear();
    float reach = cat.halfWidth;
    for (const DodgePlanner::Enemy& e : threats) {
        if (std::fabs(e.y - lowest) < kSameHeight) {
            row.push_back(e.x);
            reach = cat.halfWidth + e.halfWidth;
        }
    }
    std::sort(row.begin(), row.end());
    // The free stretch for the cat's centre between neighbours, and beyond the outer ones.
    float widest = -1e9f;
    const auto consider = [&](float from, float to) {
        if (to - from > widest) {
            widest = to - from;
            opening = 0.5f * (from + to);
        }
    };
    consider(cat.minX, row.front() - reach);
    for (std::size_t i = 1; i < row.size(); ++i) {
        consider(row[i - 1] + reach, row[i] - reach);
    }
    consider(row.back() + reach, cat.maxX);
    return true;
}

}  // namespace

AutoplayBot::AutoplayBot(wr::Engine& engine, wr::HeadlessBackend& backend)
    : engine_(engine),
      backend_(backend),
      enemyTag_(wr::SceneObject::TagId("enemy")),
      noteItemTag_(wr::SceneObject::TagId("DropObject")),
      leftNoteTag_(wr::SceneObject::TagId("NoteObject_L")),
      rightNoteTag_(wr::SceneObject::TagId("NoteObject_R")),
      playerTag_(wr::SceneObject::TagId("Player")),
      zoneTag_(wr::SceneObject::TagId("NoteChecker")),
      groundTag_(wr::SceneObject::TagId("ground")) {
    watched_.reserve(256);
    // Room for every pooled enemy: a wall of them and the rest in flight.
    enemies_.reserve(64);
    noteItems_.reserve(8);
    notes_.reserve(64);
    lastEnemyY_.reserve(64);
    nextEnemyY_.reserve(64);
    threats_.reserve(64);
    planned_.reserve(64);
    rowXs_.reserve(64);
}

void AutoplayBot::Watch(const wr::Scene& scene) {
    watched_.clear();
    for (const auto& owned : scene.Objects()) {
        const wr::SceneObject& o = *owned;
        const std::uint32_t tag = o.TagNumber();
        if (tag == enemyTag_ || tag == noteItemTag_ || tag == leftNoteTag_ ||
            tag == rightNoteTag_ || tag == playerTag_ || tag == zoneTag_ || tag == groundTag_) {
            watched_.push_back(
                {&o, BoxOf(o), tag == playerTag_ ? o.GetComponent<Player>() : nullptr});
        }
    }
    watchedScene_ = &scene;
    watchedVersion_ = wr::SceneObject::ContentsVersion();
    watchedObjects_ = scene.Objects().size();
}

void AutoplayBot::Look() {
    // An object or a component leaves only at the end of a frame, and the contents version moves
    // then, as it does for a component or a tag given; an object made bare makes the list
    // longer. Pooled objects only change their parent and their active flag, which the list
    // does not depend on, so in steady play it stays.
    const wr::Scene& scene = engine_.GetScene();
    if (&scene != watchedScene_ || wr::SceneObject::ContentsVersion() != watchedVersion_ ||
        scene.Objects().size() != watchedObjects_) {
        Watch(scene);
    }
    player_ = {};
    zone_ = {};
    ground_ = {};
    enemies_.clear();
    noteItems_.clear();
    notes_.clear();
    for (const Watched& w : watched_) {
        const wr::SceneObject& o = *w.object;
        if (!o.ActiveInHierarchy()) {
            continue;
        }
        // A collider destroyed during the last frame still sits on its object until the frame's
        // end; the look sees none, as a search by type would.
        Watched seen = w;
        if (seen.box != nullptr && seen.box->IsDestroyed()) {
            seen.box = nullptr;
        }
        if (seen.cat != nullptr && seen.cat->IsDestroyed()) {
            seen.cat = nullptr;
        }
        const std::uint32_t tag = o.TagNumber();
        if (tag == enemyTag_) {
            enemies_.push_back(seen);
        } else if (tag == noteItemTag_) {
            noteItems_.push_back(seen);
        } else if (tag == leftNoteTag_ || tag == rightNoteTag_) {
            notes_.push_back(seen);
        } else if (tag == playerTag_) {
            player_ = seen;
        } else if (tag == zoneTag_) {
            zone_ = seen;
        } else if (tag == groundTag_ && ground_.object == nullptr) {
            ground_ = seen;
        }
    }
}

// The lock's length is the game's (a config entry); the checker carrying the zone knows it.
float AutoplayBot::LockSeconds() const {
    const wr::SceneObject* checkerObject =
        zone_.object != nullptr ? zone_.object->Parent() : nullptr;
    const NoteChecker* checker =
        checkerObject != nullptr ? checkerObject->GetComponent<NoteChecker>() : nullptr;
    return checker != nullptr ? checker->PenaltyTime() : NoteChecker::kDefaultPenaltyTime;
}

void AutoplayBot::SetKey(wr::KeyCode key, bool down, bool& held) {
    if (down == held) {
        return;
    }
    held = down;
    if (down) {
        backend_.PressKey(key);
    } else {
        backend_.ReleaseKey(key);
    }
}

void AutoplayBot::Steer(int h) {
    SetKey(wr::KeyCode::A, h < 0, leftHeld_);
    SetKey(wr::KeyCode::D, h > 0, rightHeld_);
}

bool AutoplayBot::FindOnScreen(std::string_view objectName, wr::Rect& box) const {
    // The last match is the one drawn on top, the one a finger would reach.
    const auto& items = engine_.GetRenderList().Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->objectName == objectName) {
            // The list counts from the top left; touches count from the bottom left.
            const float height = static_cast<float>(engine_.GetScreen().height);
            box = {it->box.x, height - it->box.y - it->box.height, it->box.width, it->box.height};
            return true;
        }
    }
    return false;
}

void AutoplayBot::TapAt(wr::Vec2 screen) {
    backend_.TouchDown(kFinger, screen);
    fingerDown_ = true;
    fingerAt_ = screen;
    tapCooldown_ = kTapPause;
}

bool AutoplayBot::Tap(std::string_view objectName) {
    if (fingerDown_ || tapCooldown_ > 0) {
        return true;  // still answering the last tap
    }
    wr::Rect box;
    if (!FindOnScreen(objectName, box)) {
        return false;
    }
    TapAt(box.Center());
    return true;
}

float AutoplayBot::FallSpeedOf(const wr::SceneObject& enemy, float y, float lastDt) {
    nextEnemyY_.push_back({&enemy, y});
    for (const Seen& seen : lastEnemyY_) {
        if (seen.object == &enemy) {
            if (lastDt > 0.0f && seen.y >= y) {
                const float speed = (seen.y - y) / lastDt;
                fastestFall_ = std::max(fastestFall_, speed);
                return speed;
            }
            break;
        }
    }
    return fastestFall_;  // new (or handed out again): assume the worst seen so far
}

bool AutoplayBot::Following(const DodgePlanner::Cat& cat, float goal, float dt) const {
    // Frozen time (a countdown, a pause) is planned for afresh: nothing moves, nothing to follow.
    if (!plan_.on || dt <= 0.0f || plan_.look != engine_.GetTime().frameCount ||
        plan_.age + 1 >= kReplanFrames || dt != plan_.dt || goal != plan_.goal ||
        std::fabs(cat.x - plan_.x) > kStray ||
        std::fabs(cat.velocity - plan_.velocity) > kStray / dt ||
        threats_.size() != planned_.size()) {
        return false;
    }
    // An enemy that joined, left, was handed out again or falls at another speed than it was
    // taken to: the plan was made for other falls.
    for (std::size_t i = 0; i < threats_.size(); ++i) {
        const DodgePlanner::Enemy& seen = threats_[i];
        const DodgePlanner::Enemy& thought = planned_[i];
        if (std::fabs(seen.x - thought.x) > kStray || std::fabs(seen.y - thought.y) > kStray ||
            std::fabs(seen.fallSpeed - thought.fallSpeed) > kStray / dt) {
            return false;
        }
    }
    return true;
}

void AutoplayBot::PlayDodge(float dt) {
    ++dodgeFrames_;
    if (lapseEvery_ > 0 && dodgeFrames_ % (lapseEvery_ + kLapseFrames) >= lapseEvery_) {
        Steer(0);
        return;
    }
    const wr::BoxCollider2D* catBox = player_.box;
    const Player* cat = player_.cat;
    if (catBox == nullptr || cat == nullptr) {
        Steer(0);
        return;
    }
    const wr::Rect catRect = catBox->WorldRect();
    DodgePlanner::Cat me;
    me.x = player_.object->Position().x;
    me.velocity = cat->Velocity().x;
    me.halfWidth = catRect.width * 0.5f;
    me.bottom = catRect.y;
    me.top = catRect.YMax();
    me.speed = cat->speed;
    me.acceleration = cat->walkAcceleration;
    me.deceleration = cat->groundDeceleration;
    me.minX = cat->ScreenLeft() + Player::playerHalfSize;
    me.maxX = cat->ScreenRight() - Player::playerHalfSize;

    const float lastDt = engine_.GetTime().deltaTime;
    float groundTop = catRect.y - 1.0f;
    if (ground_.box != nullptr) {
        groundTop = ground_.box->WorldRect().YMax();
    }
    threats_.clear();
    nextEnemyY_.clear();
    for (const Watched& e : enemies_) {
        const wr::BoxCollider2D* box = e.box;
        if (box == nullptr || !box->Enabled()) {
            continue;  // landed or hit: harmless until handed out again
        }
        const wr::Rect r = box->WorldRect();
        const float y = r.Center().y;
        threats_.push_back(
            {r.Center().x, y, r.width * 0.5f, r.height * 0.5f, FallSpeedOf(*e.object, y, lastDt)});
    }
    lastEnemyY_.swap(nextEnemyY_);

    // A note item lying about is worth walking to; otherwise keep to the middle, where both
    // ways out stay open.
    float goal = 0.0f;
    float nearest = 1e9f;
    for (const Watched& item : noteItems_) {
        const float x = item.object->Position().x;
        if (std::fabs(x - me.x) < nearest) {
            nearest = std::fabs(x - me.x);
            goal = x;
        }
    }
    // A wall comes first: its opening must be reached before the row is near enough for the
    // plans to see it.
    float opening = 0.0f;
    if (WallOpening(threats_, me, rowXs_, opening)) {
        goal = opening;
    }
    if (!human_.has_value()) {
        int h = 0;
        if (Following(me, goal, dt)) {
            ++plan_.age;
            h = plan_.holdLeft > 0 ? plan_.direction : 0;
        } else {
            // A plan that is hit in the end is only the best of bad ones: the next frame may
            // show a way out, so it is not followed.
            int hold = 0;
            bool clear = false;
            h = planner_.Choose(me, threats_, groundTop, goal, dt, &hold, &clear);
            plan_ = {clear, 0, h, hold, 0, 0.0f, 0.0f, goal, dt};
            planned_ = threats_;
        }
        plan_.holdLeft = std::max(0, plan_.holdLeft - 1);
        plan_.look = engine_.GetTime().frameCount + 1;
        plan_.x = me.x;
        plan_.velocity = me.velocity;
        DodgePlanner::Move(h, me, dt, plan_.x, plan_.velocity);
        for (DodgePlanner::Enemy& e : planned_) {
            e.y -= e.fallSpeed * dt;
        }
        Steer(h);
        return;
    }
    // A person's decision reaches the keys a reaction later: planned for the scene as it will be
    // then, the falls carried on and the cat moved by the decisions already on their way. Between
    // decisions what the scene asks for changes nothing.
    int wanted = 0;
    int holdFrames = 0;
    if (human_->Deciding(dt)) {
        const float reaction = human_->GetLimits().reactionSeconds;
        for (DodgePlanner::Enemy& e : threats_) {
            e.y -= e.fallSpeed * reaction;
        }
        wanted =
            planner_.Choose(human_->Foresee(me, dt), threats_, groundTop, goal, dt, &holdFrames);
    }
    Steer(human_->Steer(wanted, static_cast<float>(holdFrames) * dt, dt));
}

void AutoplayBot::PlayNotes(float dt) {
    Steer(0);
    // Let go of the last press, so that the next one is a fresh edge.
    const bool released = noteLeftHeld_ || noteRightHeld_;
    SetKey(wr::KeyCode::LeftArrow, false, noteLeftHeld_);
    SetKey(wr::KeyCode::RightArrow, false, noteRightHeld_);

    if (human_.has_value()) {
        PlayNotesAsHuman(dt, released);
        return;
    }
    // The checker locks both buttons after every judged press and counts the lock in scaled
    // frame time, starting with the frame of the press.
    const float lastDt = engine_.GetTime().deltaTime;
    if (pressPending_) {
        pressPending_ = false;
        lockOn_ = true;
        lockTimer_ = 0.0f;
    }
    if (lockOn_) {
        lockTimer_ += lastDt;
        if (lockTimer_ >= LockSeconds()) {
            lockOn_ = false;
        }
    }
    if (released || lockOn_ || zone_.object == nullptr || dt <= 0.0f) {
        return;
    }
    const wr::BoxCollider2D* zoneBox = zone_.box;
    if (zoneBox == nullptr) {
        return;
    }
    const wr::Rect zone = zoneBox->WorldRect();
    const wr::SceneObject* pick = nullptr;
    float lowest = 1e9f;
    for (const Watched& note : notes_) {
        const wr::BoxCollider2D* box = note.box;
        if (box == nullptr) {
            continue;
        }
        const wr::Rect r = box->WorldRect();
        if (OverlapDepth(r.y, r.YMax(), zone.y, zone.YMax()) >= kZoneDepth && r.y < lowest) {
            lowest = r.y;
            pick = note.object;
        }
    }
    if (pick == nullptr) {
        return;
    }
    if (pick->TagNumber() == leftNoteTag_) {
        SetKey(wr::KeyCode::LeftArrow, true, noteLeftHeld_);
    } else {
        SetKey(wr::KeyCode::RightArrow, true, noteRightHeld_);
    }
    pressPending_ = true;
}

// A person reads each note's way to the line as it falls and presses at its crossing, with a
// timing error; the lock is not counted, so a press too soon after the last is lost as theirs is.
void AutoplayBot::PlayNotesAsHuman(float dt, bool released) {
    if (zone_.object == nullptr || released) {
        return;  // a fresh press needs a frame with the key up
    }
    const wr::BoxCollider2D* zoneBox = zone_.box;
    if (zoneBox == nullptr) {
        return;
    }
    const float line = zoneBox->WorldRect().Center().y;
    for (const Watched& w : notes_) {
        const wr::SceneObject* note = w.object;
        const wr::BoxCollider2D* box = w.box;
        if (box == nullptr) {
            continue;
        }
        const float toLine = (box->WorldRect().Center().y - line) / NoteObject::speed;
        if (toLine > -0.05f && toLine < kNoteLookAhead) {
            human_->Aim(reinterpret_cast<std::uintptr_t>(note),
                        note->TagNumber() == leftNoteTag_ ? -1 : 1, toLine);
        }
    }
    const int press = human_->Press(dt);
    if (press < 0) {
        SetKey(wr::KeyCode::LeftArrow, true, noteLeftHeld_);
    } else if (press > 0) {
        SetKey(wr::KeyCode::RightArrow, true, noteRightHeld_);
    }
}

void AutoplayBot::Act() {
    if (fingerDown_) {
        backend_.TouchUp(kFinger, fingerAt_);
        fingerDown_ = false;
    } else if (tapCooldown_ > 0) {
        --tapCooldown_;
    }
    const GameManager* game = GameManager::Instance();
    const UIManager* ui = UIManager::Instance();
    if (game == nullptr || ui == nullptr) {
        return;
    }
    Look();
    const wr::Time& time = engine_.GetTime();
    const float dt = time.unscaledDeltaTime * std::max(0.0f, time.timeScale);

    // Note mode, the stage's or the tutorial's: the notes are falling.
    const bool notesOn = zone_.object != nullptr;
    if (notesOn != notesWereOn_) {
        notesWereOn_ = notesOn;
        lockOn_ = false;
        pressPending_ = false;
        if (human_.has_value()) {
            human_->ForgetNotes();
        }
    }

    if (ui->PopupOn()) {
        Steer(0);
        Tap("PopupButton");
        return;
    }
    if (ui->GameOverPanelOn()) {
        Steer(0);
        if (lapseEvery_ > 0 && Tap("AdsRetryButton")) {
            return;  // the video runs to its end and revives
        }
        if (!(ui->JellyRetryEnabled() && Tap("JellyRetryButton"))) {
            Tap("RestartButton");
        }
        return;
    }
    switch (game->inGameMode) {
        case Mode::TABLE_LOAD:
        case Mode::TABLE_LOADCOMPLETE:
            Steer(0);
            return;
        case Mode::MENU:
            Steer(0);
            Tap("StartButton");
            return;
        case Mode::PAUSE:
            // The stage-ready panel waits for a finger anywhere.
            Steer(0);
            if (!fingerDown_ && tapCooldown_ == 0) {
                const wr::Screen& screen = engine_.GetScreen();
                TapAt({static_cast<float>(screen.width) * 0.5f,
                       static_cast<float>(screen.height) * 0.5f});
            }
            return;
        default:
            break;
    }
    if (notesOn) {
        PlayNotes(dt);
        return;
    }
    const TutorialManager* tutorial = TutorialManager::Instance();
    if (game->inGameMode == Mode::TUTORIAL && tutorial != nullptr &&
        tutorial->State() == TutorialManager::TutorialState::NORMAL_CONTROL) {
        // The movement lesson wants a full push each way.
        ++lessonFrames_;
        Steer((lessonFrames_ / kLessonPushFrames) % 2 == 0 ? 1 : -1);
        return;
    }
    PlayDodge(dt);
}

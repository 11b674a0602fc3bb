#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "bot/DodgePlanner.h"
#include "bot/HumanPlayer.h"
#include "platform/core/Rect.h"
#include "platform/core/Vec2.h"
#include "platform/input/KeyCode.h"

namespace wr {
class BoxCollider2D;
class Engine;
class HeadlessBackend;
class Scene;
class SceneObject;
}  // namespace wr

class Player;

// Plays the real game the way a player at a keyboard with a touch screen would. Before every
// frame it looks at the scene as the last frame left it (the cat, the enemies, note items, the
// notes and the judging zone, the game mode, which panel is up and where the screen shows its
// buttons) and answers only with device input queued on the headless backend: A and D steer,
// the left and right arrow keys play the notes, and a finger taps the buttons it sees (the
// menu's start button, popup buttons, the game-over panel's jelly revive or restart) and the
// stage-ready panel. It calls no game operation. It holds no randomness of its own, so the
// engine's seed alone decides the run.
class AutoplayBot {
public:
    AutoplayBot(wr::Engine& engine, wr::HeadlessBackend& backend);

    // Decides and queues the input of the frame about to run.
    void Act();

    // A bot that plays badly now and then, so that a long run also goes through game overs,
    // revives and jelly spending: after every `everyFrames` frames of dodging it stands still
    // for kLapseFrames, and a game over is answered with the video revive when offered, else
    // the jelly revive when affordable, else a restart. 0 (the default): never.
    void SetLapses(int everyFrames) { lapseEvery_ = everyFrames; }
    static constexpr int kLapseFrames = 300;

    // Plays with a person's limits (see HumanPlayer) instead of perfectly; none: perfectly.
    void SetHuman(const HumanPlayer::Limits& limits, std::uint64_t seed) {
        human_.emplace(limits, seed);
    }

    // Where the named object shows on screen (pixels, origin bottom left); false when the last
    // frame drew nothing of that name.
    bool FindOnScreen(std::string_view objectName, wr::Rect& box) const;

    // Frames between two taps, so that the screen has answered the last one.
    static constexpr int kTapPause = 8;
    // Frames each way of the movement lesson's pushes.
    static constexpr int kLessonPushFrames = 40;
    // How deep inside the judging zone a note must be before the bot plays it, in world units:
    // the zone's contacts are found at fixed steps, a little behind what the frame shows.
    static constexpr float kZoneDepth = 0.2f;
    // How long before its crossing a person has a note in view and aims at it, in seconds.
    static constexpr float kNoteLookAhead = 1.0f;

private:
    struct Seen {
        const wr::SceneObject* object;
        float y;
    };
    // An object the look sorts by its tag, with its collider and, for the cat, its Player (null
    // for none).
    struct Watched {
        const wr::SceneObject* object;
        const wr::BoxCollider2D* box;
        const Player* cat;
    };

    void Look();
    // Finds every object of a tag the look cares about, shown or not, with its collider.
    void Watch(const wr::Scene& scene);
    void Steer(int h);
    void SetKey(wr::KeyCode key, bool down, bool& held);
    float LockSeconds() const;
    bool Tap(std::string_view objectName);
    void TapAt(wr::Vec2 screen);
    void PlayDodge(float dt);
    void PlayNotes(float dt);
    void PlayNotesAsHuman(float dt, bool released);
    float FallSpeedOf(const wr::SceneObject& enemy, float y, float lastDt);

    wr::Engine& engine_;
    wr::HeadlessBackend& backend_;
    DodgePlanner planner_;

    bool leftHeld_ = false;   // A
    bool rightHeld_ = false;  // D
    bool noteLeftHeld_ = false;
    bool noteRightHeld_ = false;
    bool fingerDown_ = false;
    wr::Vec2 fingerAt_;
    int tapCooldown_ = 0;
    std::int64_t lessonFrames_ = 0;
    int lapseEvery_ = 0;
    std::optional<HumanPlayer> human_;
    std::int64_t dodgeFrames_ = 0;

    // Note mode: the judging lock as the bot expects it, counted like the checker counts it.
    bool lockOn_ = false;
    bool pressPending_ = false;
    float lockTimer_ = 0.0f;
    bool notesWereOn_ = false;

    // The tags the look sorts objects by, as numbers.
    std::uint32_t enemyTag_;
    std::uint32_t noteItemTag_;
    std::uint32_t leftNoteTag_;
    std::uint32_t rightNoteTag_;
    std::uint32_t playerTag_;
    std::uint32_t zoneTag_;
    std::uint32_t groundTag_;

    // The objects of those tags, found again only when the scene's objects, their components
    // or their tags changed, so that a steady frame looks at a few dozen objects rather than
    // all of them, and finds no component by its type.
    std::vector<Watched> watched_;
    const wr::Scene* watchedScene_ = nullptr;
    std::uint64_t watchedVersion_ = 0;
    std::size_t watchedObjects_ = 0;

    // What the last look found.
    Watched player_{};
    Watched ground_{};  // the first active one, as FindWithTag gives
    Watched zone_{};
    std::vector<Watched> enemies_;
    std::vector<Watched> noteItems_;
    std::vector<Watched> notes_;
    std::vector<Seen> lastEnemyY_;
    std::vector<Seen> nextEnemyY_;
    std::vector<DodgePlanner::Enemy> threats_;
    std::vector<float> rowXs_;
    float fastestFall_ = 4.0f;

    // The perfect bot's plan, followed until the scene stops going the way it was planned for:
    // where the cat and every enemy should be at the next look, and how long the plan's way is
    // still held. Its look ahead is renewed every kReplanFrames.
    bool Following(const DodgePlanner::Cat& cat, float goal, float dt) const;
    static constexpr int kReplanFrames = 12;
    // How far the cat or an enemy may stray from where the plan put it, in world units.
    static constexpr float kStray = 0.01f;
    struct Followed {
        bool on = false;
        std::int64_t look = 0;  // the frame count of the look it expects next
        int direction = 0;
        int holdLeft = 0;
        int age = 0;
        float x = 0.0f;
        float velocity = 0.0f;
        float goal = 0.0f;
        float dt = 0.0f;
    };
    Followed plan_;
    std::vector<DodgePlanner::Enemy> planned_;
};

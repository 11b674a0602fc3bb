#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <string>

#include "notes/NoteChecker.h"
#include "notes/NoteObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "support/GameFixture.h"

using wr::GameFixture;
using Direction = NoteObject::Direction;

namespace {

// Many seeded players through whole note modes of the real scene, pressing the arrow keys at
// 60 frames a second. A timed player aims every press at its note's crossing of the judging
// line, off by a normal error; a masher presses at a fixed rate whatever falls.
struct Presser {
    enum class Kind { Timed, MashBoth, MashAlternating };
    Kind kind = Kind::Timed;
    double errorSeconds = 0.0;  // standard deviation of a timed press
    double pressesPerSecond = 10.0;
};

struct Tally {
    int notes = 0;
    int hits = 0;
    int locked = 0;
    double Lost() const { return notes > 0 ? 1.0 - static_cast<double>(hits) / notes : 0.0; }
};

struct Press {
    double at = 0.0;
    Direction side = Direction::Left;
};

class NoteSimulation {
public:
    // The lock as a designer would set it: the config table's row.
    explicit NoteSimulation(float lockSeconds)
        : f(GameFixture::TutorialDone(prefs), {}, nullptr,
            {{"Table/0", std::string("Key,Type,Value\nentry,type,value\n") +
                             NoteChecker::kPenaltyTimeKey + ",float," +
                             std::to_string(lockSeconds)}}) {
        f.Step();
        f.StartStage();
    }

    // One note mode of `count` notes, its sides drawn from `seed`, played by `player`.
    Tally Play(const Presser& player, std::uint64_t seed, int count) {
        f.engine().GetRandom().Reseed(seed);
        wr::Random noise(seed * 7919u + 13u);
        f.game().SetNoteMode();
        checker.AllClearNoteObject();
        checker.SetNoteGameMode(count);

        const double start = f.engine().GetTime().time;
        const float lineY = f.engine().GetScene().FindByName("LeftTarget", true)->Position().y;
        std::vector<Press> presses;
        if (player.kind == Presser::Kind::Timed) {
            for (const NoteObject* note : checker.CurrentActivatedNotes()) {
                const double crossing =
                    start + (note->Owner().Position().y - lineY) / NoteObject::speed;
                presses.push_back(
                    {crossing + player.errorSeconds * Normal(noise), note->direction});
            }
        } else {
            const double period = 1.0 / player.pressesPerSecond;
            for (double t = start + period; t < start + 0.5 * count + 3.0; t += period) {
                presses.push_back({t, Direction::Left});
                presses.push_back({player.kind == Presser::Kind::MashBoth ? t : t + 0.5 * period,
                                   Direction::Right});
            }
        }

        const int jelly = f.game().Jelly();
        std::vector<bool> done(presses.size(), false);
        bool heldLeft = false;
        bool heldRight = false;
        const double frame = 1.0 / 60.0;
        for (int guard = 0; checker.NoteModeStart() && guard < 60 * 60; ++guard) {
            const double next = f.engine().GetTime().time + frame;
            bool left = false;
            bool right = false;
            for (std::size_t i = 0; i < presses.size(); ++i) {
                if (done[i] || presses[i].at > next) {
                    continue;
                }
                bool& wanted = presses[i].side == Direction::Left ? left : right;
                const bool held = presses[i].side == Direction::Left ? heldLeft : heldRight;
                // A key still down from the last frame must come up before it can go down.
                if (!held && !wanted) {
                    wanted = true;
                    done[i] = true;
                }
            }
            Key(wr::KeyCode::LeftArrow, left, heldLeft);
            Key(wr::KeyCode::RightArrow, right, heldRight);
            f.Step();
        }
        Key(wr::KeyCode::LeftArrow, false, heldLeft);
        Key(wr::KeyCode::RightArrow, false, heldRight);
        Tally tally;
        tally.notes = count;
        tally.hits = f.game().Jelly() - jelly;
        tally.locked = checker.LockedPresses();
        f.Step(90);  // the finish second and the hand-over to the next stage
        return tally;
    }

private:
    static double Normal(wr::Random& random) {
        // Box-Muller on the seedable source, so the draws are the same everywhere.
        const double u1 = std::max(1e-12, static_cast<double>(random.Range(0.0f, 1.0f)));
        const double u2 = static_cast<double>(random.Range(0.0f, 1.0f));
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * u2);
    }

    void Key(wr::KeyCode key, bool down, bool& held) {
        if (down) {
            f.backend().PressKey(key);
            held = true;
        } else if (held) {
            f.backend().ReleaseKey(key);
            held = false;
        }
    }

    wr::MemoryPreferenceStore prefs;
    GameFixture f;
    NoteChecker& checker = *f.game().noteChecker.Get();
};

constexpr int kPlayers = 100;
constexpr int kNotesEach = 20;

Tally PlayMany(float lockSeconds, const Presser& player) {
    NoteSimulation simulation(lockSeconds);
    Tally total;
    for (int p = 0; p < kPlayers; ++p) {
        const Tally t = simulation.Play(player, 1000u + static_cast<std::uint64_t>(p), kNotesEach);
        total.notes += t.notes;
        total.hits += t.hits;
        total.locked += t.locked;
    }
    return total;
}

}  // namespace

TEST(NoteLockSimulation, PlayersOffBySixtyMillisecondsLoseUnderTwoPercentToTheLock) {
    const Presser timed{Presser::Kind::Timed, 0.060};
    const Tally now = PlayMany(NoteChecker::kDefaultPenaltyTime, timed);
    // The half-second lock, as long as the notes' spacing, for comparison: a press a little
    // earlier than the spacing after a late one met it.
    const Tally old = PlayMany(0.5f, timed);
    std::printf(
        "[ figures  ] +-60 ms players, %d notes: lock %.2f s lost %.2f %% (%d locked), "
        "lock 0.50 s lost %.2f %% (%d locked)\n",
        now.notes, NoteChecker::kDefaultPenaltyTime, 100.0 * now.Lost(), now.locked,
        100.0 * old.Lost(), old.locked);
    EXPECT_LT(now.Lost(), 0.02);
    EXPECT_LT(static_cast<double>(now.locked) / now.notes, 0.02);
    EXPECT_GT(old.Lost(), 0.10) << "the simulation must be able to see the old fault";
}

TEST(NoteLockSimulation, MashingBothSidesAtTenASecondEarnsLessThanPressingInTime) {
    const Tally timed = PlayMany(NoteChecker::kDefaultPenaltyTime, {Presser::Kind::Timed, 0.060});
    const Tally both = PlayMany(NoteChecker::kDefaultPenaltyTime, {Presser::Kind::MashBoth});
    const Tally alternating =
        PlayMany(NoteChecker::kDefaultPenaltyTime, {Presser::Kind::MashAlternating});
    std::printf(
        "[ figures  ] jelly over %d notes: in time %d, mashing both %d, mashing in turn %d\n",
        timed.notes, timed.hits, both.hits, alternating.hits);
    EXPECT_LT(both.hits, timed.hits);
    EXPECT_LT(alternating.hits, timed.hits);
    EXPECT_GT(both.locked, 0) << "a masher meets the lock";
}

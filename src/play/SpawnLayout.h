#pragma once

#include <array>
#include <cstddef>

// Where the enemies of a spawn pattern may fall so that the cat can always get clear: the
// geometry and timing of walls and double drops, with no scene behind it, so that it can be
// checked on its own.
class SpawnLayout {
public:
    // The cat as the patterns must allow for: its box, its running rules and the range its
    // centre is held in.
    struct Cat {
        float x = 0.0f;
        float halfWidth = 0.44f;
        float bottom = -3.44f;
        float top = -2.56f;
        float velocity = 0.0f;       // units/s, + to the right
        float speed = 9.0f;          // top speed, units/s
        float acceleration = 75.0f;  // units/s² while a way is held
        float deceleration = 70.0f;  // units/s² back to standing without input
        float minX = -8.8f;
        float maxX = 8.8f;
    };
    // One falling enemy: where it starts, its box and how fast it falls.
    struct Drop {
        float x = 0.0f;
        float y = 6.0f;
        float halfWidth = 0.3f;
        float halfHeight = 0.3f;
        float fallSpeed = 3.0f;
    };

    // What a person needs before running for a gap: seeing it, deciding, pressing. Walls allow
    // this much on top of the run itself, with the cat going on as it was meanwhile.
    static constexpr float kReactionSeconds = 0.45f;
    // What a player's steering loses against the best one: frames that move in steps, a release
    // a little early or late, a second small correction.
    static constexpr float kSteeringSlack = 0.25f;
    // Two wall neighbours overlap the cat's reach by this much, so that no slot is left between
    // them however the boxes round.
    static constexpr float kWallOverlap = 0.1f;
    // Room beyond the two boxes between the columns of a double drop.
    static constexpr float kDoubleRoom = 0.3f;
    // The most enemies of one wall; a screen would have to be far wider than 16:9 to need more.
    static constexpr std::size_t kMaxWallEnemies = 24;

    // A row of enemies across the cat's whole range, before its gap is taken out: neighbours
    // closer than the cat could pass between, the outer ones at the ends of the range.
    struct Wall {
        std::array<float, kMaxWallEnemies> x{};
        std::size_t count = 0;
        float spacing = 0.0f;
    };
    static Wall Across(const Cat& cat, const Drop& drop);

    // Seconds until the falling box first reaches the cat's height, and until it has passed
    // below the cat's feet.
    static float SecondsToReach(const Cat& cat, const Drop& drop);
    static float SecondsToPass(const Cat& cat, const Drop& drop);
    // Where the cat is when a person starts to act on what they saw: if it was moving, it went
    // on that way for the reaction time, speeding up to its top speed, held in by the screen
    // edges.
    static float AfterReaction(const Cat& cat);
    // Seconds after the reaction that the cat needs to stand at `x`: it stops first, then runs
    // there and stops again, with the weaker of its two rates for every change of speed. A
    // bound, not a best time: a player who steers well is there sooner.
    static float SecondsToStandAt(const Cat& cat, float x);
    // Half the width of the room where the cat's centre is clear of a wall without enemy `gap`.
    static float GapHalfRoom(const Cat& cat, const Drop& drop, const Wall& wall);
    // True when the cat can be clear in the gap left by enemy `gap` before the wall reaches it,
    // allowing for a person's reaction.
    static bool GapReachable(const Cat& cat, const Drop& drop, const Wall& wall, std::size_t gap);
    // True when `other`, already falling, comes down to the cat before the wall has passed
    // anywhere on the cat's way to the gap or in the gap itself: it may bar the way or close
    // the gap, so such a gap is a trap.
    static bool GapBlockedBy(const Cat& cat, const Drop& drop, const Wall& wall, std::size_t gap,
                             const Drop& other);

    // The least distance between the two columns of a double drop: the cat fits between them.
    static float DoubleSeparation(const Cat& cat, const Drop& drop);
};

#include "play/SpawnLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

SpawnLayout::Wall SpawnLayout::Across(const Cat& cat, const Drop& drop) {
    Wall wall;
    // Neighbours this close leave the cat no room: it touches one of them wherever it stands.
    const float widest = 2.0f * (cat.halfWidth + drop.halfWidth) - kWallOverlap;
    const float span = std::max(cat.maxX - cat.minX, 0.0f);
    if (!(widest > 0.0f)) {
        return wall;
    }
    std::size_t count = static_cast<std::size_t>(std::ceil(span / widest)) + 1;
    count = std::min(count, kMaxWallEnemies);
    wall.count = count;
    wall.spacing = count > 1 ? span / static_cast<float>(count - 1) : 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        wall.x[i] = cat.minX + wall.spacing * static_cast<float>(i);
    }
    return wall;
}

float SpawnLayout::SecondsToReach(const Cat& cat, const Drop& drop) {
    return std::max(drop.y - drop.halfHeight - cat.top, 0.0f) / drop.fallSpeed;
}

float SpawnLayout::SecondsToPass(const Cat& cat, const Drop& drop) {
    return std::max(drop.y + drop.halfHeight - cat.bottom, 0.0f) / drop.fallSpeed;
}

namespace {

// The cat's way and speed at the end of the reaction, and how far it went meanwhile: a cat that
// was moving may have been speeding up that way all along.
struct Reaction {
    float way = 0.0f;
    float speed = 0.0f;
    float distance = 0.0f;
};

Reaction React(const SpawnLayout::Cat& cat) {
    Reaction r;
    const float start = std::fabs(cat.velocity);
    if (!(start > 0.0f)) {
        return r;
    }
    r.way = cat.velocity > 0.0f ? 1.0f : -1.0f;
    const float t = SpawnLayout::kReactionSeconds;
    const float top = std::max(cat.speed, start);
    const float rising = cat.acceleration > 0.0f ? (top - start) / cat.acceleration : 0.0f;
    if (rising >= t) {
        r.speed = start + cat.acceleration * t;
        r.distance = start * t + 0.5f * cat.acceleration * t * t;
    } else {
        r.speed = top;
        r.distance = 0.5f * (start + top) * rising + top * (t - rising);
    }
    return r;
}

}  // namespace

float SpawnLayout::AfterReaction(const Cat& cat) {
    const Reaction r = React(cat);
    return std::clamp(cat.x + r.way * r.distance, cat.minX, cat.maxX);
}

float SpawnLayout::SecondsToStandAt(const Cat& cat, float x) {
    const float rate = std::min(cat.acceleration, cat.deceleration);
    if (!(rate > 0.0f) || !(cat.speed > 0.0f)) {
        return std::numeric_limits<float>::infinity();
    }
    // Stopping from the speed it had at the end of the reaction.
    const Reaction r = React(cat);
    const float stopping = r.speed / rate;
    const float stopsAt =
        std::clamp(AfterReaction(cat) + r.way * r.speed * stopping * 0.5f, cat.minX, cat.maxX);
    // From standing to standing: speeding up and slowing down at `rate`, at top speed between
    // when the way is long enough for it.
    const float distance = std::fabs(x - stopsAt);
    const float rampDistance = cat.speed * cat.speed / rate;
    const float run = distance <= rampDistance ? 2.0f * std::sqrt(distance / rate)
                                               : distance / cat.speed + cat.speed / rate;
    // Standing there already needs no steering at all.
    const float moving = stopping + run;
    return moving > 0.0f ? moving + kSteeringSlack : 0.0f;
}

float SpawnLayout::GapHalfRoom(const Cat& cat, const Drop& drop, const Wall& wall) {
    // The two neighbours of the gap are two spacings apart; the cat keeps clear of each by the
    // sum of the half widths.
    return std::max(wall.spacing - (cat.halfWidth + drop.halfWidth), 0.0f);
}

bool SpawnLayout::GapReachable(const Cat& cat, const Drop& drop, const Wall& wall,
                               std::size_t gap) {
    if (gap >= wall.count) {
        return false;
    }
    const float room = GapHalfRoom(cat, drop, wall);
    if (!(room > 0.0f)) {
        return false;
    }
    // Anywhere in the middle half of the room will do: the nearer end of it.
    const float from = AfterReaction(cat);
    const float target = std::clamp(from, wall.x[gap] - room * 0.5f, wall.x[gap] + room * 0.5f);
    return kReactionSeconds + SecondsToStandAt(cat, target) <= SecondsToReach(cat, drop);
}

bool SpawnLayout::GapBlockedBy(const Cat& cat, const Drop& drop, const Wall& wall, std::size_t gap,
                               const Drop& other) {
    if (gap >= wall.count || !(other.fallSpeed > 0.0f)) {
        return false;
    }
    // From now until the wall has passed, the cat is somewhere between where it is, where its
    // reaction takes it and the gap: an enemy in its band over that stretch meanwhile may be
    // in its way, or fall into the gap while the cat waits there.
    constexpr float kSlack = 0.1f;
    const float until = SecondsToPass(cat, drop) + kSlack;
    if (SecondsToReach(cat, other) > until || SecondsToPass(cat, other) <= 0.0f) {
        return false;
    }
    const float room = GapHalfRoom(cat, drop, wall);
    const float after = AfterReaction(cat);
    const float from = std::min({cat.x, after, wall.x[gap] - room});
    const float to = std::max({cat.x, after, wall.x[gap] + room});
    const float reach = cat.halfWidth + other.halfWidth;
    return other.x > from - reach && other.x < to + reach;
}

float SpawnLayout::DoubleSeparation(const Cat& cat, const Drop& drop) {
    return 2.0f * (cat.halfWidth + drop.halfWidth) + kDoubleRoom;
}

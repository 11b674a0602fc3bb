#include "platform/physics/Physics2D.h"

#include <algorithm>

#include "platform/physics/BoxCollider2D.h"
#include "platform/core/SceneObject.h"

namespace wr {

Physics2D::Physics2D() {
    colliders_.reserve(256);
    contacts_.reserve(256);
    overlaps_.reserve(256);
    events_.reserve(256);
    removed_.reserve(64);
}

bool Physics2D::Pair::operator<(const Pair& o) const {
    if (a->serial_ != o.a->serial_) {
        return a->serial_ < o.a->serial_;
    }
    return b->serial_ < o.b->serial_;
}

Physics2D::Pair Physics2D::MakePair(BoxCollider2D* x, BoxCollider2D* y) {
    return x->serial_ < y->serial_ ? Pair{x, y} : Pair{y, x};
}

void Physics2D::Add(BoxCollider2D& collider) {
    if (collider.registered_) {
        return;
    }
    if (collider.serial_ == 0) {
        collider.serial_ = nextSerial_++;
    }
    collider.registered_ = true;
    colliders_.push_back(&collider);
}

void Physics2D::Remove(BoxCollider2D& collider) {
    if (!collider.registered_) {
        return;
    }
    collider.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider),
                     colliders_.end());
    // Take the pairs out first, then tell: a handler may disable yet another collider, which
    // stacks its own partners above ours.
    const std::size_t base = removed_.size();
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->a == &collider || it->b == &collider) {
            if (inPair_ && *it == current_) {
                currentRemoved_ = true;  // ends after both sides have heard the begin
            } else {
                removed_.push_back(it->a == &collider ? it->b : it->a);
            }
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    const std::size_t top = removed_.size();
    for (std::size_t i = base; i < top; ++i) {
        BoxCollider2D* other = removed_[i];
        Deliver(*other, collider, false);
        Deliver(collider, *other, false);
    }
    removed_.resize(base);
}

bool Physics2D::Contains(const Pair& pair) const {
    return std::binary_search(contacts_.begin(), contacts_.end(), pair);
}

bool Physics2D::Touching(const BoxCollider2D& a, const BoxCollider2D& b) const {
    for (const Pair& p : contacts_) {
        if ((p.a == &a && p.b == &b) || (p.a == &b && p.b == &a)) {
            return true;
        }
    }
    return false;
}

void Physics2D::Deliver(BoxCollider2D& receiver, BoxCollider2D& other, bool begin) {
    SceneObject& object = receiver.Owner();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled()) {
            continue;
        }
        if (begin) {
            c.OnTriggerBegin(other);
        } else {
            c.OnTriggerEnd(other);
        }
    }
}

void Physics2D::Step() {
    overlaps_.clear();
    const std::size_t n = colliders_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Rect ri = colliders_[i]->WorldRect();
        for (std::size_t j = i + 1; j < n; ++j) {
            if (colliders_[i]->Owner().Id() == colliders_[j]->Owner().Id()) {
                continue;
            }
            if (ri.Overlaps(colliders_[j]->WorldRect())) {
                overlaps_.push_back(MakePair(colliders_[i], colliders_[j]));
            }
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end());

    // Ends: in the old contacts but overlapping no more.
    events_.clear();
    std::set_difference(contacts_.begin(), contacts_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(events_));
    const std::size_t endCount = events_.size();
    // Begins: overlapping now but not before.
    std::set_difference(overlaps_.begin(), overlaps_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(events_));
    contacts_.swap(overlaps_);

    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Pair pair = events_[i];
        if (i < endCount) {
            Deliver(*pair.b, *pair.a, false);
            Deliver(*pair.a, *pair.b, false);
            continue;
        }
        // A handler of an earlier pair may have switched one of these off already.
        if (!Contains(pair)) {
            continue;
        }
        // Both sides of a contact hear its begin, even when the first one switches its
        // collider off in its handler; the end then follows for both. The collider that joined
        // later hears first: a falling enemy reacts to the cat before the cat ends the run.
        inPair_ = true;
        current_ = pair;
        currentRemoved_ = false;
        Deliver(*pair.b, *pair.a, true);
        Deliver(*pair.a, *pair.b, true);
        inPair_ = false;
        if (currentRemoved_) {
            Deliver(*pair.b, *pair.a, false);
            Deliver(*pair.a, *pair.b, false);
        }
    }
}

}  // namespace wr

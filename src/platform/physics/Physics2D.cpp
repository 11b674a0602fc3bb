#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"

namespace wr {

namespace {

// A lambda, not a function, so that the sorts inline it.
constexpr auto ByKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };

constexpr std::uint32_t kGone = std::numeric_limits<std::uint32_t>::max();

}  // namespace

Physics2D::Physics2D() {
    bodies_.reserve(256);
    shapes_.reserve(256);
    boxes_.reserve(256);
    contactsOf_.reserve(256);
    stale_.reserve(256);
    entries_.reserve(256);
    merged_.reserve(256);
    jumped_.reserve(64);
    renumbered_.reserve(256);
    overlaps_.reserve(256);
    contacts_.reserve(256);
    nextContacts_.reserve(256);
    ends_.reserve(64);
    begins_.reserve(64);
    removed_.reserve(64);
}

void Physics2D::Add(BoxCollider2D& collider) {
    if (collider.registered_) {
        return;
    }
    if (collider.serial_ == 0) {
        collider.serial_ = nextSerial_++;
    }
    // Colliders switched off and on many times between steps (while time stands still) leave
    // a body behind each time; drop them before they pile up.
    if (removedBodies_ > 64 && removedBodies_ * 2 > bodies_.size()) {
        Compact();
    }
    SceneObject& owner = collider.Owner();
    const auto body = static_cast<std::uint32_t>(bodies_.size());
    collider.registered_ = true;
    collider.slot_ = body;
    bodies_.push_back({&collider, &owner, collider.serial_, false, false});
    shapes_.push_back({collider.offset_, collider.size_, owner.body_});
    if (owner.body_ != kNoBody) {
        for (std::uint32_t b = body; b != kNoBody; b = shapes_[b].next) {
            bodies_[b].shares = true;
        }
        sharingChanged_ = true;
    }
    owner.body_ = body;
    owner.physics_ = this;
    boxes_.push_back({});
    Place(body, owner.Position());
    contactsOf_.push_back(0);
    entries_.push_back({0.0f, 0.0f, 0.0f, 0.0f, body, collider.serial_, 0});
    // Room for everything a step needs with this many colliders, made while colliders join
    // rather than in the middle of a step: a sweep buffer each, and a contact each.
    const std::size_t room = bodies_.capacity();
    if (merged_.capacity() < room) {
        shapes_.reserve(room);
        boxes_.reserve(room);
        contactsOf_.reserve(room);
        stale_.reserve(room);
        entries_.reserve(room);
        merged_.reserve(room);
        jumped_.reserve(room);
        renumbered_.reserve(room);
        overlaps_.reserve(room);
        sortScratch_.reserve(room);
        contacts_.reserve(room);
        nextContacts_.reserve(room);
        ends_.reserve(room);
        begins_.reserve(room);
    }
}

void Physics2D::Remove(BoxCollider2D& collider) {
    if (!collider.registered_) {
        return;
    }
    collider.registered_ = false;
    const auto body = static_cast<std::uint32_t>(collider.slot_);
    // Out of its object's list of bodies, so that moves of the object no longer reach it.
    SceneObject& owner = collider.Owner();
    if (owner.body_ == body) {
        owner.body_ = shapes_[body].next;
    } else {
        std::uint32_t at = owner.body_;
        while (shapes_[at].next != body) {
            at = shapes_[at].next;
        }
        shapes_[at].next = shapes_[body].next;
    }
    if (owner.body_ == kNoBody) {
        owner.physics_ = nullptr;
    } else if (shapes_[owner.body_].next == kNoBody) {
        bodies_[owner.body_].shares = false;  // the last collider of its object now
        sharingChanged_ = true;
    }
    bodies_[body].collider = nullptr;
    shapes_[body].next = kNoBody;
    ++removedBodies_;
    if (contactsOf_[body] == 0) {
        return;
    }
    // Mark the contacts first, then tell: a handler may switch off yet another collider, which
    // stacks its own partners above ours. A contact whose begin has not gone out ends quietly.
    const std::size_t base = removed_.size();
    int left = contactsOf_[body];
    contactsOf_[body] = 0;
    for (std::size_t i = 0; i < contacts_.size() && left > 0; ++i) {
        Contact& c = contacts_[i];
        if (!c.Live() || (c.a != &collider && c.b != &collider)) {
            continue;
        }
        --left;
        --liveContacts_;
        const bool first = c.a == &collider;
        BoxCollider2D* other = first ? c.b : c.a;
        --contactsOf_[first ? c.bodyB : c.bodyA];
        switch (c.state) {
            case Contact::State::Pending:
                c.state = Contact::State::Ended;
                break;
            case Contact::State::Delivering:
                c.state = Contact::State::EndAfterBegin;  // both sides hear the begin first
                break;
            case Contact::State::Delivered:
                c.state = Contact::State::Ended;
                removed_.push_back(other);
                break;
            case Contact::State::EndAfterBegin:
            case Contact::State::Ended:
                break;  // not live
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

void Physics2D::Place(std::uint32_t body, Vec2 position) {
    const Shape& s = shapes_[body];
    const Rect box = BoxCollider2D::BoxAt(position, s.offset, s.size);
    boxes_[body] = {box.x, box.y, box.XMax(), box.YMax()};
}

void Physics2D::RootMoved(const SceneObject& object) {
    // The object was just written, so it is in cache: the new box costs no trip to memory.
    const Vec2 position = object.Position();
    for (std::uint32_t b = object.body_; b != kNoBody; b = shapes_[b].next) {
        Place(b, position);
    }
}

void Physics2D::PlaceStale(const SceneObject& object) {
    for (std::uint32_t b = object.body_; b != kNoBody; b = shapes_[b].next) {
        if (!bodies_[b].stale) {
            bodies_[b].stale = true;
            stale_.push_back(b);
        }
    }
}

void Physics2D::Reshaped(const BoxCollider2D& collider) {
    const auto body = static_cast<std::uint32_t>(collider.slot_);
    shapes_[body].offset = collider.offset_;
    shapes_[body].size = collider.size_;
    Place(body, bodies_[body].owner->Position());
}

bool Physics2D::Touching(const BoxCollider2D& a, const BoxCollider2D& b) const {
    if (a.serial_ == 0 || b.serial_ == 0 || a.serial_ == b.serial_) {
        return false;
    }
    Contact probe;
    probe.key = Contact::Key(std::min(a.serial_, b.serial_), std::max(a.serial_, b.serial_));
    const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), probe, ByKey);
    return it != contacts_.end() && it->key == probe.key && it->Live();
}

void Physics2D::Deliver(BoxCollider2D& receiver, BoxCollider2D& other, bool begin) {
    SceneObject& object = receiver.Owner();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // Component::IsActiveAndEnabled with its object's part asked again (a handler may
        // switch the object off), spelt out so that it makes no call.
        if (c.destroyed_ || !c.enabled_ || !object.ActiveInHierarchy()) {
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
    RefreshProxies();
    FindOverlaps();
    Commit();
    Dispatch();
}

void Physics2D::Compact() {
    if (removedBodies_ == 0) {
        return;
    }
    // Bodies keep their order; the sweep keeps its own, less the bodies that left.
    const std::size_t count = bodies_.size();
    renumbered_.resize(count);
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        renumbered_[i] = bodies_[i].collider == nullptr ? kGone : kept++;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t to = renumbered_[i];
        if (to == kGone) {
            continue;
        }
        Shape shape = shapes_[i];
        if (shape.next != kNoBody) {
            shape.next = renumbered_[shape.next];
        }
        if (to != i) {
            // Bodies only move down, so no later body of the owner can already have this number.
            BoxCollider2D& collider = *bodies_[i].collider;
            SceneObject& owner = collider.Owner();
            if (owner.body_ == i) {
                owner.body_ = to;
            }
            collider.slot_ = to;
            bodies_[to] = bodies_[i];
            boxes_[to] = boxes_[i];
            contactsOf_[to] = contactsOf_[i];
        }
        shapes_[to] = shape;
    }
    bodies_.resize(kept);
    shapes_.resize(kept);
    boxes_.resize(kept);
    contactsOf_.resize(kept);
    std::size_t write = 0;
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::uint32_t body = renumbered_[entries_[i].body];
        if (body == kGone) {
            continue;
        }
        if (i < sortedCount_) {
            ++sorted;
        }
        entries_[write] = entries_[i];
        entries_[write].body = body;
        ++write;
    }
    entries_.resize(write);
    sortedCount_ = sorted;
    write = 0;
    for (const std::uint32_t body : stale_) {
        if (renumbered_[body] != kGone) {
            stale_[write++] = renumbered_[body];
        }
    }
    stale_.resize(write);
    // Only live contacts are counted; the others are dropped by the next step unread.
    for (Contact& c : contacts_) {
        if (c.Live()) {
            c.bodyA = renumbered_[c.bodyA];
            c.bodyB = renumbered_[c.bodyB];
        }
    }
    removedBodies_ = 0;
}

void Physics2D::Measure() {
    // Only objects under a parent that moved: roots keep their boxes up to date as they move.
    for (const std::uint32_t b : stale_) {
        bodies_[b].stale = false;
        Place(b, bodies_[b].owner->Position());
    }
    stale_.clear();
    if (sharingChanged_) {
        sharingChanged_ = false;
        for (Entry& e : entries_) {
            e.flags =
                static_cast<std::uint8_t>((e.flags & ~Entry::kSharesObject) |
                                          (bodies_[e.body].shares ? Entry::kSharesObject : 0));
        }
    }
}

void Physics2D::RefreshProxies() {
    Compact();
    Measure();
    const auto bound = [this](Entry& e) {
        const Box& box = boxes_[e.body];
        e.lo = std::min(box.x, box.xMax);
        e.hi = std::max(box.x, box.xMax);
        if (std::isnan(box.x) || std::isnan(box.xMax)) {
            // Overlaps nothing; kept at the far end so that the order stays well defined.
            e.lo = e.hi = std::numeric_limits<float>::infinity();
        }
        e.yLo = std::min(box.y, box.yMax);
        e.yHi = std::max(box.y, box.yMax);
        const bool upright = box.x <= box.xMax && box.y <= box.yMax;
        e.flags = static_cast<std::uint8_t>((e.flags & ~Entry::kInsideOut) |
                                            (upright ? 0 : Entry::kInsideOut));
    };

    // Boxes move little from one step to the next, so last step's order is nearly sorted and
    // an insertion sort costs about one pass. A box that went farther than its own width (put
    // somewhere else rather than moved) would cost long shifts: it joins the newcomers instead.
    // The boxes are read in the sweep's order, not the bodies': fetch them well ahead.
    constexpr std::size_t kLongestShift = 16;
    constexpr std::size_t kAhead = 64;
    jumped_.clear();
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < sortedCount_; ++i) {
        if (i + kAhead < sortedCount_) {
            __builtin_prefetch(&boxes_[entries_[i + kAhead].body]);
        }
        Entry moving = entries_[i];
        const float before = moving.lo;
        bound(moving);
        const bool far = !(std::abs(moving.lo - before) <= moving.hi - moving.lo);
        std::size_t j = sorted;
        while (!far && j > 0 && moving.lo < entries_[j - 1].lo && sorted - j < kLongestShift) {
            --j;
        }
        if (far || (j > 0 && moving.lo < entries_[j - 1].lo)) {
            jumped_.push_back(moving);
            continue;
        }
        for (std::size_t k = sorted; k > j; --k) {
            entries_[k] = entries_[k - 1];
        }
        entries_[j] = moving;
        ++sorted;
    }
    for (std::size_t i = sortedCount_; i < entries_.size(); ++i) {
        bound(entries_[i]);
    }
    if (sorted < sortedCount_) {
        const auto newcomers = entries_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
        const auto tail = std::copy(newcomers, entries_.end(),
                                    entries_.begin() + static_cast<std::ptrdiff_t>(sorted));
        std::copy(jumped_.begin(), jumped_.end(), tail);
    }
    sortedCount_ = sorted;
    // Newcomers may land anywhere: sort them on their own and merge them in.
    if (sortedCount_ < entries_.size()) {
        const auto byLo = [](const Entry& x, const Entry& y) { return x.lo < y.lo; };
        const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
        std::sort(middle, entries_.end(), byLo);
        merged_.clear();
        std::merge(entries_.begin(), middle, middle, entries_.end(), std::back_inserter(merged_),
                   byLo);
        entries_.swap(merged_);
        sortedCount_ = entries_.size();
    }
}

void Physics2D::FindOverlaps() {
    const std::size_t n = entries_.size();
    std::size_t found = 0;
    // Room for one more pair, taken from the reserve the colliders made before the heap.
    const auto room = [this, &found] {
        if (found == overlaps_.size()) {
            overlaps_.resize(std::max({found + 1, overlaps_.capacity(), 2 * overlaps_.size()}));
        }
    };
    // Whether ej, which starts left of ei's right edge, overlaps ei. For upright boxes the
    // bounds are the boxes, and the sweep has shown the rest.
    const auto overlap = [this](const Entry& ei, const Entry& ej) {
        const bool upright = (ej.yLo < ei.yHi) & (ei.yLo < ej.yHi) & (ei.lo < ej.hi);
        if ((ei.flags | ej.flags) == 0) {
            return upright;
        }
        if (!(ej.yLo < ei.yHi && ei.yLo < ej.yHi)) {
            return false;
        }
        if ((ei.flags & ej.flags & Entry::kSharesObject) != 0 &&
            bodies_[ei.body].owner == bodies_[ej.body].owner) {
            return false;
        }
        // The box test of Rect, which a box turned inside out can fail on bounds that meet.
        const Box& p = boxes_[ei.body];
        const Box& q = boxes_[ej.body];
        return p.x < q.xMax && q.x < p.xMax && p.y < q.yMax && q.y < p.yMax;
    };
    // Every tested pair is written and kept by moving the end past it: whether a box overlaps
    // its neighbour is as good as random, and a branch on it would be guessed wrong often.
    const auto note = [this, &found](const Entry& ei, const Entry& ej, bool keep) {
        const bool iFirst = ei.serial < ej.serial;
        overlaps_[found] = {
            iFirst ? Contact::Key(ei.serial, ej.serial) : Contact::Key(ej.serial, ei.serial),
            iFirst ? ei.body : ej.body, iFirst ? ej.body : ei.body};
        found += keep ? 1 : 0;
    };
    // Everything after i starts at or right of its left edge; once one starts at or past its
    // right edge, so do all the rest.
    const auto walk = [&](const Entry& ei, std::size_t from) {
        for (std::size_t j = from; j < n && entries_[j].lo < ei.hi; ++j) {
            room();
            note(ei, entries_[j], overlap(ei, entries_[j]));
        }
    };
    // Mostly none to two of the next boxes start left of a box's right edge. With a few
    // thousand boxes the branch predictor learns those counts from the steps before (the order
    // hardly changes), and walking on is the quickest. With many it cannot, so the next few
    // are tested at once by their bounds, without a branch; only the few that pass are tested
    // in full and noted, and only a box that reaches past all of them walks on.
    constexpr std::size_t kLookFrom = 8192;
    constexpr std::size_t kLook = 4;
    if (n < kLookFrom) {
        for (std::size_t i = 0; i < n; ++i) {
            const Entry ei = entries_[i];
            // The walk spelt out: as a call per box it costs a tenth of the sweep.
            for (std::size_t j = i + 1; j < n && entries_[j].lo < ei.hi; ++j) {
                room();
                note(ei, entries_[j], overlap(ei, entries_[j]));
            }
        }
        overlapCount_ = found;
        SortOverlaps();
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Entry ei = entries_[i];
        if (i + kLook >= n) {
            walk(ei, i + 1);
            continue;
        }
        unsigned passed = 0;
        for (std::size_t k = 1; k <= kLook; ++k) {
            // Overlapping bounds are needed for any pair, a box turned inside out or two of one
            // object included: the full test decides for those.
            const Entry& ej = entries_[i + k];
            const bool bounds =
                (ej.lo < ei.hi) & (ej.yLo < ei.yHi) & (ei.yLo < ej.yHi) & (ei.lo < ej.hi);
            passed |= static_cast<unsigned>(bounds) << k;
        }
        while (passed != 0) {
            const auto k = static_cast<std::size_t>(std::countr_zero(passed));
            passed &= passed - 1;
            room();
            note(ei, entries_[i + k], overlap(ei, entries_[i + k]));
        }
        if (entries_[i + kLook].lo < ei.hi) {
            walk(ei, i + kLook + 1);
        }
    }
    overlapCount_ = found;
    SortOverlaps();
}

void Physics2D::SortOverlaps() {
    const std::size_t n = overlapCount_;
    const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    if (n < kRadixFrom) {
        std::sort(overlaps_.begin(), overlaps_.begin() + static_cast<std::ptrdiff_t>(n), byKey);
        return;
    }
    // Many pairs: a radix sort by digits of the two serials packed together, which costs a few
    // passes over the pairs where a comparison sort costs a pass per halving. Keys are unique,
    // so the order is the one a comparison sort gives.
    const auto bits = static_cast<unsigned>(std::bit_width(static_cast<unsigned>(nextSerial_)));
    const auto packed = [bits](std::uint64_t key) {
        return (key >> 32) << bits | (key & 0xFFFFFFFFu);
    };
    if (sortScratch_.size() < n) {
        sortScratch_.resize(std::max(n, sortScratch_.capacity()));
    }
    Pair* from = overlaps_.data();
    Pair* to = sortScratch_.data();
    for (unsigned shift = 0; shift < 2 * bits; shift += kDigitBits) {
        const auto digit = [&packed, shift](const Pair& p) {
            return static_cast<std::size_t>((packed(p.key) >> shift) & (kDigits - 1));
        };
        radixCounts_.fill(0);
        for (std::size_t i = 0; i < n; ++i) {
            ++radixCounts_[digit(from[i])];
        }
        if (radixCounts_[digit(from[0])] == n) {
            continue;  // all pairs share this digit: already in order by it
        }
        std::uint32_t at = 0;
        for (std::uint32_t& c : radixCounts_) {
            const std::uint32_t count = c;
            c = at;
            at += count;
        }
        for (std::size_t i = 0; i < n; ++i) {
            to[radixCounts_[digit(from[i])]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != overlaps_.data()) {
        std::copy(from, from + n, overlaps_.data());
    }
}

void Physics2D::Commit() {
    nextContacts_.clear();
    ends_.clear();
    begins_.clear();
    liveContacts_ = 0;
    std::fill(contactsOf_.begin(), contactsOf_.end(), 0);
    const auto keep = [this](const Contact& c) {
        if (c.state == Contact::State::Pending) {
            begins_.push_back(nextContacts_.size());
        }
        nextContacts_.push_back(c);
        ++contactsOf_[c.bodyA];
        ++contactsOf_[c.bodyB];
        ++liveContacts_;
    };
    // A new pair; its colliders are looked up once the merge is done.
    const auto fresh = [](const Pair& p) {
        Contact c;
        c.key = p.key;
        c.bodyA = p.bodyA;
        c.bodyB = p.bodyB;
        return c;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    const std::size_t pairs = overlapCount_;
    constexpr std::size_t kCountAhead = 16;
    while (i < contacts_.size() || j < pairs) {
        if (j + kCountAhead < pairs) {
            // Each pair counts once on both its bodies, which lie anywhere in the counts.
            __builtin_prefetch(&contactsOf_[overlaps_[j + kCountAhead].bodyA], 1);
            __builtin_prefetch(&contactsOf_[overlaps_[j + kCountAhead].bodyB], 1);
        }
        if (j == pairs || (i < contacts_.size() && contacts_[i].key < overlaps_[j].key)) {
            // Touching before, not now. Contacts that ended early were told already.
            if (contacts_[i].state == Contact::State::Delivered) {
                ends_.push_back(contacts_[i]);
            }
            ++i;
        } else if (i == contacts_.size() || overlaps_[j].key < contacts_[i].key) {
            keep(fresh(overlaps_[j]));
            ++j;
        } else {
            // Still touching, unless the old contact was switched off since: then a new one.
            keep(contacts_[i].state == Contact::State::Delivered ? contacts_[i]
                                                                 : fresh(overlaps_[j]));
            ++i;
            ++j;
        }
    }
    contacts_.swap(nextContacts_);
    // The only time a step looks up the colliders of a contact: every new one is pending, and
    // its bodies lie anywhere in an array that the objects' own updates have pushed out of the
    // cache by now when there are many, so they are fetched a few contacts ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < begins_.size(); ++k) {
        if (k + kAhead < begins_.size()) {
            const Contact& ahead = contacts_[begins_[k + kAhead]];
            __builtin_prefetch(&bodies_[ahead.bodyA]);
            __builtin_prefetch(&bodies_[ahead.bodyB]);
        }
        Contact& c = contacts_[begins_[k]];
        c.a = bodies_[c.bodyA].collider;
        c.b = bodies_[c.bodyB].collider;
    }
}

void Physics2D::Dispatch() {
    // Each side heard of is a collider, its object, the object's list of components and the
    // components themselves, scattered over memory when there are many, and each found only
    // through the one before: fetch them in stages, the colliders of the contacts furthest
    // ahead, then their objects, then the lists, then what the lists hold, each stage once
    // the one before has had time to arrive.
    constexpr std::size_t kAhead = 8;
    const auto fetch = [](const BoxCollider2D* c) {
        __builtin_prefetch(c);
        __builtin_prefetch(reinterpret_cast<const char*>(c) + 64);
    };
    const auto fetchOwner = [](const BoxCollider2D* c) {
        const auto* owner = reinterpret_cast<const char*>(c->owner_);
        __builtin_prefetch(owner);
        __builtin_prefetch(owner + 64);
    };
    const auto fetchList = [](const BoxCollider2D* c) {
        __builtin_prefetch(c->owner_->components_.data());
    };
    const auto fetchComponents = [](const BoxCollider2D* c) {
        const auto& components = c->owner_->components_;
        const std::size_t count = std::min<std::size_t>(components.size(), 4);
        for (std::size_t i = 0; i < count; ++i) {
            __builtin_prefetch(components[i].get());
        }
    };
    // The stages for the contacts ahead of contact i of `count`; `at(k)` gives contact k, or
    // null where its colliders are not to be followed.
    const auto fetchAhead = [&](std::size_t i, std::size_t count, const auto& at) {
        const auto stage = [&](std::size_t distance, const auto& fetchSide) {
            if (i + distance < count) {
                if (const Contact* ahead = at(i + distance)) {
                    fetchSide(ahead->a);
                    fetchSide(ahead->b);
                }
            }
        };
        stage(kAhead, fetch);
        stage(3 * kAhead / 4, fetchOwner);
        stage(kAhead / 2, fetchList);
        stage(kAhead / 4, fetchComponents);
    };
    const auto endAt = [this](std::size_t k) { return &ends_[k]; };
    // Only a contact still pending: the colliders of one switched off may be gone.
    const auto pendingAt = [this](std::size_t k) -> const Contact* {
        const Contact& c = contacts_[begins_[k]];
        return c.state == Contact::State::Pending ? &c : nullptr;
    };
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        fetchAhead(i, ends_.size(), endAt);
        const Contact c = ends_[i];
        Deliver(*c.b, *c.a, false);
        Deliver(*c.a, *c.b, false);
    }
    for (std::size_t i = 0; i < begins_.size(); ++i) {
        fetchAhead(i, begins_.size(), pendingAt);
        const std::size_t index = begins_[i];
        // A handler of an earlier contact may have switched one of these sides off already.
        if (contacts_[index].state != Contact::State::Pending) {
            continue;
        }
        // Both sides of a contact hear its begin, even when the first one switches its
        // collider off in its handler; the end then follows for both. The collider that joined
        // later hears first: a falling enemy reacts to the cat before the cat ends the run.
        contacts_[index].state = Contact::State::Delivering;
        BoxCollider2D& a = *contacts_[index].a;
        BoxCollider2D& b = *contacts_[index].b;
        Deliver(b, a, true);
        Deliver(a, b, true);
        if (contacts_[index].state == Contact::State::EndAfterBegin) {
            contacts_[index].state = Contact::State::Ended;
            Deliver(b, a, false);
            Deliver(a, b, false);
        } else {
            contacts_[index].state = Contact::State::Delivered;
        }
    }
}

}  // namespace wr

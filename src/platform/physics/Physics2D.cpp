#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"

namespace wr {

namespace {

// A lambda, not a function, so that the sorts inline it.
constexpr auto ByKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };

}  // namespace

Physics2D::Physics2D() {
    proxies_.reserve(256);
    merged_.reserve(256);
    jumped_.reserve(64);
    bounds_.reserve(256);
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
    // an entry behind each time; drop them before they pile up.
    if (removedEntries_ > 64 && removedEntries_ * 2 > proxies_.size()) {
        Compact();
    }
    collider.registered_ = true;
    collider.slot_ = proxies_.size();
    collider.contactCount_ = 0;
    proxies_.push_back(
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &collider, &collider.Owner(), collider.serial_});
    // Room for everything a step needs with this many colliders, made while colliders join
    // rather than in the middle of a step: a sweep buffer each, and a contact each.
    const std::size_t room = proxies_.capacity();
    if (merged_.capacity() < room) {
        merged_.reserve(room);
        jumped_.reserve(room);
        bounds_.reserve(room);
        overlaps_.reserve(room);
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
    proxies_[collider.slot_].collider = nullptr;
    ++removedEntries_;
    if (collider.contactCount_ == 0) {
        return;
    }
    // Mark the contacts first, then tell: a handler may switch off yet another collider, which
    // stacks its own partners above ours. A contact whose begin has not gone out ends quietly.
    const std::size_t base = removed_.size();
    int left = collider.contactCount_;
    collider.contactCount_ = 0;
    for (std::size_t i = 0; i < contacts_.size() && left > 0; ++i) {
        Contact& c = contacts_[i];
        if (!c.Live() || (c.a != &collider && c.b != &collider)) {
            continue;
        }
        --left;
        --liveContacts_;
        BoxCollider2D* other = c.a == &collider ? c.b : c.a;
        --other->contactCount_;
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
    RefreshProxies();
    FindOverlaps();
    Commit();
    Dispatch();
}

void Physics2D::Compact() {
    if (removedEntries_ == 0) {
        return;
    }
    std::size_t write = 0;
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        if (proxies_[i].collider == nullptr) {
            continue;
        }
        if (i < sortedCount_) {
            ++sorted;
        }
        proxies_[write] = proxies_[i];
        proxies_[write].collider->slot_ = write;
        ++write;
    }
    proxies_.resize(write);
    sortedCount_ = sorted;
    removedEntries_ = 0;
}

void Physics2D::RefreshProxies() {
    Compact();
    const auto measure = [](Proxy& p) {
        BoxCollider2D& collider = *p.collider;
        const Rect box = collider.WorldRect();
        p.x = box.x;
        p.y = box.y;
        p.xMax = box.XMax();
        p.yMax = box.YMax();
        p.lo = std::min(p.x, p.xMax);
        p.hi = std::max(p.x, p.xMax);
        if (std::isnan(p.x) || std::isnan(p.xMax)) {
            // Overlaps nothing; kept at the far end so that the order stays well defined.
            p.lo = p.hi = std::numeric_limits<float>::infinity();
        }
        collider.contactCount_ = 0;
    };

    // Boxes move little from one step to the next, so last step's order is nearly sorted and
    // an insertion sort costs about one pass. A box that went farther than its own width (put
    // somewhere else rather than moved) would cost long shifts: it joins the newcomers instead.
    constexpr std::size_t kLongestShift = 16;
    constexpr std::size_t kAhead = 8;
    jumped_.clear();
    std::size_t sorted = 0;
    for (std::size_t i = 0; i < sortedCount_; ++i) {
        // The sweep's order is not the order colliders and objects lie in memory: fetch a
        // few ahead.
        if (i + kAhead < sortedCount_) {
            __builtin_prefetch(proxies_[i + kAhead].collider);
            __builtin_prefetch(proxies_[i + kAhead].owner);
        }
        Proxy moving = proxies_[i];
        const float before = moving.lo;
        measure(moving);
        const bool far = !(std::abs(moving.lo - before) <= moving.hi - moving.lo);
        std::size_t j = sorted;
        while (!far && j > 0 && moving.lo < proxies_[j - 1].lo && sorted - j < kLongestShift) {
            --j;
        }
        if (far || (j > 0 && moving.lo < proxies_[j - 1].lo)) {
            jumped_.push_back(moving);
            continue;
        }
        for (std::size_t k = sorted; k > j; --k) {
            proxies_[k] = proxies_[k - 1];
        }
        proxies_[j] = moving;
        ++sorted;
    }
    for (std::size_t i = sortedCount_; i < proxies_.size(); ++i) {
        measure(proxies_[i]);
    }
    if (sorted < sortedCount_) {
        const auto newcomers = proxies_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
        const auto tail = std::copy(newcomers, proxies_.end(),
                                    proxies_.begin() + static_cast<std::ptrdiff_t>(sorted));
        std::copy(jumped_.begin(), jumped_.end(), tail);
    }
    sortedCount_ = sorted;
    // Newcomers may land anywhere: sort them on their own and merge them in.
    if (sortedCount_ < proxies_.size()) {
        const auto byLo = [](const Proxy& x, const Proxy& y) { return x.lo < y.lo; };
        const auto middle = proxies_.begin() + static_cast<std::ptrdiff_t>(sortedCount_);
        std::sort(middle, proxies_.end(), byLo);
        merged_.clear();
        std::merge(proxies_.begin(), middle, middle, proxies_.end(), std::back_inserter(merged_),
                   byLo);
        proxies_.swap(merged_);
        sortedCount_ = proxies_.size();
    }
    bounds_.resize(proxies_.size());
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& p = proxies_[i];
        p.collider->slot_ = i;
        bounds_[i] = {p.lo, p.hi, std::min(p.y, p.yMax), std::max(p.y, p.yMax)};
    }
}

void Physics2D::FindOverlaps() {
    overlaps_.clear();
    const std::size_t n = bounds_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Bounds bi = bounds_[i];
        // Everything after i starts at or right of its left edge; once one starts at or past
        // its right edge, so do all the rest. The bounds only rule pairs out; the exact test
        // below is the box test of Rect.
        for (std::size_t j = i + 1; j < n && bounds_[j].lo < bi.hi; ++j) {
            if (!(bounds_[j].yLo < bi.yHi && bi.yLo < bounds_[j].yHi)) {
                continue;
            }
            const Proxy& p = proxies_[i];
            const Proxy& q = proxies_[j];
            if (p.owner == q.owner) {
                continue;
            }
            if (p.x < q.xMax && q.x < p.xMax && p.y < q.yMax && q.y < p.yMax) {
                const bool pFirst = p.serial < q.serial;
                Contact c;
                c.a = pFirst ? p.collider : q.collider;
                c.b = pFirst ? q.collider : p.collider;
                c.key =
                    pFirst ? Contact::Key(p.serial, q.serial) : Contact::Key(q.serial, p.serial);
                overlaps_.push_back(c);
            }
        }
    }
    std::sort(overlaps_.begin(), overlaps_.end(), ByKey);
}

void Physics2D::Commit() {
    nextContacts_.clear();
    ends_.clear();
    begins_.clear();
    liveContacts_ = 0;
    const auto keep = [this](const Contact& c) {
        if (c.state == Contact::State::Pending) {
            begins_.push_back(nextContacts_.size());
        }
        nextContacts_.push_back(c);
        ++c.a->contactCount_;
        ++c.b->contactCount_;
        ++liveContacts_;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < overlaps_.size()) {
        if (j == overlaps_.size() ||
            (i < contacts_.size() && contacts_[i].key < overlaps_[j].key)) {
            // Touching before, not now. Contacts that ended early were told already.
            if (contacts_[i].state == Contact::State::Delivered) {
                ends_.push_back(contacts_[i]);
            }
            ++i;
        } else if (i == contacts_.size() || overlaps_[j].key < contacts_[i].key) {
            keep(overlaps_[j]);
            ++j;
        } else {
            // Still touching, unless the old contact was switched off since: then a new one.
            keep(contacts_[i].state == Contact::State::Delivered ? contacts_[i] : overlaps_[j]);
            ++i;
            ++j;
        }
    }
    contacts_.swap(nextContacts_);
}

void Physics2D::Dispatch() {
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const Contact c = ends_[i];
        Deliver(*c.b, *c.a, false);
        Deliver(*c.a, *c.b, false);
    }
    for (std::size_t i = 0; i < begins_.size(); ++i) {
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

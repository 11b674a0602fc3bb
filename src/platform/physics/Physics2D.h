#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/physics/Contact.h"

namespace wr {

class BoxCollider2D;
class SceneObject;

// Trigger contacts between box colliders. Each fixed step first finds every overlapping pair
// and commits the new contact set, and only then tells both sides of each contact that began
// or ended, so no game code runs while pairs are being found. A collider that is disabled, or
// whose object is deactivated or destroyed, ends its contacts at once: the other side hears
// of it, and its own side too while its object stays active, but only for contacts whose
// begin went out.
class Physics2D {
public:
    Physics2D();
    void Add(BoxCollider2D& collider);
    void Remove(BoxCollider2D& collider);
    void Step();

    int ContactCount() const { return liveContacts_; }
    bool Touching(const BoxCollider2D& a, const BoxCollider2D& b) const;

private:
    // A collider's world box for one step, in the sweep's order. `lo` and `hi` bound the box
    // on x whatever the sign of its width.
    struct Proxy {
        float lo;
        float hi;
        float x, y, xMax, yMax;
        BoxCollider2D* collider;   // null once removed; the next step drops the entry
        const SceneObject* owner;  // a box never meets its own object's boxes
        int serial;
    };

    void Compact();
    void RefreshProxies();
    void FindOverlaps();
    void Commit();
    void Dispatch();
    static void Deliver(BoxCollider2D& receiver, BoxCollider2D& other, bool begin);

    // What the sweep reads for every candidate, apart from the rest so that it stays in cache:
    // bounds on x and y whatever the sign of the size.
    struct Bounds {
        float lo;
        float hi;
        float yLo;
        float yHi;
    };

    std::vector<Proxy> proxies_;  // sorted by lo up to sortedCount_, then the colliders added
    std::vector<Proxy> merged_;
    std::vector<Proxy> jumped_;
    std::vector<Bounds> bounds_;  // one per proxy, same order
    std::size_t sortedCount_ = 0;
    std::size_t removedEntries_ = 0;
    std::vector<Contact> overlaps_;  // this step's pairs, sorted by key
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Contact> nextContacts_;
    std::vector<Contact> ends_;
    std::vector<std::size_t> begins_;  // indices into contacts_
    std::vector<BoxCollider2D*> removed_;
    int liveContacts_ = 0;
    int nextSerial_ = 1;
};

}  // namespace wr

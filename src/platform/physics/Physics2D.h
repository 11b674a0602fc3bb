#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Vec2.h"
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
//
// The physics keeps every collider's world box in arrays of its own, brought up to date when
// an object, one of its parents or a collider's size changes, so that a step reads no scene
// object except those of the pairs it reports.
class Physics2D {
public:
    Physics2D();
    void Add(BoxCollider2D& collider);
    void Remove(BoxCollider2D& collider);
    void Step();

    int ContactCount() const { return liveContacts_; }
    bool Touching(const BoxCollider2D& a, const BoxCollider2D& b) const;

private:
    friend class SceneObject;
    friend class BoxCollider2D;
    static constexpr std::uint32_t kNoBody = 0xFFFFFFFFu;

    // What the physics keeps of a registered collider, in the order colliders joined (about
    // the order they lie in memory), in arrays by what a step reads together.
    struct Body {
        BoxCollider2D* collider;   // null once removed; the next step drops the body
        const SceneObject* owner;  // a box never meets its own object's boxes
        int serial;
        bool stale;   // its owner's world place has changed since the box was worked out
        bool shares;  // its object has other colliders taking part
    };
    // What a move needs to work out the new box.
    struct Shape {
        Vec2 offset;
        Vec2 size;
        std::uint32_t next;  // the owner's next body, or kNoBody
    };
    // A collider's world box, as BoxCollider2D::WorldRect gives it.
    struct Box {
        float x, y, xMax, yMax;
    };
    // A place in the sweep: everything the sort and the sweep read, so that finding the pairs
    // reads one small array in order. The bounds hold whatever the sign of the box's size.
    struct Entry {
        enum : std::uint8_t {
            kInsideOut = 1,     // a negative size: the bounds only rule pairs out
            kSharesObject = 2,  // its object has other colliders
        };
        float lo;
        float hi;
        float yLo;
        float yHi;
        std::uint32_t body;
        int serial;
        std::uint8_t flags;
    };

    // From SceneObject: a root object with colliders moved (its world place is known), or an
    // object under a parent may have (its world place is worked out when it is next read).
    void RootMoved(const SceneObject& object);
    void PlaceStale(const SceneObject& object);
    // From BoxCollider2D: its size or offset changed.
    void Reshaped(const BoxCollider2D& collider);

    void Place(std::uint32_t body, Vec2 position);
    void Compact();
    void Measure();
    void RefreshProxies();
    void FindOverlaps();
    void SortOverlaps();
    void Commit();
    void Dispatch();
    static void Deliver(BoxCollider2D& receiver, BoxCollider2D& other, bool begin);

    std::vector<Body> bodies_;
    std::vector<Shape> shapes_;             // one per body, same order
    std::vector<Box> boxes_;                // one per body, same order
    std::vector<std::int32_t> contactsOf_;  // live contacts per body, so that most removals
                                            // need not look for any
    std::vector<std::uint32_t> stale_;      // bodies whose box a step works out again
    std::vector<Entry> entries_;  // sorted by lo up to sortedCount_, then the bodies added
    std::vector<Entry> merged_;
    std::vector<Entry> jumped_;
    std::vector<std::uint32_t> renumbered_;  // a body's new index while compacting
    std::size_t sortedCount_ = 0;
    std::size_t removedBodies_ = 0;
    bool sharingChanged_ = false;  // a collider joined or left an object that has others
    // A pair found overlapping, lower serial first: small, since every pair of a step is sorted.
    struct Pair {
        std::uint64_t key;
        std::uint32_t bodyA;
        std::uint32_t bodyB;
    };
    std::vector<Pair> overlaps_;  // this step's pairs, sorted by key, up to overlapCount_
    std::size_t overlapCount_ = 0;
    std::vector<Pair> sortScratch_;
    static constexpr std::size_t kRadixFrom = 256;  // pairs; fewer sort faster by comparison
    static constexpr unsigned kDigitBits = 11;
    static constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    std::array<std::uint32_t, kDigits> radixCounts_{};
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Contact> nextContacts_;
    std::vector<Contact> ends_;
    std::vector<std::size_t> begins_;  // indices into contacts_
    std::vector<BoxCollider2D*> removed_;
    int liveContacts_ = 0;
    int nextSerial_ = 1;
};

}  // namespace wr

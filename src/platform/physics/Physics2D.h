#pragma once

#include <vector>

namespace wr {

class BoxCollider2D;

// Trigger contacts between box colliders. Each fixed step finds the overlapping pairs and tells
// both sides when a contact begins or ends. A collider that is disabled, or whose object is
// deactivated or destroyed, ends its contacts at once: the other side hears of it, and its own
// side too while its object stays active.
class Physics2D {
public:
    Physics2D();
    void Add(BoxCollider2D& collider);
    void Remove(BoxCollider2D& collider);
    void Step();

    int ContactCount() const { return static_cast<int>(contacts_.size()); }
    bool Touching(const BoxCollider2D& a, const BoxCollider2D& b) const;

private:
    struct Pair {
        BoxCollider2D* a;  // lower serial first
        BoxCollider2D* b;
        bool operator<(const Pair& o) const;
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    static Pair MakePair(BoxCollider2D* x, BoxCollider2D* y);
    bool Contains(const Pair& pair) const;
    static void Deliver(BoxCollider2D& receiver, BoxCollider2D& other, bool begin);

    std::vector<BoxCollider2D*> colliders_;
    std::vector<Pair> contacts_;  // sorted
    std::vector<Pair> overlaps_;
    std::vector<Pair> events_;
    std::vector<BoxCollider2D*> removed_;
    Pair current_{nullptr, nullptr};  // the pair whose begin is being delivered
    bool inPair_ = false;
    bool currentRemoved_ = false;
    int nextSerial_ = 1;
};

}  // namespace wr

#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace wr {

// The components that asked for a per-frame (or fixed-step) hook, in creation order. A
// component joins when its enable hook runs and leaves when its disable hook runs or it is
// destroyed, so idle objects (pooled instances, hidden panels) cost nothing per frame; one
// whose class never asked for the hook (Component::PerFrameHooks) is never listed.
//
// Changes during a pass are safe: a component that joins waits for the next pass, one that
// leaves is skipped and dropped when the pass ends.
class UpdateList {
public:
    using Hook = Component::Hook;

    explicit UpdateList(Hook hook) : hook_(hook) {}

    void Reserve(std::size_t count);
    void Join(Component& component);
    void Leave(Component& component);
    // The component is about to be freed: no pointer to it may stay, even during a pass.
    void Forget(Component& component);
    // Runs the hook of every started, active and enabled member.
    void Run();
    std::size_t Size() const { return entries_.size() + joined_.size(); }

private:
    bool Listed(const Component& component) const;
    void SetListed(Component& component, bool listed) const;
    bool Wanted(const Component& component) const;
    void Insert(Component& component);
    void Erase(Component& component);
    void Settle();

    // A member with its object, so that a pass fetches both ahead without first reading the
    // component for the object's address.
    struct Member {
        Component* component;  // null where forgotten in a pass
        const SceneObject* owner;
    };

    Hook hook_;
    std::vector<Member> entries_;     // by creation order
    std::vector<Component*> joined_;  // joined during the running pass
    bool running_ = false;
    bool dirty_ = false;
};

}  // namespace wr

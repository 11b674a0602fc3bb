/*
 * Keeps the components that want one hook sorted by creation order and calls that hook on them.
 * Outside a pass, joining and leaving edit entries_ at once. While Run is walking, entries_ keeps
 * its size and order: joiners wait in joined_, leavers only set dirty_, and forgotten members
 * become null slots. Settle then applies all of this when the pass ends. A component's own listed
 * flag for this hook tells whether it is in either vector, which prevents double entries.
 */
#include "platform/core/UpdateList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace wr {

void UpdateList::Reserve(std::size_t count) {
    entries_.reserve(count);
    joined_.reserve(count / 8 + 1);
}

bool UpdateList::Listed(const Component& component) const {
    return component.listed_[hook_];
}

void UpdateList::SetListed(Component& component, bool listed) const {
    component.listed_[hook_] = listed;
}

bool UpdateList::Wanted(const Component& component) const {
    return component.enableDelivered_ && !component.destroyed_ && component.wanted_[hook_];
}

void UpdateList::Insert(Component& component) {
    // Forgotten members are dropped before any insertion (Settle), so every member has a
    // component to order by.
    const std::int64_t order = component.CreationOrder();
    // Binary search works only because entries_ is always sorted: with orders 2, 5 and 9, a
    // component of order 7 goes in before 9.
    const auto at = std::upper_bound(
        entries_.begin(), entries_.end(), order,
        [](std::int64_t o, const Member& m) { return o < m.component->CreationOrder(); });
    entries_.insert(at, {&component, component.owner_});
}

void UpdateList::Erase(Component& component) {
    const std::int64_t order = component.CreationOrder();
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), order,
        [](const Member& m, std::int64_t o) { return m.component->CreationOrder() < o; });
    // The search gives the first member whose order is not smaller, which may be another
    // component, so identity is checked before erasing.
    if (it != entries_.end() && it->component == &component) {
        entries_.erase(it);
    }
}

// A component that left and rejoins within one pass is still listed, so this returns early, and
// Settle keeps it in its old place because it is wanted again.
void UpdateList::Join(Component& component) {
    if (Listed(component) || !Wanted(component)) {
        return;
    }
    SetListed(component, true);
    if (running_) {
        joined_.push_back(&component);
    } else {
        Insert(component);
    }
}

void UpdateList::Leave(Component& component) {
    if (!Listed(component)) {
        return;
    }
    if (running_) {
        dirty_ = true;  // skipped for the rest of the pass, dropped when it ends
        return;
    }
    SetListed(component, false);
    Erase(component);
}

// Unlike Leave, this can't wait for Settle, which would read the component through a pointer that
// is about to dangle.
void UpdateList::Forget(Component& component) {
    if (!Listed(component)) {
        return;
    }
    SetListed(component, false);
    if (!running_) {
        Erase(component);
        return;
    }
    // Erasing here would shift later members under Run's index, so the slot is only emptied.
    // joined_ isn't being walked and can be erased from directly.
    for (Member& m : entries_) {
        if (m.component == &component) {
            m.component = nullptr;
        }
    }
    joined_.erase(std::remove(joined_.begin(), joined_.end(), &component), joined_.end());
    dirty_ = true;
}

void UpdateList::Run() {
    running_ = true;
    const std::size_t count = entries_.size();
    // With many members the pass is bound by memory: fetch the components (a hook reads past
    // the base's first cache line into its class's own fields) and their objects well ahead.
    constexpr std::size_t kAhead = 64;
    for (std::size_t i = 0; i < count; ++i) {
        // With 100 members, i = 0 fetches member 64, and from i = 36 on nothing is left to fetch.
        if (i + kAhead < count && entries_[i + kAhead].component != nullptr) {
            const Member& ahead = entries_[i + kAhead];
            __builtin_prefetch(ahead.component);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.component) + 64);
            __builtin_prefetch(ahead.owner);
        }
        // The slot is read afresh for each member, since an earlier hook may have emptied it. The
        // null test must come first: the owner is read only for a component that still exists.
        Component* c = entries_[i].component;
        // Component::IsActiveAndEnabled spelt out, so that the pass makes no call for it.
        if (c == nullptr || !c->started_ || c->destroyed_ || !c->enabled_ ||
            !entries_[i].owner->ActiveInHierarchy()) {
            continue;
        }
        if (hook_ == Hook::Update) {
            c->OnUpdate();
        } else {
            c->OnFixedUpdate();
        }
    }
    running_ = false;
    Settle();
}

void UpdateList::Settle() {
    // Null slots must go before the insertions below, because the search in Insert reads every
    // member it compares with.
    if (dirty_) {
        dirty_ = false;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [this](const Member& m) {
                                          if (m.component == nullptr) {
                                              return true;
                                          }
                                          if (Wanted(*m.component)) {
                                              return false;
                                          }
                                          SetListed(*m.component, false);
                                          return true;
                                      }),
                       entries_.end());
    }
    for (Component* c : joined_) {
        // A joiner may have been disabled again later in the same pass; it then just loses its
        // flag.
        if (Wanted(*c)) {
            Insert(*c);
        } else {
            SetListed(*c, false);
        }
    }
    joined_.clear();
}

}  // namespace wr

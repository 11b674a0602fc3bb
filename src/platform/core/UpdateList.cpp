#include "platform/core/UpdateList.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace wr {

namespace {
bool Earlier(const Component* a, const Component* b) {
    return a->CreationOrder() < b->CreationOrder();
}
}  // namespace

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
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), &component, Earlier),
                    &component);
}

void UpdateList::Erase(Component& component) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), &component, Earlier);
    if (it != entries_.end() && *it == &component) {
        entries_.erase(it);
    }
}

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

void UpdateList::Forget(Component& component) {
    if (!Listed(component)) {
        return;
    }
    SetListed(component, false);
    if (!running_) {
        Erase(component);
        return;
    }
    std::replace(entries_.begin(), entries_.end(), &component, static_cast<Component*>(nullptr));
    joined_.erase(std::remove(joined_.begin(), joined_.end(), &component), joined_.end());
    dirty_ = true;
}

void UpdateList::Run() {
    running_ = true;
    const std::size_t count = entries_.size();
    // With many members the pass is bound by memory: fetch the components well ahead (a hook
    // reads past the base's first cache line into its class's own fields), and their objects
    // once the components are in.
    constexpr std::size_t kAhead = 32;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count && entries_[i + kAhead] != nullptr) {
            const auto* ahead = reinterpret_cast<const char*>(entries_[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        if (i + kAhead / 2 < count && entries_[i + kAhead / 2] != nullptr) {
            __builtin_prefetch(entries_[i + kAhead / 2]->owner_);
        }
        Component* c = entries_[i];
        // Component::IsActiveAndEnabled spelt out, so that the pass makes no call for it.
        if (c == nullptr || !c->started_ || c->destroyed_ || !c->enabled_ ||
            !c->owner_->ActiveInHierarchy()) {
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
    if (dirty_) {
        dirty_ = false;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [this](Component* c) {
                                          if (c == nullptr) {
                                              return true;
                                          }
                                          if (Wanted(*c)) {
                                              return false;
                                          }
                                          SetListed(*c, false);
                                          return true;
                                      }),
                       entries_.end());
    }
    for (Component* c : joined_) {
        if (Wanted(*c)) {
            Insert(*c);
        } else {
            SetListed(*c, false);
        }
    }
    joined_.clear();
}

}  // namespace wr

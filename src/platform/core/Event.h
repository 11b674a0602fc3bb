#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace wr {

// A list of listeners that all hear one argument when the event is raised, in the order they
// were added. Listeners may clear the list or add to it while it is being raised: cleared
// listeners are not called any more in that raise, and added ones are first called by the
// next raise. Clearing keeps the list's memory, so re-arming a pooled object allocates nothing.
template <class Arg>
class Event {
public:
    using Listener = std::function<void(Arg)>;

    // Room for the usual one or two listeners up front, so that arming a pooled object for the
    // first time in play does not reach the heap either.
    Event() { listeners_.reserve(2); }

    void AddListener(Listener listener) {
        // The listener that is running lives in listeners_: never move it during its own call.
        (raising_ > 0 ? added_ : listeners_).push_back(std::move(listener));
    }

    void RemoveAllListeners() {
        if (raising_ > 0) {
            cleared_ = true;
            added_.clear();
            return;
        }
        listeners_.clear();
    }

    void Invoke(Arg arg) {
        const std::size_t count = listeners_.size();
        ++raising_;
        for (std::size_t i = 0; i < count && !cleared_; ++i) {
            listeners_[i](arg);
        }
        if (--raising_ > 0) {
            return;
        }
        if (cleared_) {
            listeners_.clear();
            cleared_ = false;
        }
        for (Listener& listener : added_) {
            listeners_.push_back(std::move(listener));
        }
        added_.clear();
    }

    std::size_t ListenerCount() const { return (cleared_ ? 0 : listeners_.size()) + added_.size(); }

private:
    std::vector<Listener> listeners_;
    std::vector<Listener> added_;
    bool cleared_ = false;
    int raising_ = 0;
};

}  // namespace wr

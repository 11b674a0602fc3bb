#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "platform/core/Event.h"

namespace wr {

// The listeners of a click, run in the order they were added, with the raising rules of Event:
// listeners cleared by a listener are not called any more in that click, and added ones first
// hear the next click (so a popup's action that sets up the next popup is not followed by the
// old popup's closing).
class ClickEvent {
public:
    using Listener = std::function<void()>;

    void AddListener(Listener listener) {
        event_.AddListener([call = std::move(listener)](int) { call(); });
    }
    void RemoveAllListeners() { event_.RemoveAllListeners(); }
    void Invoke() { event_.Invoke(0); }
    std::size_t ListenerCount() const { return event_.ListenerCount(); }

private:
    Event<int> event_;
};

}  // namespace wr

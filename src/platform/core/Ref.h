#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace wr {

// A reference to a component that reads as null once the component is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) {  // NOLINT: implicit by design, like a pointer
        if (component != nullptr) {
            life_ = component->Lifetime();
        }
    }
    T* Get() const {
        auto life = life_.lock();
        if (!life || *life == nullptr || (*life)->IsDestroyed()) {
            return nullptr;
        }
        return static_cast<T*>(*life);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<Component*> life_;
};

}  // namespace wr

#pragma once

#include <type_traits>

#include "platform/core/Component.h"

namespace wr {

// Whether a component class overrides OnUpdate / OnFixedUpdate, itself or through a base
// between it and Component. Asked from a class derived from T, so that a protected override can
// be named; a private one cannot be named from here at all, which also means T overrides it.
// Only ever used in constant expressions; a final class cannot be asked.
template <class T>
struct DeclaredHooks : T {
    static constexpr bool Update() {
        if constexpr (requires { &DeclaredHooks::OnUpdate; }) {
            return !std::is_same_v<decltype(&DeclaredHooks::OnUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }
    static constexpr bool FixedUpdate() {
        if constexpr (requires { &DeclaredHooks::OnFixedUpdate; }) {
            return !std::is_same_v<decltype(&DeclaredHooks::OnFixedUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }
};

}  // namespace wr

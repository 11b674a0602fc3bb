#pragma once

// The coroutine library under one name. The browser's C++ library still ships it as the
// Coroutines TS, in <experimental/coroutine> and std::experimental; the types are the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wr::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace wr::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace wr::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace wr::coro
#else
#error "no coroutine library"
#endif

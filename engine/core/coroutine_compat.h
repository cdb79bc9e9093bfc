#pragma once

// The coroutine library, as <coroutine> or, where the C++ library has only the draft of it (the
// browser build's libc++ 13), as <experimental/coroutine> under the same names. The compiler
// there looks the draft up by itself.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#pragma once
// The web compiler's C++ library (libc++ 13) still keeps the coroutine types in
// <experimental/coroutine>, and its clang looks them up there. This brings the
// same names into std so the engine is written once against the standard ones.
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std

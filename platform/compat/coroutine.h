// <coroutine> for every compiler the game is built with. The browser build's library (clang
// 14's libc++) still keeps coroutines under std::experimental; there they are named into std,
// so the rest of the code spells them the standard way.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
// clang 14 finds the experimental names and says they are going; that is this header's job.
// (Set for the rest of the file that includes this: the warning comes where coroutines are
// written.)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

// <bit> with std::bit_cast for every compiler the game is built with (clang 14's libc++, used
// by the browser build, lacks it).
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
#include <cstring>
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}
}  // namespace std
#endif

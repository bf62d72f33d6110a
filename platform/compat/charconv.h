// <charconv> with floating-point std::from_chars for every compiler the game is built with.
// clang 14's libc++ (the browser build) parses integers only; there the floating-point forms
// are ws::compat::FromChars, made from strtod with from_chars's rules: no leading spaces or
// '+', no hexadecimal, the "C" number format (the game never changes the locale),
// result_out_of_range beyond the type's range (strtod's ERANGE).
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace ws::compat {

template <class Float>
std::from_chars_result FromChars(const char* first, const char* last, Float& value) {
    // from_chars takes an optional '-' then digits, '.', "inf" or "nan"; strtod also takes
    // spaces, '+' and "0x", which are turned away or cut short here.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                       *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<size_t>(p + 1 - first));  // "0x1" reads as 0, like from_chars
    char* end = nullptr;
    errno = 0;
    Float parsed;
    if constexpr (std::is_same_v<Float, float>) parsed = std::strtof(text.c_str(), &end);
    else parsed = static_cast<Float>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace ws::compat

#if !defined(__cpp_lib_to_chars)
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return ws::compat::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return ws::compat::FromChars(first, last, value);
}
}  // namespace std
#endif

#pragma once
// std::to_chars and std::from_chars for doubles where the C++ library has
// them, portable ones with the same results otherwise: the exact digits of
// a double for a given precision, and text read with correct rounding.
// Integers always go to the standard functions.

#include <charconv>
#include <system_error>
#include <version>

namespace compat {

// The scientific form of value with precision digits after the point, as
// std::to_chars(first, last, value, std::chars_format::scientific, precision)
// writes it; {last, value_too_large} when it does not fit.
std::to_chars_result portable_to_chars_scientific(char* first, char* last, double value, int precision);

// As std::from_chars(first, last, value) with std::chars_format::general:
// an optional minus, then digits with an optional point and exponent, "inf",
// "infinity" or "nan" with an optional "(chars)", in any case.  An out of
// range result (an overflow to infinity or an underflow to zero) leaves
// value unchanged and reports std::errc::result_out_of_range.
std::from_chars_result portable_from_chars(const char* first, const char* last, double& value);

#if defined(__cpp_lib_to_chars)
using std::from_chars;
using std::to_chars;
#else
inline std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format, int precision)
{
    static_cast<void>(format);  // the tree asks only for the scientific form
    return portable_to_chars_scientific(first, last, value, precision);
}

inline std::from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return portable_from_chars(first, last, value);
}

template <typename Integer>
std::from_chars_result from_chars(const char* first, const char* last, Integer& value, int base = 10)
{
    return std::from_chars(first, last, value, base);
}
#endif

}  // namespace compat

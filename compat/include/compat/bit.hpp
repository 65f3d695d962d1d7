#pragma once
// std::bit_cast where the C++ library has it, a copy of the bytes otherwise.

#include <bit>
#include <cstring>
#include <type_traits>
#include <version>

namespace compat {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>) To
    bit_cast(const From& from)
noexcept
{
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
#endif

}  // namespace compat

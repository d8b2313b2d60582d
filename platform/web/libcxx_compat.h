// The C++ library of Debian's emscripten (libc++ 13) lacks std::bit_cast,
// which the compiler itself can do; the web build includes this header in
// every file, so the game's sources stay as they are.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif

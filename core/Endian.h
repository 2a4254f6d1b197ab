#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kestrava {

static_assert(std::endian::native == std::endian::little, "record images are little-endian byte copies");

/// Reads a little-endian value of type T from a byte image.
template <typename T> T readLE(const std::uint8_t* p)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

/// Writes a value of type T into a byte image in little-endian order.
template <typename T> void writeLE(std::uint8_t* p, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(p, &value, sizeof(T));
}

/// Reverses the bytes of one field of width n in place (files of reverse byte order).
inline void swapBytes(std::uint8_t* p, std::size_t n)
{
    std::reverse(p, p + n);
}

} // namespace kestrava

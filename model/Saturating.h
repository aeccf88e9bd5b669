#pragma once

#include <cstdint>
#include <limits>

// Game figures are 32-bit, but a long game with many mines can push money and
// sums past that range, and signed overflow is undefined behaviour. Every sum
// or product that could leave the range is therefore computed in 64 bits and
// clamped to the nearest 32-bit limit; inside the range the result is exact.
namespace saturating {

inline int clamp(std::int64_t value)
{
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int>(value < lowest ? lowest : (value > highest ? highest : value));
}

inline int add(int a, int b) { return clamp(std::int64_t{a} + b); }
inline int sub(int a, int b) { return clamp(std::int64_t{a} - b); }
inline int mul(int a, int b) { return clamp(std::int64_t{a} * b); }
inline int neg(int a) { return clamp(-std::int64_t{a}); }

} // namespace saturating

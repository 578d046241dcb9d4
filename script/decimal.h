#pragma once
#include <cstdint>

// Room for any 64-bit number in decimal, its sign included.
inline constexpr int kDecimalDigitsMax = 20;

// Writes `value` in decimal into the bytes just before `end`; returns where
// its first character is. Counted in the unsigned type, so that the lowest
// value has a magnitude too.
inline char* decimal_before(char* end, int64_t value) {
    char* first = end;
    uint64_t magnitude =
        value < 0 ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        *--first = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (value < 0) *--first = '-';
    return first;
}

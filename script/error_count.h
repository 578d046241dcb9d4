#pragma once
#include <cstdint>

// An error count: signed 16 bits, 0 for no error, never negative. Every parsing
// and compiling function returns one and its caller adds it to its own.
using ErrorCount = int16_t;

inline constexpr ErrorCount kMaxErrorCount = INT16_MAX;

// Adds `more` to `total`, saturating at the largest count so that a section
// with very many errors never wraps to a negative total.
constexpr ErrorCount add_errors(ErrorCount total, int more) {
    const int sum = static_cast<int>(total) + more;
    if (sum < 0) return 0;
    if (sum > kMaxErrorCount) return kMaxErrorCount;
    return static_cast<ErrorCount>(sum);
}

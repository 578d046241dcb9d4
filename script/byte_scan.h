#pragma once
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Searching a buffer for the first of a few stop bytes, 16 bytes at a time.
// The caller guarantees that one of the stops lies ahead and that the 15
// bytes behind it may be read (the reader's buffer ends in a Ctrl-Z and has
// that much room behind it), so the search needs no bound.

inline constexpr int32_t kByteScanReach = 16;

// Index of the first byte of `p` that is one of `Stops`, a byte at a time.
template <uint8_t... Stops>
int32_t find_stop_bytewise(const uint8_t* p) {
    int32_t i = 0;
    while (((p[i] != Stops) && ...))
        ++i;
    return i;
}

#if defined(__SSE2__)
template <uint8_t... Stops>
int32_t find_stop_wide(const uint8_t* p) {
    for (int32_t i = 0;; i += kByteScanReach) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i hits = _mm_setzero_si128();
        ((hits =
              _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Stops))))),
         ...);
        const auto mask = static_cast<uint32_t>(_mm_movemask_epi8(hits));
        if (mask != 0) return i + __builtin_ctz(mask);
    }
}
#endif

template <uint8_t... Stops>
inline int32_t find_stop(const uint8_t* p) {
#if defined(__SSE2__)
    return find_stop_wide<Stops...>(p);
#else
    return find_stop_bytewise<Stops...>(p);
#endif
}

// True when the bytes that `run` marks are exactly those that are not `Stops`,
// so a search for the stops ends each run where a table loop over `run` would.
template <uint8_t... Stops>
constexpr bool stops_end_runs_of(const std::array<bool, 256>& run) {
    for (int b = 0; b < 256; ++b)
        if (run[static_cast<unsigned>(b)] == ((b == Stops) || ...)) return false;
    return true;
}

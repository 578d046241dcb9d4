#pragma once
#include <cstddef>

// The length of the well-formed UTF-8 sequence that begins at `bytes`, of
// which `size` bytes are there: 1 to 4, or 0 when the first byte begins none
// (a byte that is not UTF-8, or a sequence cut short).
inline size_t utf8_sequence_length(const unsigned char* bytes, size_t size) {
    if (size == 0) return 0;
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte, which some leads narrow
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlong forms
        if (lead == 0xED) high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (size < length || bytes[1] < low || bytes[1] > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xBF) return 0;
    return length;
}

#pragma once
#include <array>
#include <cstdint>

// How the script reader sees each byte, as far as writing a script needs it.
inline constexpr uint8_t kClassLetter = 1;    // 'A'..'Z', 'a'..'z'
inline constexpr uint8_t kClassUpper = 2;     // 'A'..'Z'
inline constexpr uint8_t kClassSeparator = 4; // blank, tab, line feed: end a word
inline constexpr uint8_t kClassControl = 8;   // 0..31 and 127
inline constexpr uint8_t kClassHigh = 16;     // 128..255

constexpr std::array<uint8_t, 256> make_byte_classes() {
    std::array<uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        uint8_t bits = 0;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) bits |= kClassLetter;
        if (b >= 'A' && b <= 'Z') bits |= kClassUpper;
        if (b == ' ' || b == '\t' || b == '\n') bits |= kClassSeparator;
        if (b < 32 || b == 127) bits |= kClassControl;
        if (b >= 128) bits |= kClassHigh;
        table[static_cast<size_t>(b)] = bits;
    }
    return table;
}

inline constexpr std::array<uint8_t, 256> kByteClasses = make_byte_classes();

constexpr bool has_class(unsigned char byte, uint8_t bits) {
    return (kByteClasses[byte] & bits) != 0;
}

#pragma once
#include <array>
#include <cstdint>

// Character classes of the script language, one table lookup per character.
// They cover the bytes 0..255; the end of input (-1) belongs to none.

inline constexpr uint16_t kClassSeparator = uint16_t{1} << 0; // space, tab, newline only
inline constexpr uint16_t kClassDigit = uint16_t{1} << 1;
inline constexpr uint16_t kClassSign = uint16_t{1} << 2;
inline constexpr uint16_t kClassLetter = uint16_t{1} << 3; // ASCII letters only
inline constexpr uint16_t kClassUpper = uint16_t{1} << 4;
inline constexpr uint16_t kClassHex = uint16_t{1} << 5;
inline constexpr uint16_t kClassOctal = uint16_t{1} << 6;
inline constexpr uint16_t kClassQuote = uint16_t{1} << 7;
inline constexpr uint16_t kClassStringStop = uint16_t{1} << 8; // newline, quote, backslash

constexpr std::array<uint16_t, 256> make_char_classes() {
    std::array<uint16_t, 256> table{};
    table[' '] = table['\t'] = table['\n'] = kClassSeparator;
    table['+'] = table['-'] = kClassSign;
    table['"'] = kClassQuote | kClassStringStop;
    table['\\'] = kClassStringStop;
    table['\n'] |= kClassStringStop;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = kClassDigit | kClassHex;
    for (int c = '0'; c <= '7'; ++c)
        table[c] |= kClassOctal;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = kClassLetter;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = kClassLetter | kClassUpper;
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] |= kClassHex;
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] |= kClassHex;
    return table;
}

inline constexpr std::array<uint16_t, 256> kCharClass = make_char_classes();

// True when `ch` (0..255 or -1) is in any of the classes of `mask`.
constexpr bool char_is(int ch, uint16_t mask) {
    // One unsigned compare rules out -1 and anything above 255.
    return static_cast<unsigned>(ch) <= 255u && (kCharClass[static_cast<unsigned>(ch)] & mask) != 0;
}

// Value of a hex digit: '0'..'9' are 0..9, 'A'..'F' and 'a'..'f' are 10..15.
constexpr int hex_digit_value(int ch) {
    if (char_is(ch, kClassDigit)) return ch - '0';
    return (ch | 0x20) - 'a' + 10;
}

// 'A'..'Z' become 'a'..'z'; every other byte is unchanged.
constexpr int to_lower(int ch) {
    return char_is(ch, kClassUpper) ? ch + ('a' - 'A') : ch;
}

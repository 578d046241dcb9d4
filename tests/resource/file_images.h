#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Builds file images byte by byte, the way the layouts describe them.
using Bytes = std::vector<uint8_t>;

inline void put_u16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFFu));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Byte by byte: a range insert here sets off a false -Warray-bounds in GCC 12.
inline void put_text(Bytes& out, std::string_view text) {
    for (const char ch : text)
        out.push_back(static_cast<uint8_t>(ch));
}

// Header and index of a message (kind 1) or menu (kind 2) file.
inline Bytes indexed_head(uint16_t kind, std::initializer_list<uint16_t> slots) {
    Bytes out;
    put_u16(out, 100);
    put_u16(out, kind);
    put_u16(out, static_cast<uint16_t>(slots.size()));
    for (const uint16_t slot : slots)
        put_u16(out, slot);
    return out;
}

// 16-bit length (text + 1), the text, a zero byte.
inline void put_message(Bytes& out, std::string_view text) {
    put_u16(out, static_cast<uint16_t>(text.size() + 1));
    put_text(out, text);
    out.push_back(0);
}

// 8-bit length (text + 1), the text, a zero byte.
inline void put_counted(Bytes& out, std::string_view text) {
    out.push_back(static_cast<uint8_t>(text.size() + 1));
    put_text(out, text);
    out.push_back(0);
}

inline Bytes color_head(uint16_t colors, uint16_t velkcols) {
    Bytes out;
    put_u16(out, 100);
    put_u16(out, 3);
    put_u16(out, colors);
    put_u16(out, velkcols);
    return out;
}

inline void put_color(Bytes& out, uint16_t number, uint16_t type, uint16_t a, uint16_t b,
                      uint16_t c) {
    for (const uint16_t field : {number, type, a, b, c})
        put_u16(out, field);
}

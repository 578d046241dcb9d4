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

// A message file of these index slots and these texts, in record order.
inline Bytes messages(std::initializer_list<uint16_t> slots,
                      std::initializer_list<const char*> texts) {
    Bytes bytes = indexed_head(1, slots);
    for (const char* text : texts)
        put_message(bytes, text);
    return bytes;
}

// Main menu 1 "F" with Open=1 and Quit=2 (18 bytes), then line input 2 (13 bytes).
inline Bytes two_menus() {
    Bytes bytes = indexed_head(2, {0, 0, 18});
    put_counted(bytes, "F");
    bytes.push_back(2);
    put_counted(bytes, "Open");
    bytes.push_back(1);
    put_counted(bytes, "Quit");
    bytes.push_back(2);
    put_counted(bytes, "Name");
    bytes.push_back(8);
    bytes.push_back(20);
    put_counted(bytes, "");
    put_counted(bytes, "X");
    return bytes;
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

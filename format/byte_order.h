#pragma once
#include <cstdint>

// Every multi-byte field of the three files is a little-endian 16-bit word.
// A signed value is stored as its two's-complement bit pattern.
namespace velkrc::format {

constexpr uint16_t to_bits(int16_t value) {
    return static_cast<uint16_t>(value);
}

constexpr int16_t from_bits(uint16_t bits) {
    // Spelled out rather than cast, so that the wrap is explicit.
    return bits < 0x8000u ? static_cast<int16_t>(bits)
                          : static_cast<int16_t>(static_cast<int32_t>(bits) - 0x10000);
}

constexpr void put_u16le(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value & 0xFFu);
    out[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void put_i16le(uint8_t* out, int16_t value) {
    put_u16le(out, to_bits(value));
}

constexpr uint16_t get_u16le(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

constexpr int16_t get_i16le(const uint8_t* in) {
    return from_bits(get_u16le(in));
}

// The low 8 bits, as every one-byte field of a menu record keeps a number.
constexpr uint8_t low_byte(int16_t value) {
    return static_cast<uint8_t>(to_bits(value) & 0xFFu);
}

} // namespace velkrc::format

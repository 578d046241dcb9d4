#pragma once
#include <cstddef>
#include <cstdint>

// Little-endian fields of a file image. Every caller has checked the bounds
// first, so these only assemble bytes.
inline uint8_t get_u8(const uint8_t* bytes, size_t at) {
    return bytes[at];
}

inline uint16_t get_u16le(const uint8_t* bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The same 16 bits read as two's complement.
inline int16_t get_i16le(const uint8_t* bytes, size_t at) {
    const uint16_t raw = get_u16le(bytes, at);
    return raw < 0x8000u ? static_cast<int16_t>(raw)
                         : static_cast<int16_t>(static_cast<int32_t>(raw) - 0x10000);
}

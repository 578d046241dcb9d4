#pragma once
#include <cstddef>
#include <cstdint>

#include "format/byte_order.h"
#include "format/header.h"

// The color file, kind 3: the header magic, kind, color count C, velkcol
// count V (both signed); C color records of 10 bytes from offset 8; then V
// velkcol records of 4 bytes right behind them. Every field is 16 bits.
namespace velkrc::format {

inline constexpr size_t kColorCountOffset = 4;
inline constexpr size_t kVelkColorCountOffset = 6;
inline constexpr size_t kColorHeaderSize = 8;
inline constexpr size_t kColorRecordSize = 10;
inline constexpr size_t kVelkColorRecordSize = 4;
// The header's count fields are signed 16 bits.
inline constexpr int32_t kMaxColorStatements = INT16_MAX;

enum class RgbType : uint16_t { palette_rgb = 1, rgb = 2, wincol = 4 };

constexpr bool is_rgb_type(uint16_t type) {
    return type == 1 || type == 2 || type == 4;
}

struct ColorRecord {
    int16_t number;
    RgbType type;
    int16_t first;
    int16_t second; // 0 for wincol
    int16_t third;  // 0 for wincol
};

struct VelkColorRecord {
    int16_t first;
    int16_t second;
};

// Offsets are 64 bits wide, so that records of any count the header can hold
// stand at their exact place.
constexpr int64_t color_record_offset(int32_t index) {
    return int64_t{kColorHeaderSize} + int64_t{kColorRecordSize} * index;
}

constexpr int64_t velkcol_record_offset(int16_t colors, int32_t index) {
    return color_record_offset(colors) + int64_t{kVelkColorRecordSize} * index;
}

// The exact size of a color file with these counts.
constexpr int64_t color_file_size(int16_t colors, int16_t velkcols) {
    return velkcol_record_offset(colors, velkcols);
}

constexpr void encode_color_header(uint8_t (&out)[kColorHeaderSize], int16_t colors,
                                   int16_t velkcols) {
    put_u16le(out + kMagicOffset, RESOURCE_MAGIC);
    put_u16le(out + kKindOffset, static_cast<uint16_t>(FileKind::color));
    put_i16le(out + kColorCountOffset, colors);
    put_i16le(out + kVelkColorCountOffset, velkcols);
}

constexpr void encode_color_record(uint8_t (&out)[kColorRecordSize], const ColorRecord& record) {
    put_i16le(out, record.number);
    put_u16le(out + 2, static_cast<uint16_t>(record.type));
    put_i16le(out + 4, record.first);
    put_i16le(out + 6, record.second);
    put_i16le(out + 8, record.third);
}

// The type is taken as stored; is_rgb_type tells whether it names one.
constexpr ColorRecord decode_color_record(const uint8_t* in) {
    return {get_i16le(in), static_cast<RgbType>(get_u16le(in + 2)), get_i16le(in + 4),
            get_i16le(in + 6), get_i16le(in + 8)};
}

constexpr void encode_velkcol_record(uint8_t (&out)[kVelkColorRecordSize],
                                     const VelkColorRecord& record) {
    put_i16le(out, record.first);
    put_i16le(out + 2, record.second);
}

constexpr VelkColorRecord decode_velkcol_record(const uint8_t* in) {
    return {get_i16le(in), get_i16le(in + 2)};
}

} // namespace velkrc::format

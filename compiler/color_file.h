#pragma once
#include <cstdint>

#include "compiler/binary_file.h"

// The color file, kind 3: the header 100, 3, color count, velkcol count; one
// ColorRecord per color statement from offset 8, then one VelkColorRecord per
// velkcol statement right behind them. Every field is 16 bits, little-endian.
inline constexpr int16_t kColorFileKind = 3;
inline constexpr int kColorHeaderSize = 8;
inline constexpr int kColorRecordSize = 10;
inline constexpr int kVelkColorRecordSize = 4;
// The header's count fields are signed 16 bits.
inline constexpr int32_t kMaxColorStatements = INT16_MAX;

// Values of ColorRecord::rgb_type, one per RGB type keyword.
inline constexpr int16_t kRgbTypePalette = 1;
inline constexpr int16_t kRgbTypeRgb = 2;
inline constexpr int16_t kRgbTypeWincol = 4;

struct ColorRecord {
    int16_t number;
    int16_t rgb_type;
    int16_t first;
    int16_t second; // 0 for wincol
    int16_t third;  // 0 for wincol
};

struct VelkColorRecord {
    int16_t first;
    int16_t second;
};

void encode_color_header(unsigned char (&out)[kColorHeaderSize], int16_t colors, int16_t velkcols);
void encode_color_record(unsigned char (&out)[kColorRecordSize], const ColorRecord& record);
void encode_velkcol_record(unsigned char (&out)[kVelkColorRecordSize],
                           const VelkColorRecord& record);

// Offsets are 64 bits wide so that large sections keep every record in place.
int64_t color_record_offset(int32_t index);
int64_t velkcol_record_offset(int16_t colors, int32_t index);

void write_color_header(BinaryFile& file, int16_t colors, int16_t velkcols);
void write_color_record(BinaryFile& file, int32_t index, const ColorRecord& record);
void write_velkcol_record(BinaryFile& file, int16_t colors, int32_t index,
                          const VelkColorRecord& record);

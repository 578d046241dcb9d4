#include "compiler/color_file.h"

#include "compiler/indexed_file.h"

namespace {

// The file keeps a signed value as its two's-complement bit pattern.
uint16_t bits(int16_t value) {
    return static_cast<uint16_t>(value);
}

} // namespace

void encode_color_header(unsigned char (&out)[kColorHeaderSize], int16_t colors, int16_t velkcols) {
    put_u16le(out, RESOURCE_MAGIC);
    put_u16le(out + 2, bits(kColorFileKind));
    put_u16le(out + 4, bits(colors));
    put_u16le(out + 6, bits(velkcols));
}

void encode_color_record(unsigned char (&out)[kColorRecordSize], const ColorRecord& record) {
    put_u16le(out, bits(record.number));
    put_u16le(out + 2, bits(record.rgb_type));
    put_u16le(out + 4, bits(record.first));
    put_u16le(out + 6, bits(record.second));
    put_u16le(out + 8, bits(record.third));
}

void encode_velkcol_record(unsigned char (&out)[kVelkColorRecordSize],
                           const VelkColorRecord& record) {
    put_u16le(out, bits(record.first));
    put_u16le(out + 2, bits(record.second));
}

int64_t color_record_offset(int32_t index) {
    return kColorHeaderSize + int64_t{kColorRecordSize} * index;
}

int64_t velkcol_record_offset(int16_t colors, int32_t index) {
    return color_record_offset(colors) + int64_t{kVelkColorRecordSize} * index;
}

void write_color_header(BinaryFile& file, int16_t colors, int16_t velkcols) {
    unsigned char bytes[kColorHeaderSize];
    encode_color_header(bytes, colors, velkcols);
    seek_file(file, 0);
    write_bytes(file, bytes, sizeof bytes);
}

void write_color_record(BinaryFile& file, int32_t index, const ColorRecord& record) {
    unsigned char bytes[kColorRecordSize];
    encode_color_record(bytes, record);
    seek_file(file, color_record_offset(index));
    write_bytes(file, bytes, sizeof bytes);
}

void write_velkcol_record(BinaryFile& file, int16_t colors, int32_t index,
                          const VelkColorRecord& record) {
    unsigned char bytes[kVelkColorRecordSize];
    encode_velkcol_record(bytes, record);
    seek_file(file, velkcol_record_offset(colors, index));
    write_bytes(file, bytes, sizeof bytes);
}

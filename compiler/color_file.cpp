/*
 * Encodes the header or one record into a local buffer, seeks and writes it, so calls need no
 * order; a failed write shows only in the BinaryFile's latched `failed`.
 */
#include "compiler/color_file.h"

namespace format = velkrc::format;

void write_color_header(BinaryFile& file, int16_t colors, int16_t velkcols) {
    uint8_t bytes[format::kColorHeaderSize];
    format::encode_color_header(bytes, colors, velkcols);
    seek_file(file, 0);
    write_bytes(file, bytes, sizeof bytes);
}

void write_color_record(BinaryFile& file, int32_t index, const format::ColorRecord& record) {
    uint8_t bytes[format::kColorRecordSize];
    format::encode_color_record(bytes, record);
    seek_file(file, format::color_record_offset(index));
    write_bytes(file, bytes, sizeof bytes);
}

// `colors` must be the header's final count, not the number written so far, because the record's
// offset is computed from it.
void write_velkcol_record(BinaryFile& file, int16_t colors, int32_t index,
                          const format::VelkColorRecord& record) {
    uint8_t bytes[format::kVelkColorRecordSize];
    format::encode_velkcol_record(bytes, record);
    seek_file(file, format::velkcol_record_offset(colors, index));
    write_bytes(file, bytes, sizeof bytes);
}

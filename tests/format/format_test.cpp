/*
 * Pins the byte layout of resource files: little-endian words, the indexed header with its slots,
 * and color records with the velkcol area behind them. Expected bytes are written out as literals,
 * so an encoder and a decoder that were wrong in the same way would still fail.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "format/resource_format.h"

namespace {

namespace format = velkrc::format;

struct Word {
    int16_t value;
    uint8_t low;
    uint8_t high;
};

// Signed values go to the file as their two's-complement bits, low byte first.
const Word kWords[] = {
    {0, 0x00, 0x00},  {1, 0x01, 0x00},     {300, 0x2c, 0x01},    {-1, 0xff, 0xff},
    {-2, 0xfe, 0xff}, {32767, 0xff, 0x7f}, {-32768, 0x00, 0x80}, {255, 0xff, 0x00},
};

TEST(ByteOrder, SignedWordsBothWays) {
    for (const Word& word : kWords) {
        uint8_t bytes[2] = {};
        format::put_i16le(bytes, word.value);
        EXPECT_EQ(bytes[0], word.low) << word.value;
        EXPECT_EQ(bytes[1], word.high) << word.value;
        EXPECT_EQ(format::get_i16le(bytes), word.value);
        // The same bytes read unsigned give another number for negative values: -1 becomes 65535.
        EXPECT_EQ(format::get_u16le(bytes), uint16_t(word.low | word.high << 8));
    }
    // Only the low eight bits remain: 300 - 256 = 44, and -1 has all of them set.
    EXPECT_EQ(format::low_byte(300), 44);
    EXPECT_EQ(format::low_byte(-1), 255);
    EXPECT_EQ(format::low_byte(256), 0);
}

TEST(IndexedLayout, HeaderAndWhereSlotsAndDataStand) {
    uint8_t header[format::kIndexedHeaderSize] = {};
    format::encode_indexed_header(header, format::FileKind::menu, 3);
    const uint8_t expected[] = {0x64, 0x00, 0x02, 0x00, 0x03, 0x00};
    for (size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(header[i], expected[i]) << i;
    // Slots take two bytes each after the 6-byte header, so slot 2 is at 6 + 4 and three slots end
    // at 12.
    EXPECT_EQ(format::slot_offset(0), 6u);
    EXPECT_EQ(format::slot_offset(2), 10u);
    EXPECT_EQ(format::data_area_offset(3), 12u);
    EXPECT_EQ(format::data_area_offset(32767), 6u + 2u * 32767u);
}

// The worked example's second color record and the last velkcol record.
TEST(ColorLayout, RecordsAndOffsetsBeyondSixteenBits) {
    uint8_t record[format::kColorRecordSize] = {};
    format::encode_color_record(record, {2, format::RgbType::palette_rgb, 0, 0, 42});
    const uint8_t expected[] = {0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2a, 0x00};
    for (size_t i = 0; i < sizeof expected; ++i)
        EXPECT_EQ(record[i], expected[i]) << i;
    const format::ColorRecord back = format::decode_color_record(record);
    EXPECT_EQ(back.number, 2);
    EXPECT_EQ(back.type, format::RgbType::palette_rgb);
    EXPECT_EQ(back.third, 42);

    uint8_t header[format::kColorHeaderSize] = {};
    format::encode_color_header(header, 3, -1);
    EXPECT_EQ(format::get_u16le(header + 2), 3);
    EXPECT_EQ(format::get_i16le(header + 6), -1);

    EXPECT_EQ(format::color_record_offset(0), 8);
    // An 8-byte header and three 10-byte color records come first: 8 + 30 = 38.
    EXPECT_EQ(format::velkcol_record_offset(3, 0), 38);
    // 6553 color records put the velkcol area past 64 KiB, at 65538.
    EXPECT_EQ(format::velkcol_record_offset(6553, 0), 65538);
    EXPECT_EQ(format::color_file_size(32767, 32767), 8 + 10 * 32767 + 4 * 32767);
    // The accepted type numbers have a gap, 4 but not 3, so a plain range check would not do.
    EXPECT_TRUE(format::is_rgb_type(4));
    EXPECT_FALSE(format::is_rgb_type(3));
    EXPECT_FALSE(format::is_rgb_type(0));
}

} // namespace

// The image builders of file_images.h against small files written out by hand,
// one per record kind, so that a fault in a builder cannot hide the same fault
// in the loader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/resource/file_images.h"

namespace {

// Pairs of hex digits, blanks between them ignored.
Bytes hex(const std::string& digits) {
    Bytes out;
    int high = -1;
    for (const char ch : digits) {
        if (ch == ' ' || ch == '\n') continue;
        const int value = ch <= '9' ? ch - '0' : ch - 'a' + 10;
        if (high < 0) {
            high = value;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + value));
            high = -1;
        }
    }
    return out;
}

TEST(FileImages, MessageFile) {
    // Entry 2 "ab", then entry 0 "c": slot 0 lies behind the 5-byte first record.
    const Bytes bytes = messages({5, 0, 0}, {"ab", "c"});
    EXPECT_EQ(bytes, hex("64 00 01 00 03 00"
                         "05 00 00 00 00 00"
                         "03 00 61 62 00"
                         "02 00 63 00"));
}

TEST(FileImages, MenuFileWithAMainMenuAndALineInput) {
    const Bytes bytes = two_menus();
    EXPECT_EQ(bytes, hex("64 00 02 00 03 00"
                         "00 00 00 00 12 00"
                         "02 46 00 02 05 4f 70 65 6e 00 01 05 51 75 69 74 00 02"
                         "05 4e 61 6d 65 00 08 14 01 00 02 58 00"));
}

TEST(FileImages, ColorFileWithBothRecordKinds) {
    Bytes bytes = color_head(2, 1);
    put_color(bytes, 1, 2, 200, 100, 50);
    put_color(bytes, 0xFFFF, 4, 300, 0, 0);
    put_u16(bytes, 7);
    put_u16(bytes, 0x8000);
    EXPECT_EQ(bytes, hex("64 00 03 00 02 00 01 00"
                         "01 00 02 00 c8 00 64 00 32 00"
                         "ff ff 04 00 2c 01 00 00 00 00"
                         "07 00 00 80"));
}

} // namespace

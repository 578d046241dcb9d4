/*
 * Feeds the loader malformed resource files and checks that each is refused with exactly the
 * expected message. Small helpers assemble byte images, a table pairs each image with its error,
 * and one parameterized test loads every row from memory. Two further tests start from three valid
 * images, one per file kind: one cuts them at every length, the other overwrites each byte in turn
 * and walks whatever still loads through the accessors. Errors are compared whole, so a change of
 * wording in the loader has to be matched in the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "resource/resource.h"
#include "tests/resource/file_images.h"

namespace {

using velkrc::kMaxResourceFileSize;

// One row of the table: `what` also becomes the test's name, and `error` is the full message,
// including the file name the test passes in.
struct BadFile {
    const char* what;
    Bytes bytes;
    const char* error;
};

// The data area is taken as raw bytes rather than built with put_message, so a row can hold a
// record whose length or closing zero is wrong. The slots are not checked against the data either.
Bytes message_file(std::initializer_list<uint16_t> slots, Bytes data) {
    Bytes bytes = indexed_head(1, slots);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Same layout as a message file, but kind 2 makes the loader read the data area as menu records.
Bytes menu_file(std::initializer_list<uint16_t> slots, Bytes data) {
    Bytes bytes = indexed_head(2, slots);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Main menu "F" with one item "a"=1: 02 46 00 | 01 | 02 61 00 | 01, 8 bytes.
Bytes one_main_menu() {
    Bytes data;
    put_counted(data, "F");
    data.push_back(1);
    put_counted(data, "a");
    data.push_back(1);
    return data;
}

// Works on its own copy, so the caller's image stays intact and can be reused for the next change.
// `at` must lie inside the image, as the index is unchecked.
Bytes with(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

Bytes plus(Bytes bytes, Bytes more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

// The two counts go into the header as given and are not derived from `records`, which lets a row
// claim more or fewer records than it holds. With counts 1 and 1 the exact size is 8 + 10 + 4 = 22
// bytes.
Bytes colors(uint16_t count, uint16_t velkcols, Bytes records) {
    return plus(color_head(count, velkcols), records);
}

// Number 1 and first value 5 are fixed, because the rows only vary the fields that the loader's
// type and wincol checks look at.
Bytes one_color(uint16_t type, uint16_t second, uint16_t third) {
    Bytes bytes;
    put_color(bytes, 1, type, 5, second, third);
    return bytes;
}

// Data area of a message file with one record "a": 02 00 61 00.
const Bytes kRecordA = {0x02, 0x00, 0x61, 0x00};

// The rows are built at program start by the helpers above and from kRecordA, so kRecordA must
// stay defined before this table: objects of one source file are initialized in order of
// definition. Offsets in the errors follow from the header: an index of 65535 slots ends at 6 + 2
// * 65535 = 131076. The color counts are read as signed, so 0xFFFF is reported as -1.
const BadFile kBadFiles[] = {
    {"empty file", {}, "t.bin: 0 bytes, too short for a header of 6 bytes"},
    {"header cut",
     {0x64, 0x00, 0x01, 0x00, 0x03},
     "t.bin: 5 bytes, too short for a header of 6 bytes"},
    {"wrong magic",
     {0x65, 0x00, 0x01, 0x00, 0x00, 0x00},
     "t.bin: magic is 101, not 100: not a resource file"},
    {"magic byte-swapped",
     {0x00, 0x64, 0x01, 0x00, 0x00, 0x00},
     "t.bin: magic is 25600, not 100: not a resource file"},
    {"kind 0",
     {0x64, 0x00, 0x00, 0x00, 0x00, 0x00},
     "t.bin: kind 0 is not 1 (messages), 2 (menus) or 3 (colors)"},
    {"kind 4",
     {0x64, 0x00, 0x04, 0x00, 0x00, 0x00},
     "t.bin: kind 4 is not 1 (messages), 2 (menus) or 3 (colors)"},
    {"index cut",
     {0x64, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00},
     "t.bin: index of 3 slots ends at offset 12, past the end of the file (10 bytes)"},
    {"index of 65535 slots in a small file",
     {0x64, 0x00, 0x02, 0x00, 0xFF, 0xFF},
     "t.bin: index of 65535 slots ends at offset 131076, past the end of the file (6 bytes)"},
    {"slot past the data area", message_file({0, 9}, kRecordA),
     "t.bin: slot 1 holds offset 9, outside the data area of 4 bytes"},
    {"slot at the end of the data area", message_file({0, 4}, kRecordA),
     "t.bin: slot 1 holds offset 4, outside the data area of 4 bytes"},
    {"slot set in an empty data area", message_file({0, 1}, {}),
     "t.bin: slot 1 holds offset 1, outside the data area of 0 bytes"},
    {"slot inside a record", message_file({0, 2}, plus(kRecordA, kRecordA)),
     "t.bin: slot 1 holds offset 2, which is inside a record, not at its start"},
    {"message length field cut", message_file({0, 0}, {0x05}),
     "t.bin: message record at data offset 0: its length field runs past the end of the file"},
    {"second length field cut", message_file({0, 0}, plus(kRecordA, {0x02})),
     "t.bin: message record at data offset 4: its length field runs past the end of the file"},
    {"message length 0", message_file({0, 0}, {0x00, 0x00}),
     "t.bin: message record at data offset 0: length 0 leaves no room for the closing zero byte"},
    {"message text cut", message_file({0, 0}, {0x05, 0x00, 0x61, 0x62}),
     "t.bin: message record at data offset 0: text of length 5 runs past the end of the file"},
    {"message length over 255 cut", message_file({0, 0}, {0x00, 0x01, 0x61}),
     "t.bin: message record at data offset 0: text of length 256 runs past the end of the file"},
    {"message without closing zero", message_file({0, 0}, {0x02, 0x00, 0x61, 0x62}),
     "t.bin: message record at data offset 0: text does not end with a zero byte"},
    {"message with a zero inside", message_file({0, 0}, {0x03, 0x00, 0x61, 0x00, 0x00}),
     "t.bin: message record at data offset 0: text holds a zero byte before its end"},
    {"menu title without item count", menu_file({0, 0}, {0x02, 0x46, 0x00}),
     "t.bin: menu record at data offset 0 (3 bytes) is neither a main menu nor a line input that "
     "fills it"},
    {"menu record with a byte to spare", menu_file({0, 0}, plus(one_main_menu(), {0x07})),
     "t.bin: menu record at data offset 0 (9 bytes) is neither a main menu nor a line input that "
     "fills it"},
    {"menu slot cutting a record in two", menu_file({0, 4}, one_main_menu()),
     "t.bin: menu record at data offset 0 (4 bytes) is neither a main menu nor a line input that "
     "fills it"},
    {"menu item count too high", menu_file({0, 0}, with(one_main_menu(), 3, 2)),
     "t.bin: menu record at data offset 0 (8 bytes) is neither a main menu nor a line input that "
     "fills it"},
    {"menu text length 0", menu_file({0, 0}, {0x00, 0x00}),
     "t.bin: menu record at data offset 0 (2 bytes) is neither a main menu nor a line input that "
     "fills it"},
    {"menu slot past the data area", menu_file({0, 8}, one_main_menu()),
     "t.bin: slot 1 holds offset 8, outside the data area of 8 bytes"},
    {"color header cut",
     {0x64, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00},
     "t.bin: 7 bytes, too short for a header of 8 bytes"},
    {"negative color count", colors(0xFFFF, 0, {}),
     "t.bin: negative count (colors -1, velkcols 0)"},
    {"negative velkcol count", colors(0, 0x8000, {}),
     "t.bin: negative count (colors 0, velkcols -32768)"},
    {"color records missing", colors(1, 1, {}),
     "t.bin: 8 bytes, but 1 colors and 1 velkcols need exactly 22"},
    {"color file with a byte to spare", colors(0, 1, {1, 0, 2, 0, 9}),
     "t.bin: 13 bytes, but 0 colors and 1 velkcols need exactly 12"},
    {"rgb type 3", colors(1, 0, one_color(3, 0, 0)),
     "t.bin: color record 0 has RGB type 3, not 1 (palettergb), 2 (rgb) or 4 (wincol)"},
    {"rgb type 0 in the second record", colors(2, 0, plus(one_color(1, 0, 0), one_color(0, 0, 0))),
     "t.bin: color record 1 has RGB type 0, not 1 (palettergb), 2 (rgb) or 4 (wincol)"},
    {"wincol with a third value", colors(1, 0, one_color(4, 0, 1)),
     "t.bin: color record 0 is wincol but its second or third value is not 0"},
};

// GoogleTest finds this through the type's namespace; without it a failing row would be shown as a
// dump of the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.what;
}

class BadFileTest : public testing::TestWithParam<BadFile> {};

// Both halves matter: no file may come back beside the error, and the error must match to the
// letter.
TEST_P(BadFileTest, GivesOneErrorNamingFileAndFault) {
    const BadFile& bad = GetParam();
    const velkrc::LoadResult loaded = velkrc::load_resource("t.bin", bad.bytes);
    EXPECT_FALSE(loaded.file);
    EXPECT_EQ(loaded.error, bad.error);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
// Blanks and hyphens are replaced, so "magic byte-swapped" becomes "magic_byte_swapped"; a row
// using other punctuation needs a further replacement here.
INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p) {
                                 name += (*p == ' ' || *p == '-') ? '_' : *p;
                             }
                             return name;
                         });

// One byte over the limit and all zeros: the magic would be wrong as well, so getting the size
// error shows that the size is checked before the header.
TEST(BadFile, TooLargeIsRefusedUnread) {
    Bytes huge(kMaxResourceFileSize + 1, 0);
    const velkrc::LoadResult loaded = velkrc::load_resource("big", huge);
    EXPECT_FALSE(loaded.file);
    EXPECT_EQ(loaded.error, "big: larger than any resource file can be (over 1048576 bytes)");
}

// Valid images of each kind; every shorter prefix of them must be refused.
std::vector<Bytes> valid_images() {
    // The "ab" record takes 2 + 2 + 1 = 5 bytes, which puts "c" at data offset 5, the value of
    // slot 0. A slot must name the last record: if the file is cut right between the records, that
    // slot points past the data area and the cut is noticed.
    Bytes messages = indexed_head(1, {5, 0, 0});
    put_message(messages, "ab");
    put_message(messages, "c");
    // The main menu fills 8 bytes, so the line input starts at 8, the value of slot 1.
    Bytes menus = indexed_head(2, {0, 8});
    const Bytes main = one_main_menu();
    menus.insert(menus.end(), main.begin(), main.end());
    put_counted(menus, "P");
    menus.push_back(1);
    menus.push_back(2);
    put_counted(menus, "d");
    put_counted(menus, "f");
    Bytes colors = color_head(1, 1);
    put_color(colors, 1, 2, 3, 4, 5);
    put_u16(colors, 6);
    put_u16(colors, 7);
    return {messages, menus, colors};
}

// The whole image has to load first; otherwise the refusals below could come from a fault in the
// image instead of the cut. Sizes run from 0 to one byte short of the whole.
TEST(BadFile, EveryTruncationIsRefused) {
    for (const Bytes& image : valid_images()) {
        const velkrc::LoadResult whole = velkrc::load_resource("t", image);
        ASSERT_TRUE(whole) << whole.error;
        for (size_t size = 0; size < image.size(); ++size) {
            const velkrc::LoadResult cut =
                velkrc::load_resource("t", std::span<const uint8_t>(image.data(), size));
            EXPECT_FALSE(cut.file)
                << "prefix of " << size << " bytes of a kind " << image[2] << " file";
            EXPECT_FALSE(cut.error.empty());
        }
    }
}

// Under the sanitizers this shows that no corruption of one byte reads out of
// bounds, whatever the loader then decides.
TEST(BadFile, AnyOneByteCorruptionLoadsSafely) {
    // The values cover zero, small counts and kinds, both sides of the sign bit, and the largest
    // byte. Where a value equals the byte already there, the image is simply loaded unchanged.
    for (const Bytes& image : valid_images()) {
        for (size_t at = 0; at < image.size(); ++at) {
            for (const uint8_t value : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
                const Bytes bytes = with(image, at, value);
                const velkrc::LoadResult loaded = velkrc::load_resource("t", bytes);
                // Refusal is as good an outcome as loading; only files that load go on to the
                // accessors.
                if (!loaded) continue;
                const velkrc::ResourceFile& file = *loaded.file;
                // The bound is inclusive on purpose, so the number just past the last slot is
                // asked for too. All three lookups run on every kind of file, including those they
                // do not fit.
                for (uint16_t n = 0; n <= velkrc::slot_count(file); ++n) {
                    (void)velkrc::message_text_by_slot(file, n);
                    (void)velkrc::main_menu_by_slot(file, n);
                    (void)velkrc::line_input_by_slot(file, n);
                }
                for (const velkrc::Entry& entry : velkrc::entries(file)) {
                    (void)velkrc::message_text(file, entry);
                    (void)velkrc::main_menu(file, entry);
                    (void)velkrc::line_input(file, entry);
                }
            }
        }
    }
}

} // namespace

#include <gtest/gtest.h>

#include <string>

#include "resource/resource.h"
#include "tests/resource/file_images.h"

namespace {

ResourceFile load_ok(const Bytes& bytes) {
    ResourceFile file;
    std::string error;
    EXPECT_TRUE(load_resource(file, "t.bin", bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(error, "");
    return file;
}

// Entry 2 "ab" first, then entry 0 "c": slots 5, 0, 0.
Bytes two_messages() {
    Bytes bytes = indexed_head(1, {5, 0, 0});
    put_message(bytes, "ab");
    put_message(bytes, "c");
    return bytes;
}

// Main menu 1 "F" with Open=1 and Quit=2 (18 bytes), then line input 2 (13 bytes).
Bytes two_menus() {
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

TEST(MessageFile, TextsByNumberAndRecordsInDataOrder) {
    const ResourceFile file = load_ok(two_messages());
    ASSERT_EQ(file.kind, ResourceKind::message);
    EXPECT_EQ(slot_count(file), 3);
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[1].offset, 5u);
    EXPECT_EQ(record_message_text(file, 0), "ab");
    EXPECT_EQ(record_message_text(file, 1), "c");
    std::string_view text;
    ASSERT_TRUE(message_text(file, 2, text));
    EXPECT_EQ(text, "ab");
    ASSERT_TRUE(message_text(file, 0, text));
    EXPECT_EQ(text, "c");
    EXPECT_FALSE(message_text(file, 3, text));
}

TEST(MessageFile, SlotHoldingZeroReadsAsFirstRecordAndSaysSo) {
    const ResourceFile file = load_ok(two_messages());
    // Number 1 is unused, but its 0 is the first record's offset too.
    EXPECT_TRUE(slot_holds_zero(file, 1));
    EXPECT_TRUE(slot_holds_zero(file, 2));
    EXPECT_FALSE(slot_holds_zero(file, 0));
    EXPECT_EQ(slot_record(file, 1), 0);
    EXPECT_EQ(slot_record(file, 0), 1);
    EXPECT_EQ(slot_record(file, 7), -1);
}

TEST(MessageFile, EmptyDataAreaHasNoTexts) {
    const ResourceFile file = load_ok(indexed_head(1, {0, 0}));
    std::string_view text;
    EXPECT_FALSE(message_text(file, 0, text));
    EXPECT_EQ(slot_record(file, 1), -1);
}

TEST(MessageFile, HighBytesAndControlBytesComeBackAsStored) {
    Bytes bytes = indexed_head(1, {0, 0});
    put_message(bytes, std::string("\x01\t\"\\\xff", 5));
    const ResourceFile file = load_ok(bytes);
    EXPECT_EQ(record_message_text(file, 0), std::string("\x01\t\"\\\xff", 5));
}

TEST(MenuFile, EachRecordTakesTheSortThatFillsItsExtent) {
    const ResourceFile file = load_ok(two_menus());
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[0].form, MenuForm::main_menu);
    EXPECT_EQ(file.records[0].size, 18u);
    EXPECT_EQ(file.records[1].form, MenuForm::line_input);
    EXPECT_EQ(file.records[1].size, 13u);

    MainMenuView menu;
    ASSERT_TRUE(menu_main_menu(file, 1, menu));
    EXPECT_EQ(menu.title, "F");
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].text, "Open");
    EXPECT_EQ(menu.items[0].value, 1);
    EXPECT_EQ(menu.items[1].text, "Quit");
    EXPECT_EQ(menu.items[1].value, 2);

    LineInputView input{};
    ASSERT_TRUE(menu_line_input(file, 2, input));
    EXPECT_EQ(input.prompt, "Name");
    EXPECT_EQ(input.first, 8);
    EXPECT_EQ(input.second, 20);
    EXPECT_EQ(input.default_text, "");
    EXPECT_EQ(input.format, "X");

    // Asking for the other sort is refused, not misread.
    EXPECT_FALSE(menu_line_input(file, 1, input));
    EXPECT_FALSE(menu_main_menu(file, 2, menu));
}

TEST(MenuFile, MainMenuWithoutItemsAndValuesAbove127) {
    Bytes bytes = indexed_head(2, {0, 4}); // 02 54 00, then the count 0
    put_counted(bytes, "T");
    bytes.push_back(0);
    put_counted(bytes, "P");
    bytes.push_back(255);
    bytes.push_back(128);
    put_counted(bytes, "d");
    put_counted(bytes, "f");
    const ResourceFile file = load_ok(bytes);
    MainMenuView menu;
    ASSERT_TRUE(record_main_menu(file, 0, menu));
    EXPECT_EQ(menu.title, "T");
    EXPECT_TRUE(menu.items.empty());
    LineInputView input{};
    ASSERT_TRUE(record_line_input(file, 1, input));
    EXPECT_EQ(input.first, 255);
    EXPECT_EQ(input.second, 128);
}

TEST(ColorFile, BothTablesInFileOrderWithSignedValues) {
    Bytes bytes = color_head(3, 1);
    put_color(bytes, 1, 2, 200, 100, 50);
    put_color(bytes, 2, 1, 0, 0, 42);
    put_color(bytes, 0xFFFF, 4, 300, 0, 0);
    put_u16(bytes, 7);
    put_u16(bytes, 0x8000);
    const ResourceFile file = load_ok(bytes);
    ASSERT_EQ(color_count(file), 3u);
    ASSERT_EQ(velkcol_count(file), 1u);
    ColorView color{};
    ASSERT_TRUE(color_record(file, 0, color));
    EXPECT_EQ(color.number, 1);
    EXPECT_EQ(color.type, RgbType::rgb);
    EXPECT_EQ(color.first, 200);
    EXPECT_EQ(color.third, 50);
    ASSERT_TRUE(color_record(file, 2, color));
    EXPECT_EQ(color.number, -1);
    EXPECT_EQ(color.type, RgbType::wincol);
    EXPECT_EQ(color.first, 300);
    EXPECT_FALSE(color_record(file, 3, color));
    VelkColorView velkcol{};
    ASSERT_TRUE(velkcol_record(file, 0, velkcol));
    EXPECT_EQ(velkcol.first, 7);
    EXPECT_EQ(velkcol.second, -32768);
    EXPECT_FALSE(velkcol_record(file, 1, velkcol));
}

TEST(ColorFile, EmptySectionIsEightBytes) {
    const ResourceFile file = load_ok(color_head(0, 0));
    EXPECT_EQ(color_count(file), 0u);
    EXPECT_EQ(velkcol_count(file), 0u);
}

TEST(Accessors, RefuseFilesOfAnotherKind) {
    const ResourceFile messages = load_ok(two_messages());
    const ResourceFile menus = load_ok(two_menus());
    MainMenuView menu;
    std::string_view text;
    ColorView color{};
    EXPECT_FALSE(menu_main_menu(messages, 2, menu));
    EXPECT_FALSE(message_text(menus, 1, text));
    EXPECT_FALSE(color_record(messages, 0, color));
    EXPECT_EQ(color_count(menus), 0u);
}

TEST(LoadFromPath, ReadsTheFileAndNamesItInErrors) {
    const std::string path = testing::TempDir() + "velk_load_test.msg";
    const Bytes bytes = two_messages();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    ResourceFile file;
    std::string error;
    ASSERT_TRUE(load_resource_file(file, path.c_str(), error)) << (error);
    EXPECT_EQ(file.records.size(), 2u);
    std::remove(path.c_str());
    EXPECT_FALSE(load_resource_file(file, path.c_str(), error));
    EXPECT_EQ(error, path + ": cannot open the file");
    EXPECT_TRUE(file.bytes.empty());
}

} // namespace

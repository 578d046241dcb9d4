/*
 * Loads small file images and checks what the lookups return for them. Most tests pass bytes from
 * the image builders through load_ok() and question the result; the last two go through a real
 * file and a stream. An index slot holds a byte offset into the data area, so 0 can mean the first
 * record or an unused number. Lookups by entry settle which number owns that record, while lookups
 * by slot follow the offset as it stands, and the tables set the two side by side.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "resource/resource.h"
#include "tests/resource/file_images.h"
#include "tests/resource/scratch_folder.h"

namespace velkrc {
// For GoogleTest's reports, found beside the type.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << "{" << entry.number << ", " << entry.record << (entry.ambiguous ? ", ambiguous}" : "}");
}
} // namespace velkrc

namespace {

using velkrc::Entry;
using velkrc::FileKind;
using velkrc::ResourceFile;

// The expectations do not stop the test: after a failed load the caller goes on with an empty
// ResourceFile, and its own checks fail as well. A successful load must also leave the error text
// empty.
ResourceFile load_ok(const Bytes& bytes) {
    velkrc::LoadResult loaded = velkrc::load_resource("t.bin", bytes);
    EXPECT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.error, "");
    return loaded ? std::move(*loaded.file) : ResourceFile{};
}

// Entry 2 "ab" first, then entry 0 "c": slots 5, 0, 0.
Bytes two_messages() {
    // The first record takes 5 bytes, two for the length, two for "ab" and one for the zero byte,
    // so "c" starts at offset 5.
    return messages({5, 0, 0}, {"ab", "c"});
}

// What find_entry and message_text_by_slot give for one number of one file.
struct NumberCase {
    const char* what;
    Bytes bytes;
    uint16_t number;
    std::optional<std::string> text; // find_entry, then message_text: nothing = unused
    // Compared only when an entry is found; in the rows of unused numbers it has no effect.
    bool ambiguous;
    std::optional<std::string> by_slot; // as the application reads the file
};

// One-letter records are 4 bytes each, at offsets 0, 4, 8.
const NumberCase kNumbers[] = {
    // The last slot holds 0: the highest number owns the first record.
    {"used, last slot 0", two_messages(), 2, "ab", false, "ab"},
    {"used, slot above 0", two_messages(), 0, "c", false, "c"},
    {"unused beside a last slot of 0", two_messages(), 1, std::nullopt, false, "ab"},
    {"no slot", two_messages(), 3, std::nullopt, false, std::nullopt},
    {"no slot, far past the index", two_messages(), 65535, std::nullopt, false, std::nullopt},
    // Slots 0 and 1 hold 0 and the last does not: either may own the first record.
    {"ambiguous first record", messages({0, 0, 4}, {"a", "b"}), 1, "a", true, "a"},
    {"zero slot left to the other number", messages({0, 0, 4}, {"a", "b"}), 0, std::nullopt, false,
     "a"},
    {"used beside an ambiguous first record", messages({0, 0, 4}, {"a", "b"}), 2, "b", false, "b"},
    {"three zero slots: 1 is chosen", messages({0, 0, 0, 4}, {"a", "b"}), 1, "a", true, "a"},
    {"three zero slots: 2 is unused", messages({0, 0, 0, 4}, {"a", "b"}), 2, std::nullopt, false,
     "a"},
    {"slot 0 the only zero", messages({0, 4}, {"a", "b"}), 0, "a", false, "a"},
    {"empty data area", messages({0, 0}, {}), 1, std::nullopt, false, std::nullopt},
    // The number just past the last slot, where the index ends and nothing follows.
    {"no slot, right behind the index", messages({0, 0}, {}), 2, std::nullopt, false,
     std::nullopt},
};

TEST(MessageLookups, UsedUnusedAndAmbiguousNumbers) {
    for (const NumberCase& c : kNumbers) {
        const ResourceFile file = load_ok(c.bytes);
        const std::optional<Entry> entry = velkrc::find_entry(file, c.number);
        // The presence of a text in the table stands for the presence of an entry. A mismatch ends
        // the whole test, so later rows are not run.
        ASSERT_EQ(entry.has_value(), c.text.has_value()) << c.what;
        if (entry) {
            EXPECT_EQ(entry->number, c.number) << c.what;
            EXPECT_EQ(entry->ambiguous, c.ambiguous) << c.what;
            EXPECT_EQ(velkrc::message_text(file, *entry), c.text) << c.what;
        }
        // Checked for unused numbers too, as the two lookups differ there: in two_messages()
        // number 1 has no entry, but its slot holds 0 and so leads to "ab".
        EXPECT_EQ(velkrc::message_text_by_slot(file, c.number), c.by_slot) << c.what;
    }
}

struct EntriesCase {
    const char* what;
    Bytes bytes;
    // The record is a position in file order, not a byte offset: in two_messages() number 0 has
    // offset 5, which is record 1.
    std::vector<Entry> entries; // number, record, ambiguous
};

// In the row with slots 4, 0, 0, 8, 0, 12 the records start at 0, 4, 8 and 12. Numbers 0, 3 and 5
// get records 1, 2 and 3 from their offsets; 1, 2 and 4 all hold 0, so 1 is given record 0 and
// marked ambiguous, and the two others are left out. With no zero slot, as in 4, 8, record 0
// appears in no entry.
const EntriesCase kEntries[] = {
    {"first record is the highest number", two_messages(), {{0, 1, false}, {2, 0, false}}},
    {"first record among two zero slots",
     messages({0, 0, 4}, {"a", "b"}),
     {{1, 0, true}, {2, 1, false}}},
    {"first record not numbered lowest",
     messages({4, 0, 0, 8, 0, 12}, {"a", "b", "c", "d"}),
     {{0, 1, false}, {1, 0, true}, {3, 2, false}, {5, 3, false}}},
    {"dense from 0",
     messages({0, 4, 8}, {"a", "b", "c"}),
     {{0, 0, false}, {1, 1, false}, {2, 2, false}}},
    {"two numbers share a record",
     messages({0, 4, 4}, {"a", "b"}),
     {{0, 0, false}, {1, 1, false}, {2, 1, false}}},
    {"no slot holds 0: the first record has no number",
     messages({4, 8}, {"a", "b", "c"}),
     {{0, 1, false}, {1, 2, false}}},
    {"empty data area", messages({0, 0}, {}), {}},
    {"color file", color_head(0, 0), {}},
};

TEST(Entries, InNumberOrderWithTheFirstRecordResolved) {
    for (const EntriesCase& c : kEntries) {
        const ResourceFile file = load_ok(c.bytes);
        EXPECT_EQ(velkrc::entries(file), c.entries) << c.what;
        // Each expected entry is also looked up by its number, so that the list and the single
        // lookup cannot settle the first record differently.
        for (const Entry& entry : c.entries) {
            EXPECT_EQ(velkrc::find_entry(file, entry.number), std::optional<Entry>(entry))
                << c.what;
        }
    }
}

TEST(MessageFile, RawIndexAndBytesComeBackAsStored) {
    const ResourceFile file = load_ok(two_messages());
    EXPECT_EQ(file.kind, FileKind::message);
    EXPECT_EQ(velkrc::slot_count(file), 3);
    // slot_value gives the stored offset without resolving it: the unused number 1 still shows its
    // 0, and only an index past the last slot gives nothing.
    EXPECT_EQ(velkrc::slot_value(file, 0), std::optional<uint16_t>(5));
    EXPECT_EQ(velkrc::slot_value(file, 1), std::optional<uint16_t>(0));
    EXPECT_EQ(velkrc::slot_value(file, 3), std::nullopt);

    Bytes bytes = indexed_head(1, {0, 0});
    // A control character, a tab, a quote, a backslash and a byte above 127: the text must come
    // back as these five bytes, with nothing escaped or converted.
    put_message(bytes, std::string("\x01\t\"\\\xff", 5));
    const ResourceFile raw = load_ok(bytes);
    EXPECT_EQ(velkrc::message_text_by_slot(raw, 1), std::string("\x01\t\"\\\xff", 5));
}

TEST(MenuFile, EachRecordTakesTheSortThatFillsItsExtent) {
    const ResourceFile file = load_ok(two_menus());
    // The image has no field that tells a main menu from a line input. The slots 0, 0, 18 bound
    // the first record at 18 bytes and leave 13 for the second, and the form expected for each is
    // the one whose fields use up exactly that many.
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[0].form, velkrc::MenuForm::main_menu);
    EXPECT_EQ(file.records[0].size, 18u);
    EXPECT_EQ(file.records[1].form, velkrc::MenuForm::line_input);
    EXPECT_EQ(file.records[1].size, 13u);

    const std::optional<Entry> one = velkrc::find_entry(file, 1);
    ASSERT_TRUE(one);
    EXPECT_TRUE(one->ambiguous); // slots 0 and 1 both hold 0
    const auto menu = velkrc::main_menu(file, *one);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title, "F");
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].text, "Open");
    EXPECT_EQ(menu->items[0].value, 1);
    EXPECT_EQ(menu->items[1].text, "Quit");
    EXPECT_EQ(menu->items[1].value, 2);

    const std::optional<Entry> two = velkrc::find_entry(file, 2);
    ASSERT_TRUE(two);
    const auto input = velkrc::line_input(file, *two);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->prompt, "Name");
    EXPECT_EQ(input->first, 8);
    EXPECT_EQ(input->second, 20);
    EXPECT_EQ(input->default_text, "");
    EXPECT_EQ(input->format, "X");

    // Asking for the other sort is refused, not misread.
    EXPECT_FALSE(velkrc::line_input(file, *one));
    EXPECT_FALSE(velkrc::main_menu(file, *two));
    // Number 0 is unused; as the application reads it, it is the first record.
    EXPECT_FALSE(velkrc::find_entry(file, 0));
    EXPECT_EQ(velkrc::main_menu_by_slot(file, 0)->title, "F");
    EXPECT_EQ(velkrc::line_input_by_slot(file, 2)->format, "X");
    // Slot 0 leads to the main menu, so the other form is refused here too; the check below asks
    // for a slot past the three that exist.
    EXPECT_FALSE(velkrc::line_input_by_slot(file, 0));
    EXPECT_FALSE(velkrc::main_menu_by_slot(file, 3));
}

TEST(MenuFile, MainMenuWithoutItemsAndValuesAbove127) {
    Bytes bytes = indexed_head(2, {0, 4}); // 02 54 00, then the count 0
    put_counted(bytes, "T");
    bytes.push_back(0);
    put_counted(bytes, "P");
    // Both values have the top bit set. Read as signed bytes they would come back as -1 and -128
    // instead of 255 and 128.
    bytes.push_back(255);
    bytes.push_back(128);
    put_counted(bytes, "d");
    put_counted(bytes, "f");
    const ResourceFile file = load_ok(bytes);
    const auto menu = velkrc::main_menu_by_slot(file, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title, "T");
    EXPECT_TRUE(menu->items.empty());
    const auto input = velkrc::line_input_by_slot(file, 1);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->first, 255);
    EXPECT_EQ(input->second, 128);
}

TEST(ColorFile, BothTablesInFileOrderWithSignedValues) {
    Bytes bytes = color_head(3, 1);
    put_color(bytes, 1, 2, 200, 100, 50);
    put_color(bytes, 2, 1, 0, 0, 42);
    // Numbers are stored as unsigned 16-bit words but read as signed: 0xFFFF comes back as -1, and
    // 0x8000 in the velkcol record below as -32768.
    put_color(bytes, 0xFFFF, 4, 300, 0, 0);
    put_u16(bytes, 7);
    put_u16(bytes, 0x8000);
    const ResourceFile file = load_ok(bytes);
    ASSERT_EQ(velkrc::color_count(file), 3u);
    ASSERT_EQ(velkrc::velkcol_count(file), 1u);
    const auto first = velkrc::color_record(file, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(first->type, velkrc::RgbType::rgb);
    EXPECT_EQ(first->first, 200);
    EXPECT_EQ(first->third, 50);
    const auto last = velkrc::color_record(file, 2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number, -1);
    EXPECT_EQ(last->type, velkrc::RgbType::wincol);
    EXPECT_EQ(last->first, 300);
    // Records are counted from 0, so 3 is the first position past a table of three.
    EXPECT_FALSE(velkrc::color_record(file, 3));
    const auto velkcol = velkrc::velkcol_record(file, 0);
    ASSERT_TRUE(velkcol);
    EXPECT_EQ(velkcol->first, 7);
    EXPECT_EQ(velkcol->second, -32768);
    EXPECT_FALSE(velkrc::velkcol_record(file, 1));
}

TEST(ColorFile, EmptySectionIsEightBytes) {
    // The head is four 16-bit words, the last two being the counts. With both 0 the file ends
    // there and must still load.
    const ResourceFile file = load_ok(color_head(0, 0));
    EXPECT_EQ(velkrc::color_count(file), 0u);
    EXPECT_EQ(velkrc::velkcol_count(file), 0u);
    EXPECT_FALSE(velkrc::color_record(file, 0));
}

TEST(Accessors, RefuseFilesOfAnotherKind) {
    const ResourceFile messages = load_ok(two_messages());
    const ResourceFile menus = load_ok(two_menus());
    const ResourceFile colors = load_ok(color_head(0, 0));
    // Record 0 exists in the message file and in the menu file, so a refusal below can only come
    // from the kind of the file.
    const Entry first{1, 0, false};
    EXPECT_FALSE(velkrc::main_menu(messages, first));
    EXPECT_FALSE(velkrc::main_menu_by_slot(messages, 1));
    EXPECT_FALSE(velkrc::message_text(menus, first));
    EXPECT_FALSE(velkrc::message_text_by_slot(menus, 1));
    EXPECT_FALSE(velkrc::color_record(messages, 0));
    // The counting functions have no empty result to give, so a file of another kind counts as 0.
    EXPECT_EQ(velkrc::color_count(menus), 0u);
    EXPECT_EQ(velkrc::slot_count(colors), 0u);
    EXPECT_FALSE(velkrc::find_entry(colors, 0));
    // An entry naming a record the file does not have.
    EXPECT_FALSE(velkrc::message_text(messages, Entry{0, 2, false}));
    EXPECT_FALSE(velkrc::main_menu(menus, Entry{0, 2, false}));
}

std::string write_temp(const ScratchFolder& folder, const std::string& name, const Bytes& bytes) {
    // The name is joined on without a separator, so the folder's path must end in one. An empty
    // path would put the file in the working directory, which is why the tests check the path
    // first.
    const std::string path = folder.path() + name;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return path;
}

TEST(LoadFromPath, ReadsTheFileAndNamesItWithTheReasonInErrors) {
    const ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = write_temp(scratch, "velk_load_test.msg", two_messages());
    const velkrc::LoadResult loaded = velkrc::load_resource_file(path);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.file->name, path);
    EXPECT_EQ(loaded.file->records.size(), 2u);
    // Removing the file makes the second load of the same path fail at opening; the system's
    // reason must follow the path in the message.
    std::remove(path.c_str());
    const velkrc::LoadResult gone = velkrc::load_resource_file(path);
    EXPECT_FALSE(gone.file);
    EXPECT_EQ(gone.error, path + ": cannot open the file: No such file or directory");
    // On Linux a folder can be opened for reading and fails only at the first read, so this
    // reaches the read error and not the open error above.
    const velkrc::LoadResult folder = velkrc::load_resource_file(scratch.path());
    EXPECT_FALSE(folder.file);
    EXPECT_EQ(folder.error, scratch.path() + ": cannot read the file: Is a directory");
}

TEST(LoadFromStream, ReadsToTheEndUnderTheGivenName) {
    const ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = write_temp(scratch, "velk_stream_test.col", color_head(0, 0));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // The stream stays the caller's: the load reads it to the end but leaves it open, so it can be
    // passed in again and is closed here. The name is used only as a label and need not be a path.
    const velkrc::LoadResult loaded = velkrc::load_resource_stream(in, "(pipe)");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.file->name, "(pipe)");
    EXPECT_EQ(loaded.file->kind, FileKind::color);
    // The stream is at its end now: a second load finds no header.
    EXPECT_EQ(velkrc::load_resource_stream(in, "(pipe)").error,
              "(pipe): 0 bytes, too short for a header of 6 bytes");
    std::fclose(in);
    std::remove(path.c_str());
}

} // namespace

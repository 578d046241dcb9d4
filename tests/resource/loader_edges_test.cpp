// The loader at the edges of its layouts: the largest index, numbers past it,
// the size limit and one byte over it, menu files with no slot, views asked
// for what a file does not hold, and counted texts not closed by a zero byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "resource/resource.h"
#include "tests/resource/file_images.h"
#include "tests/resource/scratch_folder.h"

namespace {

using velkrc::Entry;
using velkrc::ResourceFile;

// Runs `body` in a child process: true when it finished within `seconds` and
// returned true. A loop that never ends fails the test instead of hanging it.
template <typename Body>
bool finishes_within(int seconds, Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) _exit(body() ? 0 : 1);
    for (int tick = 0; tick < seconds * 100; ++tick) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
}

// Header and 65,535 slots, all 0 but the last, which holds `last`.
Bytes widest_index(uint16_t kind, uint16_t last) {
    Bytes bytes;
    put_u16(bytes, 100);
    put_u16(bytes, kind);
    put_u16(bytes, 65535);
    for (uint32_t number = 0; number < 65534; ++number)
        put_u16(bytes, 0);
    put_u16(bytes, last);
    return bytes;
}

// Records "a" at 0 and "b" at 4; the last number, 65534, points at "b". Of the
// 65,534 numbers whose slot holds 0 the first record goes to 1, ambiguously.
TEST(LoaderEdges, MessageFileWith65535Slots) {
    Bytes bytes = widest_index(1, 4);
    put_message(bytes, "a");
    put_message(bytes, "b");
    ASSERT_EQ(bytes.size(), 6u + 131070u + 8u);
    EXPECT_TRUE(finishes_within(30, [&bytes] {
        const velkrc::LoadResult loaded = velkrc::load_resource("w.msg", bytes);
        if (!loaded) return false;
        const ResourceFile& file = *loaded.file;
        const std::vector<Entry> want = {{1, 0, true}, {65534, 1, false}};
        return velkrc::slot_count(file) == 65535 && velkrc::entries(file) == want &&
               velkrc::slot_value(file, 65534) == 4 && !velkrc::slot_value(file, 65535) &&
               velkrc::find_entry(file, 65534) == Entry{65534, 1, false} &&
               !velkrc::find_entry(file, 65535) && !velkrc::find_entry(file, 2) &&
               velkrc::message_text_by_slot(file, 65534) == "b" &&
               velkrc::message_text_by_slot(file, 2) == "a" &&
               !velkrc::message_text_by_slot(file, 65535);
    }));
}

// One line input at 0, under the last number, whose slot holds 0.
TEST(LoaderEdges, MenuFileWith65535Slots) {
    Bytes bytes = widest_index(2, 0);
    put_counted(bytes, "P");
    bytes.push_back(1);
    bytes.push_back(2);
    put_counted(bytes, "");
    put_counted(bytes, "");
    EXPECT_TRUE(finishes_within(30, [&bytes] {
        const velkrc::LoadResult loaded = velkrc::load_resource("w.mnu", bytes);
        if (!loaded) return false;
        const ResourceFile& file = *loaded.file;
        const std::vector<Entry> want = {{65534, 0, false}};
        const auto input = velkrc::line_input_by_slot(file, 65534);
        return velkrc::entries(file) == want && input && input->prompt == "P" &&
               input->second == 2 && !velkrc::line_input_by_slot(file, 65535) &&
               !velkrc::main_menu_by_slot(file, 65534) && !velkrc::slot_value(file, 65535);
    }));
}

// Every lookup by number stops at the slot count, the last slot included.
TEST(LoaderEdges, NumbersPastTheSlotCount) {
    Bytes bytes = indexed_head(1, {0, 0, 4});
    put_message(bytes, "a");
    put_message(bytes, "b");
    const velkrc::LoadResult loaded = velkrc::load_resource("t.msg", bytes);
    ASSERT_TRUE(loaded) << loaded.error;
    const ResourceFile& file = *loaded.file;
    EXPECT_EQ(velkrc::slot_value(file, 2), 4);
    EXPECT_EQ(velkrc::slot_value(file, 0), 0);
    for (const uint16_t number : {3, 4, 65535}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(velkrc::slot_value(file, number));
        EXPECT_FALSE(velkrc::find_entry(file, number));
        EXPECT_FALSE(velkrc::message_text_by_slot(file, number));
    }
    EXPECT_EQ(velkrc::message_text_by_slot(file, 2), "b");
}

// The limit itself is no reason to refuse: a file of exactly 1 MiB is read
// and checked (and refused for its layout); one byte more is refused unread.
TEST(LoaderEdges, LargestAcceptedSizeAndOneByteMore) {
    Bytes at_limit = color_head(0, 0);
    at_limit.resize(1048576, 0);
    Bytes over = at_limit;
    over.push_back(0);
    const char* const layout = "big: 1048576 bytes, but 0 colors and 0 velkcols need exactly 8";
    const char* const too_large = "big: larger than any resource file can be (over 1048576 bytes)";
    EXPECT_EQ(velkrc::load_resource("big", at_limit).error, layout);
    EXPECT_EQ(velkrc::load_resource("big", over).error, too_large);
    // Through a stream, which reads at most one byte past the limit.
    const ScratchFolder scratch;
    ASSERT_FALSE(scratch.path().empty());
    const std::string path = scratch.path() + "velk_loader_edges.col";
    for (const Bytes* image : {&at_limit, &over}) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(image->data(), 1, image->size(), out);
        std::fclose(out);
        std::FILE* in = std::fopen(path.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(velkrc::load_resource_stream(in, "big").error,
                  image == &at_limit ? layout : too_large);
        std::fclose(in);
    }
    std::remove(path.c_str());
}

// No slot and no data is an empty menu file; a data byte no slot can reach
// is a record of one byte, which is no menu record of either sort.
TEST(LoaderEdges, MenuFileWithNoSlots) {
    const Bytes empty = {0x64, 0x00, 0x02, 0x00, 0x00, 0x00};
    const velkrc::LoadResult loaded = velkrc::load_resource("t.mnu", empty);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(velkrc::slot_count(*loaded.file), 0);
    EXPECT_TRUE(loaded.file->records.empty());
    EXPECT_TRUE(velkrc::entries(*loaded.file).empty());
    EXPECT_FALSE(velkrc::main_menu_by_slot(*loaded.file, 0));
    EXPECT_FALSE(velkrc::line_input_by_slot(*loaded.file, 0));
    for (const uint8_t byte : {0x00, 0x01, 0x02, 0xff}) {
        SCOPED_TRACE(int{byte});
        Bytes one = empty;
        one.push_back(byte);
        EXPECT_EQ(velkrc::load_resource("t.mnu", one).error,
                  "t.mnu: menu record at data offset 0 (1 bytes) is neither a main menu nor a "
                  "line input that fills it");
    }
}

// Main menu 1 "F" with the item "a"=1 at 0, line input 2 "P" at 8.
const Bytes kTwoMenus = {
    0x64, 0x00, 0x02, 0x00, 0x03, 0x00,                   // menu file, 3 slots
    0x00, 0x00, 0x00, 0x00, 0x08, 0x00,                   // 1 at 0, 2 at 8
    0x02, 0x46, 0x00, 0x01, 0x02, 0x61, 0x00, 0x01,       // "F", 1 item: "a" 1
    0x02, 0x50, 0x00, 0x01, 0x02, 0x01, 0x00, 0x01, 0x00, // "P" 1 2 "" ""
};

TEST(LoaderEdges, MenuViewsOnlyForTheirOwnRecords) {
    const velkrc::LoadResult menus = velkrc::load_resource("t.mnu", kTwoMenus);
    ASSERT_TRUE(menus) << menus.error;
    const ResourceFile& file = *menus.file;
    EXPECT_TRUE(velkrc::main_menu(file, Entry{1, 0, false}));
    EXPECT_TRUE(velkrc::line_input(file, Entry{2, 1, false}));
    // The other sort's record, and records the file does not have.
    EXPECT_FALSE(velkrc::line_input(file, Entry{1, 0, false}));
    EXPECT_FALSE(velkrc::main_menu(file, Entry{2, 1, false}));
    for (const uint32_t record : {2u, 3u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(record);
        EXPECT_FALSE(velkrc::main_menu(file, Entry{1, record, false}));
        EXPECT_FALSE(velkrc::line_input(file, Entry{2, record, false}));
    }
    EXPECT_FALSE(velkrc::line_input_by_slot(file, 1));
    EXPECT_FALSE(velkrc::main_menu_by_slot(file, 2));
    EXPECT_FALSE(velkrc::line_input_by_slot(file, 3));
    // Files of the other kinds have no menu records at all.
    const Bytes message = {0x64, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00,
                           0x00, 0x00, 0x00, 0x02, 0x00, 0x61, 0x00};
    const velkrc::LoadResult messages = velkrc::load_resource("t.msg", message);
    const velkrc::LoadResult colors = velkrc::load_resource("t.col", color_head(0, 0));
    ASSERT_TRUE(messages) << messages.error;
    ASSERT_TRUE(colors) << colors.error;
    for (const ResourceFile* other : {&*messages.file, &*colors.file}) {
        EXPECT_FALSE(velkrc::line_input(*other, Entry{1, 0, false}));
        EXPECT_FALSE(velkrc::main_menu(*other, Entry{1, 0, false}));
        EXPECT_FALSE(velkrc::line_input_by_slot(*other, 1));
        EXPECT_FALSE(velkrc::main_menu_by_slot(*other, 1));
    }
}

// Each counted text of the two records in turn closed by 'x' in place of its
// zero byte: the record fills its extent as neither sort, so the file is refused.
TEST(LoaderEdges, CountedTextNotClosedByZero) {
    const struct {
        const char* what;
        size_t at; // file offset of the closing byte
        size_t record;
        size_t size;
    } cases[] = {
        {"main menu title", 14, 0, 8}, {"item text", 18, 0, 8},   {"line input prompt", 22, 8, 9},
        {"default text", 26, 8, 9},    {"format text", 28, 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = kTwoMenus;
        ASSERT_EQ(bytes[c.at], 0);
        bytes[c.at] = 'x';
        EXPECT_EQ(velkrc::load_resource("t.mnu", bytes).error,
                  "t.mnu: menu record at data offset " + std::to_string(c.record) + " (" +
                      std::to_string(c.size) +
                      " bytes) is neither a main menu nor a line input that fills it");
    }
}

} // namespace

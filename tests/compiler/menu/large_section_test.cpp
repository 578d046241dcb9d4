// A menu file whose data area reaches the end of 16-bit offsets, run through
// the built program. The scripts are generated: they run to 70 kilobytes.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

void append_counted_text(std::string& bytes, const std::string& text) {
    bytes.push_back(static_cast<char>(text.size() + 1));
    bytes += text;
    bytes.push_back('\0');
}

struct Generated {
    std::string script;
    std::string first_record; // the bytes the first main menu must yield
};

// Main menu 1 with an empty title and 255 items whose record is exactly
// `size` bytes, then `tail`: by default main menu 2 starting right behind it.
Generated section_with_first_record(int size, const std::string& tail = "mainmenu \"B\" 2 begin "
                                                                        "end\nend menu\nend\n") {
    Generated g;
    g.script = "begin\nbegin menu\noutput big.mnu\nmainmenu \"\" 1 begin\n";
    append_counted_text(g.first_record, "");
    g.first_record.push_back(static_cast<char>(255));
    // Title and item count take 3 bytes, each item its text + 3; the first
    // few items are one character short of 254 to make the size exact.
    const int text_bytes = size - 3 - 255 * 3;
    const int shorter = 254 * 255 - text_bytes;
    for (int item = 0; item < 255; ++item) {
        const int length = item < shorter ? 253 : 254;
        const std::string text(static_cast<size_t>(length), static_cast<char>('a' + item % 26));
        g.script += "menuitem \"" + text + "\" " + std::to_string(item) + "\n";
        append_counted_text(g.first_record, text);
        g.first_record.push_back(static_cast<char>(item));
    }
    g.script += "end\n" + tail;
    return g;
}

e2e::Outcome compile(const std::string& script) {
    return e2e::compile_in_fresh_folder("big.rc", script);
}

std::string output_file(const e2e::Outcome& outcome) {
    const e2e::Entry* file = e2e::find_entry(outcome, "big.mnu");
    return file != nullptr ? file->content : "<missing>";
}

// Header 100, kind 2, 3 slots; slot 1 at 0 and slot 2 as given.
std::string header_and_index(unsigned slot2) {
    std::string bytes = {100, 0, 2, 0, 3, 0, 0, 0, 0, 0};
    bytes.push_back(static_cast<char>(slot2 & 0xFFu));
    bytes.push_back(static_cast<char>(slot2 >> 8));
    return bytes;
}

TEST(LargeMenuSection, RecordBeginsAtTheLastOffset) {
    const Generated g = section_with_first_record(65535);
    ASSERT_EQ(g.first_record.size(), 65535u);
    const e2e::Outcome outcome = compile(g.script);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out, "");
    const std::string second = {2, 'B', 0, 0}; // "B", 0 items, at offset 65535
    const std::string file = output_file(outcome);
    EXPECT_EQ(file.size(), 12u + 65535u + 4u);
    EXPECT_TRUE(file == header_and_index(65535) + g.first_record + second) << "menu file differs";
}

// A record at offset 65536 has no 16-bit offset: it is reported once, and the
// file keeps its header and the index with the slots claimed so far. The
// section is read on to its `end menu` without writing more, and the next
// section is compiled.
TEST(LargeMenuSection, RecordAt65536IsRefusedAndTheSectionReadOn) {
    // Lines 5 to 259 hold the items, 260 the menu's `end`, 261 the second menu.
    const Generated g =
        section_with_first_record(65536, "mainmenu \"B\" 2 begin menuitem \"b\" 1 end\n"
                                         "linein 3 prompt \"P\" 1 2 default \"\" format \"\"\n"
                                         "end menu\n"
                                         "begin menu\noutput next.mnu\n"
                                         "mainmenu \"N\" 1 begin end\nend menu\nend\n");
    ASSERT_EQ(g.first_record.size(), 65536u);
    const e2e::Outcome outcome = compile(g.script);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "Data area of big.mnu full on line 261\n");
    EXPECT_EQ(outcome.out, "");
    // Four slots; only slot 1 was claimed, and its record comes first.
    const std::string refused = {100, 0, 2, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(output_file(outcome) == refused) << "menu file differs";
    const e2e::Entry* next = e2e::find_entry(outcome, "next.mnu");
    ASSERT_NE(next, nullptr);
    const std::string next_file = {100, 0, 2, 0, 2, 0, 0, 0, 0, 0, 2, 'N', 0, 0};
    EXPECT_TRUE(next->content == next_file) << "next menu file differs";
}

// 256 items: the 256th is reported with the line of its `menuitem` (items
// stand on lines 5 to 260) and counted, but it stops nothing: the menu keeps
// its first 255 items, and the main menu behind it is written as well.
TEST(LargeMenuSection, ItemsPastThe255thThenAnotherMainMenu) {
    std::string script = "begin\nbegin menu\noutput big.mnu\nmainmenu \"M\" 1 begin\n";
    std::string first_record;
    append_counted_text(first_record, "M");
    first_record.push_back(static_cast<char>(255));
    for (int item = 1; item <= 256; ++item) {
        script += "menuitem \"i\" " + std::to_string(item) + "\n";
        if (item > 255) continue;
        append_counted_text(first_record, "i");
        first_record.push_back(static_cast<char>(item));
    }
    script += "end\nmainmenu \"B\" 2 begin menuitem \"b\" 7 end\nend menu\nend\n";
    ASSERT_EQ(first_record.size(), 4u + 255u * 4u);
    const e2e::Outcome outcome = compile(script);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "menu 1 has too many items on line 260\n");
    EXPECT_EQ(outcome.out, "");
    const std::string second = {2, 'B', 0, 1, 2, 'b', 0, 7}; // at offset 1,024
    EXPECT_TRUE(output_file(outcome) == header_and_index(1024) + first_record + second)
        << "menu file differs";
}

} // namespace

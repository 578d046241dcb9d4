// Message sections too large to write out by hand, generated here and run
// through the built program.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

struct Entry {
    int number;
    std::string text;
};

std::string word_le(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// A text of `length` letters that differ from entry to entry.
std::string letters(size_t length, int seed) {
    std::string text(length, 'a');
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (static_cast<size_t>(seed) + i) % 26);
    return text;
}

// The script: outer begin, one message section with one entry a line, the
// end pair, the outer end. The first entry stands on line 4.
std::string message_script(const std::string& name, const std::vector<Entry>& entries,
                           const std::string& tail = "") {
    std::string script = "begin\nbegin message\noutput " + name + "\n";
    for (const Entry& e : entries)
        script += std::to_string(e.number) + " \"" + e.text + "\"\n";
    return script + "end message\n" + tail + "end\n";
}

// Header, index and data area of a message file holding `entries` in order.
std::string message_file(int highest, const std::vector<Entry>& entries) {
    std::vector<unsigned> slots(static_cast<size_t>(highest) + 1, 0);
    std::string data;
    for (const Entry& e : entries) {
        slots[static_cast<size_t>(e.number)] = static_cast<unsigned>(data.size());
        data += word_le(static_cast<unsigned>(e.text.size() + 1)) + e.text + '\0';
    }
    std::string bytes = word_le(100) + word_le(1) + word_le(static_cast<unsigned>(highest + 1));
    for (unsigned slot : slots)
        bytes += word_le(slot);
    return bytes + data;
}

e2e::Outcome compile(const std::string& script) {
    e2e::Outcome outcome = e2e::compile_in_fresh_folder("s.rc", script);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    return outcome;
}

void expect_file(const e2e::Outcome& outcome, const std::string& path,
                 const std::string& expected) {
    const e2e::Entry* e = e2e::find_entry(outcome, path);
    ASSERT_NE(e, nullptr) << path << " was not written";
    EXPECT_EQ(e->content.size(), expected.size());
    EXPECT_TRUE(e->content == expected) << e2e::describe_difference(path, expected, e->content);
}

// The builder against a file written out by hand: entry 2 "ab", then entry 0
// "c", whose slot lies behind the 5-byte first record.
TEST(MessageSizes, FileBuilderMatchesAHandWrittenFile) {
    const std::string expected("\x64\x00\x01\x00\x03\x00"
                               "\x05\x00\x00\x00\x00\x00"
                               "\x03\x00"
                               "ab\x00"
                               "\x02\x00"
                               "c\x00",
                               21);
    EXPECT_EQ(message_file(2, {{2, "ab"}, {0, "c"}}), expected);
}

// Texts of 509 letters make records of 512 bytes: data areas of exactly one
// and two append blocks.
TEST(MessageSizes, DataAreasOfWholeAppendBlocks) {
    const std::vector<std::vector<Entry>> sections = {
        {{1, letters(509, 0)}},
        {{3, letters(509, 1)}, {1, letters(509, 2)}},
    };
    for (const auto& entries : sections) {
        SCOPED_TRACE(entries.size());
        const int highest = entries[0].number;
        const e2e::Outcome outcome = compile(message_script("m.msg", entries));
        EXPECT_EQ(outcome.err, "");
        expect_file(outcome, "m.msg", message_file(highest, entries));
    }
}

std::vector<Entry> longest_texts(int count) {
    std::vector<Entry> entries;
    for (int n = 1; n <= count; ++n)
        entries.push_back({n, letters(511, n)});
    return entries;
}

// Records of 514 bytes: the 128th begins at 65,278, below the 16-bit limit,
// and the data area of 65,792 bytes is appended whole.
TEST(MessageSizes, LastRecordBeginsBelowTheLimit) {
    const std::vector<Entry> entries = longest_texts(128);
    const e2e::Outcome outcome = compile(message_script("m.msg", entries));
    EXPECT_EQ(outcome.err, "");
    expect_file(outcome, "m.msg", message_file(128, entries));
}

// The 129th record would begin at 65,792: reported once, with the line of its
// text (line 4 + 128), and the file keeps header and index. The section is
// read on to its `end message` without writing more (entry 130 is neither
// stored nor checked), and the next section is compiled.
TEST(MessageSizes, RecordBeyondTheLimitIsRefusedAndTheSectionReadOn) {
    std::vector<Entry> entries = longest_texts(129);
    entries.push_back({130, "after"});
    const std::string next = "begin message\noutput next.msg\n1 \"n\"\nend message\n";
    const e2e::Outcome outcome = compile(message_script("m.msg", entries, next));
    EXPECT_EQ(outcome.err, "Data area of m.msg full on line 132\n");
    const std::vector<Entry> kept(entries.begin(), entries.begin() + 128);
    std::string expected = message_file(130, kept);
    expected.resize(6 + 2 * 131);
    expect_file(outcome, "m.msg", expected);
    expect_file(outcome, "next.msg", message_file(1, {{1, "n"}}));
}

TEST(MessageSizes, HighestNumberFillsTheIndex) {
    const std::vector<Entry> entries = {{32766, "top"}, {0, "bottom"}};
    const e2e::Outcome outcome = compile(message_script("m.msg", entries));
    EXPECT_EQ(outcome.err, "");
    expect_file(outcome, "m.msg", message_file(32766, entries));
}

// 32,769 numbers without a slot: the count stops at the largest value instead
// of wrapping negative, so the frame still aborts before the next section.
TEST(MessageSizes, ErrorCountDoesNotWrap) {
    std::vector<Entry> entries = {{1, "a"}, {-1, "x"}};
    std::string expected_err = "Index number -1 out of range on line 5\n";
    for (int i = 0; i < 32768; ++i) {
        entries.push_back({2, "b"});
        expected_err += "Index number 2 out of range on line " + std::to_string(6 + i) + "\n";
    }
    const std::string next = "begin message\noutput next.msg\n1 \"n\"\nend message\n";
    const e2e::Outcome outcome = compile(message_script("m.msg", entries, next));
    expected_err += "Too many errors, aborting\n";
    EXPECT_TRUE(outcome.err == expected_err)
        << e2e::describe_difference("stderr", expected_err, outcome.err);
    expect_file(outcome, "m.msg", message_file(1, {{1, "a"}}));
    EXPECT_EQ(e2e::find_entry(outcome, "next.msg"), nullptr);
}

} // namespace

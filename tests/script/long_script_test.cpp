// A script of 70,008 lines run through the built program: the diagnostics
// near its end name their lines past 32,767 and past 65,535, not wrapped.
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/harness.h"

namespace {

std::string blank_lines(int count) {
    return std::string(static_cast<size_t>(count), '\n');
}

TEST(LongScript, DiagnosticsNameLinesPast16Bits) {
    // Line 4: entry 1; line 40,004: a stray ';' before entry 2; line 70,005:
    // entry 0 with a word for its text; line 70,007: an unknown section
    // keyword ending its line.
    const std::string script = "begin\nbegin message\noutput long.msg\n1 \"a\"\n" +
                               blank_lines(39999) + "; 2 \"b\"\n" + blank_lines(30000) +
                               "0 word x\nend message\nbegin colour\nend\n";
    const e2e::Outcome outcome = e2e::compile_in_fresh_folder("long.rc", script);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    // Each pass reads the ';' and then the word; the counting pass stops at the word.
    EXPECT_EQ(outcome.err, "Do not know what to do with ; on line 40004\n"
                           "Expected symbol is STRING on line 70005\n"
                           "Do not know what to do with ; on line 40004\n"
                           "Expected symbol is STRING on line 70005\n"
                           "Unknown string on line 70008\n");
    EXPECT_EQ(outcome.out, "Symbol is UKSTRING colour\n");
    // Three slots: 0 at 8 ("word"), 1 first ("a"), 2 at 4 ("b").
    const std::string expected("\x64\0\x01\0\x03\0"
                               "\x08\0\0\0\x04\0"
                               "\x02\0a\0"
                               "\x02\0b\0"
                               "\x05\0word\0",
                               27);
    const e2e::Entry* file = nullptr;
    for (const e2e::Entry& e : outcome.entries)
        if (e.path == "long.msg") file = &e;
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->content == expected)
        << e2e::describe_difference("long.msg", expected, file->content);
}

} // namespace

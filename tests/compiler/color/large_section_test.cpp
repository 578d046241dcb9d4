// Sections too large for 16-bit offsets or for the header's counts, run
// through the built program. The scripts are generated: they run to megabytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/e2e/harness.h"

namespace {

void append_u16le(std::string& bytes, int value) {
    // The file holds the low 16 bits, two's complement for negative values.
    const auto bits = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<char>(bits & 0xFFu));
    bytes.push_back(static_cast<char>(bits >> 8));
}

struct Generated {
    std::string script;
    std::string colors;   // the color area the script must yield
    std::string velkcols; // the velkcol area
};

// `colors` color and `velkcols` velkcol statements with distinct values,
// interleaved in blocks so that both areas are written turn by turn.
Generated interleaved_section(int colors, int velkcols) {
    Generated g;
    g.script = "begin\nbegin color\noutput big.col\n";
    int i = 0;
    int j = 0;
    while (i < colors || j < velkcols) {
        for (int k = 0; k < 50 && i < colors; ++k, ++i) {
            g.script += "color " + std::to_string(i) + " rgb " + std::to_string(i % 256) + " " +
                        std::to_string(-i) + " 7\n";
            append_u16le(g.colors, i);
            append_u16le(g.colors, 2);
            append_u16le(g.colors, i % 256);
            append_u16le(g.colors, -i);
            append_u16le(g.colors, 7);
        }
        for (int k = 0; k < 125 && j < velkcols; ++k, ++j) {
            g.script += "velkcol " + std::to_string(j) + " " + std::to_string(j + 40000) + "\n";
            append_u16le(g.velkcols, j);
            append_u16le(g.velkcols, j + 40000);
        }
    }
    g.script += "end color\nend\n";
    return g;
}

e2e::Outcome compile(const std::string& script) {
    return e2e::compile_in_fresh_folder("big.rc", script);
}

// Beyond 6,553 color records the velkcol area starts above 65535; at 32,767 of
// each the header is full and every record still stands at its own offset.
TEST(LargeColorSection, EveryRecordAtItsExactOffset) {
    const int sizes[][2] = {{6554, 16385}, {32767, 32767}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " colors, " + std::to_string(size[1]) + " velkcols");
        const Generated g = interleaved_section(size[0], size[1]);
        const e2e::Outcome outcome = compile(g.script);
        ASSERT_EQ(outcome.problem, "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
        std::string expected;
        append_u16le(expected, 100);
        append_u16le(expected, 3);
        append_u16le(expected, size[0]);
        append_u16le(expected, size[1]);
        expected += g.colors + g.velkcols;
        ASSERT_EQ(expected.size(), 8u + 10u * size[0] + 4u * size[1]);
        const e2e::Entry* file = e2e::find_entry(outcome, "big.col");
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->content == expected)
            << e2e::describe_difference("big.col", expected, file->content);
    }
}

struct TooMany {
    const char* what;
    std::string statements; // between the output statement and `end color`
    const char* err;
};

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int k = 0; k < count; ++k)
        text += line;
    return text;
}

// One statement too many for the header's count: the section is rejected
// once, naming the line of the first statement that does not fit, its file is
// left empty, and the script goes on behind it with the next section.
TEST(LargeColorSection, OneKindPastTheCountLimitIsRejected) {
    const TooMany cases[] = {
        // Line 4 holds the first statement, so statement n stands on line 3 + n.
        {"velkcol", repeated("velkcol 1 2\n", 32768),
         "Too many velkcol statements on line 32771\n"},
        {"color after five velkcols, three too many",
         repeated("velkcol 1 2\n", 5) + repeated("color 1 wincol 2\n", 32770),
         "Too many color statements on line 32776\n"},
    };
    for (const TooMany& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = "begin\nbegin color\noutput big.col\n" + c.statements +
                                   "end color\nbegin color\noutput after.col\nend color\nend\n";
        const e2e::Outcome outcome = compile(script);
        ASSERT_EQ(outcome.problem, "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
        const e2e::Entry* rejected = e2e::find_entry(outcome, "big.col");
        ASSERT_NE(rejected, nullptr);
        EXPECT_EQ(rejected->content, "");
        const e2e::Entry* after = e2e::find_entry(outcome, "after.col");
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->content, std::string("\x64\0\x03\0\0\0\0\0", 8));
    }
}

} // namespace

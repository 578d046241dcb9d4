/*
 * Checks report texts and places from three sides: the table behind the reports, the place the
 * scanner records for each symbol, and what arrives at a sink. The tests for places and sinks
 * write a short script through the fixture, read it with scan_symbol or expect_symbol, and compare
 * against tables worked out by hand. Every case shares the fixture's one SourceFile record, so
 * opening the next script closes the one before. Tests that collect reports install their
 * collector before opening the script and reset the sink before the collector goes out of scope.
 */
#include <set>
#include <string>

#include "script/report.h"
#include "script/symbol.h"
#include "tests/script/report_collector.h"
#include "tests/script/script_fixture.h"

namespace {

using ST = SymbolType;

TEST(ReportTable, EveryRowHasItsTextsAndAUniqueName) {
    // Made only by a compile that recovers after a fault, which velkrc never does.
    const std::set<std::string> recovering_only = {"MISSPELLED_KEYWORD", "STRAY_ENTRY",
                                                   "STRAY_STATEMENT", "VALUE_CUT"};
    std::set<std::string> names;
    // Walks the ids as plain numbers, so they must run from 0 to kReportCount - 1 without gaps.
    for (int i = 0; i < kReportCount; ++i) {
        const ReportRow& row = report_row(static_cast<ReportId>(i));
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(names.insert(row.name).second) << "name used twice";
        const bool classic = row.classic_err != nullptr || row.classic_out != nullptr;
        // Holds in both directions: a row outside the set needs at least one classic text, and a
        // row in the set must have neither. A new row without classic texts therefore has to be
        // named in the set.
        EXPECT_EQ(classic, recovering_only.count(row.name) == 0);
        // Stops the test here on a null text, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(row.clearer, nullptr);
        EXPECT_NE(std::string(row.clearer), "");
        EXPECT_EQ(std::string(row.clearer).find('\n'), std::string::npos)
            << "a clearer text is one line; the sink ends it";
    }
}

// One edge of a symbol: line, column, byte offset, offset of the line's start.
struct Edge {
    // Lines and columns count from 1 and offsets from 0, so column = offset - line_offset + 1. The
    // 'a' ending "beta" in "alpha\nbeta" has offset 9 on a line starting at 6, which gives column
    // 4.
    int32_t line;
    int32_t column;
    int64_t offset;
    int64_t line_offset;
};

struct PlaceCase {
    const char* name;
    std::string input;
    int symbol; // how many symbols come before the one looked at
    Edge begin;
    // The last byte of the symbol, not the one behind it: "alpha" at offset 0 ends at offset 4.
    Edge end;
    int32_t classic_line;      // the line counter once the symbol has been read
    bool end_of_input = false; // the symbol looked at is the end of input
};

// 70,000 is more than 16 bits can hold, so a line, column or offset cut to that width would show
// up as a wrong number.
const std::string kFarBlanks(70000, ' ');
const std::string kFarLines(70000, '\n');
// A six-letter word behind these blanks takes the offsets 65534 to 65539 and so lies across 65536.
const std::string kNearBufferEnd(65534, ' ');

// Offsets count the raw bytes of the script, including those the scanner drops, such as the CR of
// a CR LF pair, comment text and a joined line end. In "a\r\nbb" the second word thus begins at
// offset 3.
const PlaceCase kPlaces[] = {
    {"word_ending_its_line", "alpha\nbeta", 0, {1, 1, 0, 0}, {1, 5, 4, 0}, 2},
    {"word_after_a_line_end", "alpha\nbeta", 1, {2, 1, 6, 6}, {2, 4, 9, 6}, 2},
    {"string_from_its_opening_quote", "  \"ab c\" x", 0, {1, 3, 2, 0}, {1, 8, 7, 0}, 1},
    {"blanks_after_a_line_end", "x \n\t y", 1, {2, 3, 5, 3}, {2, 3, 5, 3}, 2},
    {"tabs_count_one_byte", "\t\tword ", 0, {1, 3, 2, 0}, {1, 6, 5, 0}, 1},
    {"crlf_lines", "a\r\nbb\r\n  c", 1, {2, 1, 3, 3}, {2, 2, 4, 3}, 3},
    {"crlf_line_start", "a\r\nbb\r\n  c", 2, {3, 3, 9, 7}, {3, 3, 9, 7}, 3},
    {"after_a_comment_over_lines", "/* x\n y */ word", 0, {2, 7, 11, 5}, {2, 10, 14, 5}, 2},
    {"signed_number", "-12 x", 0, {1, 1, 0, 0}, {1, 3, 2, 0}, 1},
    {"sign_alone", "+ 5", 0, {1, 1, 0, 0}, {1, 1, 0, 0}, 1},
    {"number_ending_its_line", "x 12\n", 1, {1, 3, 2, 0}, {1, 4, 3, 0}, 2},
    {"word_through_a_comment", "wo/*c*/rd x", 0, {1, 1, 0, 0}, {1, 9, 8, 0}, 1},
    {"lone_cr_inside_a_word", "a\rb c", 0, {1, 1, 0, 0}, {1, 3, 2, 0}, 1},
    {"string_joined_over_a_line", "\"ab\\\ncd\" x", 0, {1, 1, 0, 0}, {2, 3, 7, 5}, 2},
    {"string_after_crlf", "\"a\"\r\n\"b\"", 1, {2, 1, 5, 5}, {2, 3, 7, 5}, 2},
    {"far_column", kFarBlanks + "far", 0, {1, 70001, 70000, 0}, {1, 70003, 70002, 0}, 1},
    {"far_line", kFarLines + "x", 0, {70001, 1, 70000, 70000}, {70001, 1, 70000, 70000}, 70001},
    {"word_across_a_refill",
     kNearBufferEnd + "abcdef ",
     0,
     {1, 65535, 65534, 0},
     {1, 65540, 65539, 0},
     1},
    // The end of input lies where the input ends, on the line being read.
    {"end_of_input_behind_a_word", "ab", 1, {1, 3, 2, 0}, {1, 3, 2, 0}, 1, true},
    {"end_of_input_after_blank_lines", "alpha\n\n  ", 1, {3, 3, 9, 7}, {3, 3, 9, 7}, 3, true},
    {"end_of_input_in_a_comment",
     "x /* open\n comment",
     1,
     {2, 9, 18, 10},
     {2, 9, 18, 10},
     2,
     true},
};

class ReportPlaceTest : public ScriptTest {};

TEST_F(ReportPlaceTest, ScannerRecordsWhereEachSymbolLies) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        SourceFile& src = open_script(c.input);
        Symbol sym{};
        // Reads past the symbols in front; an early end of input here stops the whole test, not
        // just this case.
        for (int i = 0; i < c.symbol; ++i)
            ASSERT_EQ(scan_symbol(src, sym), 0);
        ASSERT_EQ(scan_symbol(src, sym), c.end_of_input ? 1 : 0);
        // Takes only the record, not the symbol, so it has to be asked before another scan moves
        // on.
        const ReportPlace place = symbol_place(src);
        EXPECT_EQ(place.begin.line, c.begin.line);
        EXPECT_EQ(place.begin.column, c.begin.column);
        EXPECT_EQ(place.begin.offset, c.begin.offset);
        EXPECT_EQ(place.begin.line_offset, c.begin.line_offset);
        EXPECT_EQ(place.end.line, c.end.line);
        EXPECT_EQ(place.end.column, c.end.column);
        EXPECT_EQ(place.end.offset, c.end.offset);
        EXPECT_EQ(place.end.line_offset, c.end.line_offset);
        EXPECT_EQ(place.classic_line, c.classic_line);
    }
}

struct SinkCase {
    const char* name;
    std::string input;
    ST expected; // read with expect_symbol until the end of input
    ReportId id;
    ReportSeverity severity;
    Edge begin;
    // Of the end only the column is compared. For the string cut by a line feed it is 3, the 'b',
    // as the line feed is not part of the symbol.
    int32_t end_column;
    int32_t classic_line;
    // The classic text carries its own line feed, while the clearer one comes without.
    std::string classic;
    std::string clearer;
};

const SinkCase kSinkCases[] = {
    {"unknown_character",
     "ab ;",
     ST::UKSTRING,
     ReportId::UNKNOWN_CHAR,
     ReportSeverity::WARNING,
     {1, 4, 3, 0},
     4,
     1,
     "Do not know what to do with ; on line 1\n",
     "';' cannot begin a symbol; it is skipped"},
    {"control_byte",
     "\n\x01",
     ST::NUM,
     ReportId::UNKNOWN_CHAR,
     ReportSeverity::WARNING,
     {2, 1, 1, 1},
     1,
     2,
     "Do not know what to do with \x01 on line 2\n",
     "byte 0x01 cannot begin a symbol; it is skipped"},
    {"string_cut_by_a_line_feed",
     "\"ab\nc",
     ST::STRING,
     ReportId::STRING_NEWLINE,
     ReportSeverity::WARNING,
     {1, 1, 0, 0},
     3,
     2,
     "Carriage return in string on line 2\n",
     "missing closing quote: a line feed ends this string"},
    {"word_for_a_number",
     "\n  word\n",
     ST::NUM,
     ReportId::EXPECTED_SYMBOL,
     ReportSeverity::ERROR,
     {2, 3, 3, 1},
     6,
     3,
     "Expected symbol is NUM on line 3\n",
     "expected a number, found the word 'word'"},
    {"keyword_without_a_printed_name",
     "12 ",
     ST::WINCOL,
     ReportId::EXPECTED_SYMBOL,
     ReportSeverity::ERROR,
     {1, 1, 0, 0},
     2,
     1,
     "Expected symbol ison line 1\n",
     "expected 'wincol', found the number 12"},
    {"end_of_input",
     "\n",
     ST::BEGIN,
     ReportId::UNEXPECTED_END,
     ReportSeverity::ERROR,
     {2, 1, 1, 1},
     1,
     2,
     "Unexpected file problem\n",
     "unexpected end of input"},
};

TEST_F(ReportPlaceTest, ReportsReachTheSinkWithPlaceSeverityAndBothTexts) {
    for (const SinkCase& c : kSinkCases) {
        SCOPED_TRACE(c.name);
        ReportCollector collected;
        // Comes before the local src below, which hides the fixture's src() for the rest of the
        // loop body.
        collected.install(src());
        SourceFile& src = open_script(c.input);
        Symbol sym{};
        // A wrong symbol alone does not end the loop: that takes a nonzero return together with
        // the type NULL_, which marks the end of input.
        while (expect_symbol(src, sym, c.expected) == 0 || sym.type != ST::NULL_) {
        }
        ASSERT_GE(collected.reports.size(), 1u);
        // Only the first report is compared, since reading on to the end of input can add more.
        const CollectedReport& r = collected.reports.front();
        EXPECT_EQ(r.id, c.id);
        EXPECT_EQ(r.severity, c.severity);
        EXPECT_TRUE(r.known);
        EXPECT_EQ(r.begin.line, c.begin.line);
        EXPECT_EQ(r.begin.column, c.begin.column);
        EXPECT_EQ(r.begin.offset, c.begin.offset);
        EXPECT_EQ(r.begin.line_offset, c.begin.line_offset);
        EXPECT_EQ(r.end.column, c.end_column);
        EXPECT_EQ(r.classic_line, c.classic_line);
        EXPECT_FALSE(r.reread);
        EXPECT_EQ(r.classic, c.classic);
        EXPECT_EQ(r.clearer, c.clearer);
        // The record outlives this round's collector, so the sink is cleared before the collector
        // is destroyed.
        src.sink = ReportSink{};
    }
    EXPECT_EQ(err_text(), "") << "a sink of its own takes the place of the classic one";
}

TEST_F(ReportPlaceTest, TextReadAgainAfterARewindIsMarkedReread) {
    ReportCollector collected;
    collected.install(src());
    SourceFile& src = open_script("a ; b ;");
    Symbol sym{};
    ASSERT_EQ(scan_symbol(src, sym), 0);
    // The mark lies between 'a' and the first ';'. The next scan reports that ';' and returns 'b';
    // after the rewind the same scan reports it a second time.
    const SourceMark mark = mark_source(src);
    ASSERT_EQ(scan_symbol(src, sym), 0);
    rewind_source(src, mark);
    ASSERT_EQ(scan_symbol(src, sym), 0);
    // Skips the second ';' with a report and then meets the end of input, hence the 1.
    EXPECT_EQ(scan_symbol(src, sym), 1);
    ASSERT_EQ(collected.reports.size(), 3u);
    EXPECT_FALSE(collected.reports[0].reread);
    EXPECT_TRUE(collected.reports[1].reread) << "the first ';' read again";
    EXPECT_EQ(collected.reports[1].begin.offset, collected.reports[0].begin.offset);
    EXPECT_FALSE(collected.reports[2].reread) << "the second ';' is read for the first time";
    src.sink = ReportSink{};
}

TEST_F(ReportPlaceTest, ClearerTextsQuoteSymbolsShortAndReadable) {
    ReportCollector collected;
    collected.install(src());
    // The script holds a backslash and an 'n', not a raw line feed, so the string stays whole on
    // one line.
    SourceFile& src = open_script("\"" + std::string(50, 'x') + "\\n\" begin");
    Symbol sym{};
    // The refused string is used up all the same, so the next call sees 'begin'.
    EXPECT_EQ(expect_symbol(src, sym, ST::NUM), 1);
    EXPECT_EQ(expect_symbol(src, sym, ST::STRING), 1);
    ASSERT_EQ(collected.reports.size(), 2u);
    // The quoted text is cut after 40 characters, so neither the last ten x's nor the escaped line
    // feed appears.
    EXPECT_EQ(collected.reports[0].clearer,
              "expected a number, found the string \"" + std::string(40, 'x') + "...\"");
    EXPECT_EQ(collected.reports[1].clearer, "expected a string, found 'begin'");
    src.sink = ReportSink{};
}

} // namespace

/*
 * Feeds short scripts to the scanner through the fixture's one reused source record and compares
 * each symbol's type, value and text, then the end of input and whatever went to the console. The
 * tables of cases run through a shared checker; behaviour that a table row cannot show, such as
 * the bytes behind a NUL or the character left unread, gets its own test. A second fixture reads
 * the same tables twice, once scanning and once skimming, and requires both passes to stand at the
 * same place after each symbol. The keyword table is checked by itself, without a script.
 */
#include <cstring>
#include <string>
#include <vector>

#include "script/symbol.h"
#include "tests/script/script_fixture.h"

namespace {

using ST = SymbolType;

// What the record holds after one successful scan. The value is that of the last number read,
// because words and strings leave it alone.
struct Expected {
    ST type;
    int value;
    std::string text;
};

struct ScanCase {
    const char* name;
    std::string input;
    std::vector<Expected> symbols; // then the end of input
    // A case that leaves this out requires that nothing at all is reported.
    std::string diagnostics = "";
};

std::string describe(const Symbol& sym) {
    return "type " + std::to_string(static_cast<int>(sym.type)) + " value " +
           std::to_string(sym.value) + " text \"" + sym.text + "\"";
}

class ScannerTest : public ScriptTest {
  protected:
    // Scans the whole input into one record, as the parsers do.
    void check(const ScanCase& c) {
        SCOPED_TRACE(c.name);
        // The console file collects the reports of every case in a test, so the length before this
        // case marks where its own reports begin.
        const std::string before = err_text();
        SourceFile& src = open_script(c.input);
        // One record, zeroed once, serves the whole input. Clearing it between symbols would hide
        // what carries over: after -3, a following word must still show the value -3.
        Symbol sym{};
        for (const Expected& want : c.symbols) {
            // A failed assertion leaves only this helper, so the caller's loop still goes on to
            // the next case.
            ASSERT_EQ(scan_symbol(src, sym), 0) << "wanted " << want.text;
            EXPECT_EQ(sym.type, want.type) << describe(sym);
            EXPECT_EQ(sym.value, want.value) << describe(sym);
            EXPECT_EQ(std::string(sym.text), want.text) << describe(sym);
        }
        // Copied out because the scans below write to the same record. At the end of input the
        // type changes to NULL_ while the text stays that of the last symbol, or empty if there
        // was none.
        const std::string last_text = sym.text;
        EXPECT_EQ(scan_symbol(src, sym), 1) << describe(sym);
        EXPECT_EQ(sym.type, ST::NULL_);
        EXPECT_EQ(std::string(sym.text), last_text) << "the end of input keeps the text";
        EXPECT_EQ(scan_symbol(src, sym), 1) << "the end of input stays";
        EXPECT_EQ(err_text().substr(before.size()), c.diagnostics);
    }
};

// The character that ends a number is consumed: in 12abc the a is lost and the next word is bc. A
// sign with no digit directly behind it gives 0 with an empty text and also takes the next
// character, so --5 reads as 0 and then plain 5. The text never holds the sign. Values wrap to 16
// signed bits: 70000 - 65536 = 4464, and 40000 - 65536 = -25536, which a minus turns into 25536.
// Negating the wrapped -32768 gives 32768, which wraps back to -32768.
const ScanCase kNumberCases[] = {
    {"digits_then_letters", "12abc", {{ST::NUM, 12, "12"}, {ST::UKSTRING, 12, "bc"}}},
    {"minus_blank_five", "- 5", {{ST::NUM, 0, ""}, {ST::NUM, 5, "5"}}},
    {"plus_tab", "+\t7", {{ST::NUM, 0, ""}, {ST::NUM, 7, "7"}}},
    {"double_minus", "--5", {{ST::NUM, 0, ""}, {ST::NUM, 5, "5"}}},
    {"sign_at_end", "-", {{ST::NUM, 0, ""}}},
    {"comment_after_sign", "-/*c*/7", {{ST::NUM, -7, "7"}}},
    {"comment_between_digits", "1/*x*/2", {{ST::NUM, 12, "12"}}},
    {"quote_lost_after_digit", "5\"abc\"", {{ST::NUM, 5, "5"}, {ST::UKSTRING, 5, "abc\""}}},
    {"slash_lost_after_digit", "5/6", {{ST::NUM, 5, "5"}, {ST::NUM, 6, "6"}}},
    {"leading_zeros", "007", {{ST::NUM, 7, "007"}}},
    {"plus_sign", "+12", {{ST::NUM, 12, "12"}}},
    {"minus_zero", "-0", {{ST::NUM, 0, "0"}}},
    {"max_positive", "32767", {{ST::NUM, 32767, "32767"}}},
    {"wraps_past_65536", "70000", {{ST::NUM, 4464, "70000"}}},
    {"wraps_to_negative", "40000", {{ST::NUM, -25536, "40000"}}},
    {"negated_wrap", "-40000", {{ST::NUM, 25536, "40000"}}},
    {"all_ones", "65535", {{ST::NUM, -1, "65535"}}},
    {"exactly_65536", "65536", {{ST::NUM, 0, "65536"}}},
    {"plus_32768", "32768", {{ST::NUM, -32768, "32768"}}},
    {"minus_32768", "-32768", {{ST::NUM, -32768, "32768"}}},
    {"number_at_end_of_line", "1\n2", {{ST::NUM, 1, "1"}, {ST::NUM, 2, "2"}}},
    {"lone_cr_ends_and_is_lost", "3\r4", {{ST::NUM, 3, "3"}, {ST::NUM, 4, "4"}}},
};

TEST_F(ScannerTest, Numbers) {
    for (const ScanCase& c : kNumberCases)
        check(c);
}

TEST_F(ScannerTest, NumberOfManyDigitsKeeps512AndCountsAll) {
    // 512 sevens, which the text keeps, then 88 threes, which only the value sees.
    const std::string digits = std::string(512, '7') + std::string(88, '3');
    // Every digit counts, modulo 65,536. 10^16 = 2^16 x 5^16 is a multiple of
    // 65,536, so all but the last 16 digits drop out: the value is
    // 3,333,333,333,333,333 - 50,862,630,208 x 65,536 = 21,845. Had the value
    // stopped at the 512th digit, it would be 7,777,777,777,777,777 mod 65,536
    // = 7,281.
    check({"long_number",
           digits + " 1",
           {{ST::NUM, 21845, std::string(512, '7')}, {ST::NUM, 1, "1"}}});
}

const ScanCase kWordCases[] = {
    {"upper_keyword", "BEGIN", {{ST::BEGIN, 0, "begin"}}},
    {"mixed_keyword", "Begin", {{ST::BEGIN, 0, "begin"}}},
    {"keyword_with_semicolon", "begin;", {{ST::UKSTRING, 0, "begin;"}}},
    {"file_name", "Out.Dat", {{ST::UKSTRING, 0, "out.dat"}}},
    {"comment_inside_word", "be/*x*/gin", {{ST::BEGIN, 0, "begin"}}},
    {"slash_ends_file", "a/", {{ST::UKSTRING, 0, "a/"}}},
    {"word_runs_into_quote", "ab\"cd\" e", {{ST::UKSTRING, 0, "ab\"cd\""}, {ST::UKSTRING, 0, "e"}}},
    {"word_keeps_odd_bytes",
     "A\xe9;\r\x01Z x",
     {{ST::UKSTRING, 0, "a\xe9;\r\x01z"}, {ST::UKSTRING, 0, "x"}}},
    {"separators",
     " \t\n end\tEND\nmenu ",
     {{ST::END, 0, "end"}, {ST::END, 0, "end"}, {ST::MENU, 0, "menu"}}},
    {"keyword_prefix", "endx menus", {{ST::UKSTRING, 0, "endx"}, {ST::UKSTRING, 0, "menus"}}},
    {"colour_keywords",
     "PaletteRGB rgb Color VelkCol WinCol",
     {{ST::PALETTERGB, 0, "palettergb"},
      {ST::RGB, 0, "rgb"},
      {ST::COLOR, 0, "color"},
      {ST::VELKCOL, 0, "velkcol"},
      {ST::WINCOL, 0, "wincol"}}},
    {"value_survives_words",
     "-3 word \"s\"",
     {{ST::NUM, -3, "3"}, {ST::UKSTRING, -3, "word"}, {ST::STRING, -3, "s"}}},
};

TEST_F(ScannerTest, Words) {
    for (const ScanCase& c : kWordCases)
        check(c);
}

TEST_F(ScannerTest, EveryKeywordInAnyCase) {
    for (const KeywordRow& row : keyword_table) {
        std::string upper = row.keyword;
        // This arithmetic holds only for the letters a to z, so a keyword with a digit or
        // underscore would need another way to be raised.
        for (char& ch : upper)
            ch = static_cast<char>(ch - 'a' + 'A');
        check({row.keyword,
               std::string(row.keyword) + " " + upper,
               {{row.type, 0, row.keyword}, {row.type, 0, row.keyword}}});
    }
}

// The 88 characters beyond the limit are dropped from the text but still consumed, so the next
// symbol is x and not the rest of the word.
TEST_F(ScannerTest, WordOf600CharactersKeeps512) {
    const std::string word(600, 'W');
    check({"long_word",
           word + "\nx",
           {{ST::UKSTRING, 0, std::string(512, 'w')}, {ST::UKSTRING, 0, "x"}}});
}

const ScanCase kStringCases[] = {
    {"plain", "\"Hello, World\"", {{ST::STRING, 0, "Hello, World"}}},
    {"keeps_case_tab_cr_high", "\"A\tb\rC\xff\"", {{ST::STRING, 0, "A\tb\rC\xff"}}},
    {"empty", "\"\"", {{ST::STRING, 0, ""}}},
    {"simple_escapes",
     "\"\\\"\\'\\\\\\a\\b\\f\\n\\r\\t\\v\"",
     {{ST::STRING, 0, "\"'\\\a\b\f\n\r\t\v"}}},
    {"hex", "\"\\x41\\x4a\"", {{ST::STRING, 0, "AJ"}}},
    {"hex_lower_and_upper", "\"\\x6A\\x4f\"", {{ST::STRING, 0, "jO"}}},
    {"hex_one_digit", "\"\\x4g\"", {{ST::STRING, 0, "\x04g"}}},
    {"hex_two_digits_at_most", "\"\\x414\"", {{ST::STRING, 0, "A4"}}},
    {"hex_without_digits", "\"\\xg\"", {{ST::STRING, 0, ""}}},
    {"hex_swallows_quote", "\"a\\x\"bc\"", {{ST::STRING, 0, "abc"}}},
    {"hex_swallows_newline", "\"a\\x\nb\"", {{ST::STRING, 0, "ab"}}},
    {"octal", "\"\\101\"", {{ST::STRING, 0, "A"}}},
    {"octal_three_digits_at_most", "\"\\1012\"", {{ST::STRING, 0, "A2"}}},
    {"octal_wraps", "\"\\777\"", {{ST::STRING, 0, "\xff"}}},
    {"octal_one_digit", "\"\\7x\"", {{ST::STRING, 0, "\x07x"}}},
    {"octal_before_slash", "\"\\1/x\"", {{ST::STRING, 0, "\x01/x"}}},
    {"octal_through_comment", "\"\\1/*c*/2\"", {{ST::STRING, 0, "\n"}}},
    {"octal_before_quote", "\"\\12\" x", {{ST::STRING, 0, "\n"}, {ST::UKSTRING, 0, "x"}}},
    {"backslash_newline_joins", "\"abc\\\ndef\"", {{ST::STRING, 0, "abcdef"}}},
    {"backslash_newline_keeps_blanks", "\"abc\\\n  def\"", {{ST::STRING, 0, "abc  def"}}},
    {"unknown_escape_drops_line", "\"ab\\q cd\"\nef\"", {{ST::STRING, 0, "abef"}}},
    {"digit_eight_drops_line", "\"a\\8b\"\nc\"", {{ST::STRING, 0, "ac"}}},
    {"lone_cr_escape_drops_line", "\"a\\\rb\"\nc\"", {{ST::STRING, 0, "ac"}}},
    {"comment_removed_in_string", "\"a/*b*/c\"", {{ST::STRING, 0, "ac"}}},
    {"string_then_word", "\"a\"b", {{ST::STRING, 0, "a"}, {ST::UKSTRING, 0, "b"}}},
};

TEST_F(ScannerTest, Strings) {
    for (const ScanCase& c : kStringCases)
        check(c);
}

TEST_F(ScannerTest, NulEscapeEndsTheText) {
    // The third input reaches NUL by wrapping: octal 400 is 256, whose low 8 bits are 0.
    for (const char* input : {"\"a\\0b\"", "\"a\\x0\"", "\"a\\400b\""}) {
        SCOPED_TRACE(input);
        SourceFile& src = open_script(input);
        Symbol sym{};
        ASSERT_EQ(scan_symbol(src, sym), 0);
        EXPECT_EQ(sym.type, ST::STRING);
        EXPECT_STREQ(sym.text, "a");
    }
    // The byte after the NUL is still stored behind it.
    SourceFile& src = open_script("\"a\\0b\"");
    Symbol sym{};
    scan_symbol(src, sym);
    // Four bytes take in the literal's own terminator, so this also checks that a NUL follows the
    // b.
    EXPECT_EQ(std::memcmp(sym.text, "a\0b", 4), 0);
}

// A string keeps one character fewer than a word does. The other 89 are read and dropped up to the
// closing quote, which leaves x as the next symbol.
TEST_F(ScannerTest, StringOf600CharactersKeeps511) {
    const std::string body(600, 's');
    check({"long_string",
           "\"" + body + "\" x",
           {{ST::STRING, 0, body.substr(0, 511)}, {ST::UKSTRING, 0, "x"}}});
}

TEST_F(ScannerTest, FullStringOnlyLooksForItsQuote) {
    const std::string full(511, 'f');
    // Once full, a backslash is dropped, so the quote after it ends the string,
    // and a newline neither ends it nor is reported.
    check({"backslash_quote",
           "\"" + full + "\\\" x",
           {{ST::STRING, 0, full}, {ST::UKSTRING, 0, "x"}}});
    // The zz behind the newline is dropped like any other surplus, and the missing diagnostics in
    // this case require that no report is made.
    check({"newline_ignored",
           "\"" + full + "\nzz\" y",
           {{ST::STRING, 0, full}, {ST::UKSTRING, 0, "y"}}});
    // With 510 characters stored there is room for one more: \x41 puts A in the 511th place, and
    // \x42 is then passed over as ordinary surplus.
    check({"escape_not_stored",
           "\"" + full.substr(1) + "\\x41\\x42\"",
           {{ST::STRING, 0, full.substr(1) + "A"}}});
}

// Input that stops inside a symbol still yields that symbol with result 0 and without a report;
// only the next scan returns 1. Digits read so far count, so \x4 at the end stores the byte 4.
// Ctrl-Z acts as the end of input, and the quote behind it is never read.
const ScanCase kEndOfInputCases[] = {
    {"word", "abc", {{ST::UKSTRING, 0, "abc"}}},
    {"number", "12", {{ST::NUM, 12, "12"}}},
    {"string", "\"abc", {{ST::STRING, 0, "abc"}}},
    {"after_backslash", "\"ab\\", {{ST::STRING, 0, "ab"}}},
    {"after_backslash_x", "\"ab\\x", {{ST::STRING, 0, "ab"}}},
    {"inside_hex", "\"ab\\x4", {{ST::STRING, 0, "ab\x04"}}},
    {"inside_octal", "\"ab\\12", {{ST::STRING, 0, "ab\n"}}},
    {"discarding_line", "\"ab\\q rest", {{ST::STRING, 0, "ab"}}},
    {"full_string", "\"" + std::string(520, 'e'), {{ST::STRING, 0, std::string(511, 'e')}}},
    {"ctrl_z_in_string", std::string("\"ab\x1a\"", 5), {{ST::STRING, 0, "ab"}}},
    {"only_blanks", " \t\n\n", {}},
    {"only_comment", "/* nothing */", {}},
};

TEST_F(ScannerTest, EndOfInputEndsTheSymbol) {
    for (const ScanCase& c : kEndOfInputCases)
        check(c);
}

const ScanCase kDiagnosticCases[] = {
    {"semicolon", "; x", {{ST::UKSTRING, 0, "x"}}, "Do not know what to do with ; on line 1\n"},
    {"apostrophes", "'x'", {{ST::UKSTRING, 0, "x'"}}, "Do not know what to do with ' on line 1\n"},
    {"lone_cr", "\r\n\rx", {{ST::UKSTRING, 0, "x"}}, "Do not know what to do with \r on line 2\n"},
    {"high_byte",
     "\x80z",
     {{ST::UKSTRING, 0, "z"}},
     "Do not know what to do with \x80 on line 1\n"},
    {"slash", "/ 1", {{ST::NUM, 1, "1"}}, "Do not know what to do with / on line 1\n"},
    {"each_reported",
     "\n\n(,)",
     {},
     "Do not know what to do with ( on line 3\n"
     "Do not know what to do with , on line 3\n"
     "Do not know what to do with ) on line 3\n"},
    {"string_breaks_at_newline",
     "\n\n\n\"ab\ncd\"",
     {{ST::STRING, 0, "ab"}, {ST::UKSTRING, 0, "cd\""}},
     "Carriage return in string on line 5\n"},
    {"crlf_in_string",
     "\"ab\r\n\"",
     {{ST::STRING, 0, "ab"}, {ST::STRING, 0, ""}},
     "Carriage return in string on line 2\n"},
};

TEST_F(ScannerTest, Diagnostics) {
    for (const ScanCase& c : kDiagnosticCases)
        check(c);
}

// Line numbers do not wrap to 16 bits as number values do.
TEST_F(ScannerTest, UnknownCharacterLinePast32767) {
    check({"late_line",
           std::string(40000, '\n') + ";",
           {},
           "Do not know what to do with ; on line 40001\n"});
}

TEST_F(ScannerTest, ReadStringStopsAtItsCapacity) {
    // The script starts behind the opening quote, because read_string expects its caller to have
    // consumed it.
    SourceFile& src = open_script("abcdef\" rest");
    char text[4];
    // The capacity includes the terminator, so 4 leaves room for abc. The reader still runs on
    // through def to the quote, and the next scan therefore finds rest.
    EXPECT_EQ(read_string(src, text, 4), 0);
    EXPECT_STREQ(text, "abc");
    Symbol sym{};
    ASSERT_EQ(scan_symbol(src, sym), 0);
    EXPECT_STREQ(sym.text, "rest");
}

struct EscapeCase {
    // Begins at the first digit, behind the backslash or \x that the caller has already read.
    std::string input;
    int value;
    int next; // the character read after the escape
};

TEST_F(ScannerTest, EscapeReadersPutBackTheCharacterAfterTheirDigits) {
    // At most two digits are taken, so 123 gives 0x12 and leaves the 3. In 4/5 the slash has
    // already fetched its look-ahead when it is put back, and it must still come out first.
    const EscapeCase hex_cases[] = {
        {"7", 7, -1},   {"Ab", 0xab, -1},   {"fFx", 0xff, 'x'},
        {"0g", 0, 'g'}, {"123", 0x12, '3'}, {"4/5", 4, '/'},
    };
    for (const EscapeCase& c : hex_cases) {
        SCOPED_TRACE("hex " + c.input);
        SourceFile& src = open_script(c.input);
        EXPECT_EQ(read_hex_escape(src), c.value);
        EXPECT_EQ(read_char(src), c.next);
    }
    // At most three digits are taken and the low 8 bits kept: 400 is 256 and gives 0. The 9 in 19
    // is no octal digit and stays unread.
    const EscapeCase octal_cases[] = {
        {"7", 7, -1},   {"12", 10, -1}, {"101", 65, -1},  {"1012", 65, '2'}, {"777", 255, -1},
        {"400", 0, -1}, {"19", 1, '9'}, {"2\n", 2, '\n'}, {"3/4", 3, '/'},
    };
    for (const EscapeCase& c : octal_cases) {
        SCOPED_TRACE("octal " + c.input);
        SourceFile& src = open_script(c.input);
        EXPECT_EQ(read_octal_escape(src), c.value);
        EXPECT_EQ(read_char(src), c.next);
    }
}

TEST_F(ScannerTest, PutBackNewlineAfterOctalIsCountedOnce) {
    SourceFile& src = open_script("\"\\1\n\"");
    Symbol sym{};
    ASSERT_EQ(scan_symbol(src, sym), 0);
    EXPECT_STREQ(sym.text, "\x01");
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(err_text(), "Carriage return in string on line 2\n");
}

// The lookup compares exactly, so callers must lower the text first: Begin is not found. That case
// follows a match on purpose of the shared record, where a type left over from format would show,
// and the text must come back unchanged.
TEST_F(ScannerTest, LookupKeyword) {
    Symbol sym{};
    const std::pair<const char*, ST> cases[] = {
        {"begin", ST::BEGIN},     {"wincol", ST::WINCOL},  {"velkcol", ST::VELKCOL},
        {"format", ST::FORMAT},   {"Begin", ST::UKSTRING}, {"", ST::UKSTRING},
        {"beginx", ST::UKSTRING},
    };
    for (const auto& [text, type] : cases) {
        std::strcpy(sym.text, text);
        lookup_keyword(sym);
        EXPECT_EQ(sym.type, type) << text;
        EXPECT_STREQ(sym.text, text);
    }
}

// Where a symbol lies and where reading stands behind it.
struct Place {
    int64_t begin;
    int64_t begin_line_offset;
    int32_t begin_line;
    int64_t end;
    int32_t end_line;
    int32_t line;
    int64_t next;
    // Compares every member, so a skim that drifts in a single offset or line fails.
    bool operator==(const Place&) const = default;
};

// Takes a copy, since every script is read through the same record and the second pass overwrites
// what the first one left there.
Place place_of(const SourceFile& src) {
    return Place{src.symbol.begin.offset, src.symbol.begin.line_offset, src.symbol.begin.line,
                 src.symbol.end.offset,   src.symbol.end.line,          src.line,
                 dos_tell(src.stream)};
}

class SkimTest : public ScannerTest {
  protected:
    // skim_symbol reads the symbols of the table, with its diagnostics, and
    // stands where scan_symbol stands after each; only a string's text may be
    // missing. A word goes first: the first symbol is read as the buffer fills,
    // those behind it straight from the buffer.
    void check_skim(ScanCase c) {
        SCOPED_TRACE(c.name);
        // The added word brings no newline and no number, so the line numbers in the diagnostics
        // and the expected values stay as the tables give them.
        c.input = "w " + c.input;
        c.symbols.insert(c.symbols.begin(), Expected{ST::UKSTRING, 0, "w"});
        std::vector<Place> scanned;
        SourceFile& first = open_script(c.input);
        Symbol sym{};
        while (scan_symbol(first, sym) == 0)
            scanned.push_back(place_of(first));
        // Taken after the scanning pass, which writes the same reports to the console; only those
        // of the skimming pass are compared.
        const std::string before = err_text();
        // Reopening closes the first script and resets the very record that first refers to, so
        // from here on only the copied places tell where scanning stood.
        SourceFile& src = open_script(c.input);
        // Without this, a number from the scanning pass would still be the value of the first
        // word, such as 12 where 0 is expected.
        sym = Symbol{};
        size_t i = 0;
        for (const Expected& want : c.symbols) {
            ASSERT_EQ(skim_symbol(src, sym), 0) << "wanted " << want.text;
            EXPECT_EQ(sym.type, want.type) << describe(sym);
            EXPECT_EQ(sym.value, want.value) << describe(sym);
            if (want.type != ST::STRING) {
                EXPECT_EQ(std::string(sym.text), want.text);
            }
            // Guards the index below in case scanning found fewer symbols than the table lists.
            ASSERT_LT(i, scanned.size());
            EXPECT_TRUE(place_of(src) == scanned[i]) << "symbol " << i;
            ++i;
        }
        EXPECT_EQ(skim_symbol(src, sym), 1) << describe(sym);
        EXPECT_EQ(err_text().substr(before.size()), c.diagnostics);
    }
};

TEST_F(SkimTest, StringsEndAndReportAsScanned) {
    for (const ScanCase& c : kStringCases)
        check_skim(c);
    for (const ScanCase& c : kEndOfInputCases)
        check_skim(c);
    for (const ScanCase& c : kDiagnosticCases)
        check_skim(c);
    const std::string full(511, 'f');
    check_skim({"full_backslash_quote",
                "\"" + full + "\\\" x",
                {{ST::STRING, 0, full}, {ST::UKSTRING, 0, "x"}}});
    check_skim({"full_newline_ignored",
                "\"" + full + "\nzz\" y",
                {{ST::STRING, 0, full}, {ST::UKSTRING, 0, "y"}}});
    check_skim({"numbers_and_comments_between",
                "1 \"a\" /* c */ 2\n\"b\nc\" 3",
                {{ST::NUM, 1, "1"},
                 {ST::STRING, 1, "a"},
                 {ST::NUM, 2, "2"},
                 {ST::STRING, 2, "b"},
                 {ST::UKSTRING, 2, "c\""},
                 {ST::NUM, 3, "3"}},
                "Carriage return in string on line 3\n"});
}

TEST(KeywordTable, RowsInTheirOrder) {
    const KeywordRow expected[] = {
        {"begin", ST::BEGIN},       {"end", ST::END},       {"output", ST::OUTPUT},
        {"message", ST::MESSAGE},   {"menu", ST::MENU},     {"mainmenu", ST::MAINMENU},
        {"menuitem", ST::MENUITEM}, {"linein", ST::LINEIN}, {"prompt", ST::PROMPT},
        {"default", ST::DEFAULT},   {"format", ST::FORMAT}, {"palettergb", ST::PALETTERGB},
        {"rgb", ST::RGB},           {"color", ST::COLOR},   {"wincol", ST::WINCOL},
        {"velkcol", ST::VELKCOL},
    };
    // The list above needs one row for each of the kKeywordCount keywords, because the loop
    // indexes it by that count.
    for (int i = 0; i < kKeywordCount; ++i) {
        EXPECT_STREQ(keyword_table[i].keyword, expected[i].keyword) << "row " << i + 1;
        EXPECT_EQ(keyword_table[i].type, expected[i].type) << "row " << i + 1;
    }
    // The numbers of the types do not follow the rows: wincol stands before velkcol in the table
    // but has the higher number, and begin is row 1 with number 5. A type therefore cannot be
    // worked out from its row.
    EXPECT_EQ(static_cast<int>(ST::WINCOL), 20);
    EXPECT_EQ(static_cast<int>(ST::VELKCOL), 19);
    EXPECT_EQ(static_cast<int>(ST::BEGIN), 5);
}

} // namespace

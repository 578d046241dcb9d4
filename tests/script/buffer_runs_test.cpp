#include <string>
#include <vector>

#include "script/symbol.h"
#include "tests/script/script_fixture.h"

// Symbols whose bytes straddle the end of the reader's first buffer fill, at
// every offset, so that runs taken straight from the buffer meet each boundary.

namespace {

using ST = SymbolType;

struct Want {
    ST type;
    int value;
    std::string text;
};

struct RunCase {
    const char* name;
    std::string subject; // placed so that it starts at the offset under test
    std::vector<Want> symbols;
    std::string diagnostics = "";
    int32_t line = 1; // the line counter at the end of input
};

// A comment that fills the script up to `offset`, so the subject starts there.
std::string filler(int32_t offset) {
    return "/*" + std::string(static_cast<size_t>(offset - 4), 'x') + "*/";
}

class BufferRunTest : public ScriptTest {
  protected:
    void check_at(const RunCase& c, const std::string& head) {
        const std::string before = err_text();
        SourceFile& src = open_script(head + c.subject);
        Symbol sym{};
        for (const Want& want : c.symbols) {
            ASSERT_EQ(scan_symbol(src, sym), 0) << "wanted " << want.text;
            EXPECT_EQ(sym.type, want.type);
            EXPECT_EQ(sym.value, want.value);
            // Every stored byte and the terminator, so bytes behind a NUL count too.
            EXPECT_EQ(std::string(sym.text, want.text.size() + 1), want.text + '\0');
        }
        EXPECT_EQ(scan_symbol(src, sym), 1);
        EXPECT_EQ(sym.type, ST::NULL_);
        EXPECT_EQ(src.line, c.line);
        EXPECT_EQ(err_text().substr(before.size()), c.diagnostics);
    }

    // Every start from well before the buffer's end to just behind it.
    void check(const RunCase& c) {
        const auto size = static_cast<int32_t>(c.subject.size());
        for (int32_t at = kDosBufferSize - size - 2; at <= kDosBufferSize + 2; ++at) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            check_at(c, filler(at));
        }
    }
};

std::string letters(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

TEST_F(BufferRunTest, StringCrossesARefill) {
    const std::string body = letters(30);
    check({"string", "\"" + body + "\" 7", {{ST::STRING, 0, body}, {ST::NUM, 7, "7"}}});
    check({"string_at_end", "\"" + body + "\"", {{ST::STRING, 0, body}}});
    check({"string_cut_by_end", "\"" + body, {{ST::STRING, 0, body}}});
}

TEST_F(BufferRunTest, WordCrossesARefill) {
    check({"word",
           "MixedCase.Word;Name 7",
           {{ST::UKSTRING, 0, "mixedcase.word;name"}, {ST::NUM, 7, "7"}}});
    check({"keyword", "MainMenu\tx", {{ST::MAINMENU, 0, "mainmenu"}, {ST::UKSTRING, 0, "x"}}});
    check({"word_at_end", "LastWord", {{ST::UKSTRING, 0, "lastword"}}});
}

TEST_F(BufferRunTest, NumberCrossesARefill) {
    check({"number", "-12345 8", {{ST::NUM, -12345, "12345"}, {ST::NUM, 8, "8"}}});
    check({"number_wraps", "1234567 8", {{ST::NUM, 54919 - 65536, "1234567"}, {ST::NUM, 8, "8"}}});
    check({"number_at_end", "31000", {{ST::NUM, 31000, "31000"}}});
}

TEST_F(BufferRunTest, SeparatorsCrossARefillAndCountTheirNewlines) {
    check({"separators",
           " \n\t\n  \n \t 7\n;",
           {{ST::NUM, 7, "7"}},
           "Do not know what to do with ; on line 5\n",
           5});
}

TEST_F(BufferRunTest, CommentOpenerRightAfterARun) {
    check({"in_string", "\"abc/*x*/def\"", {{ST::STRING, 0, "abcdef"}}});
    check({"in_word", "abc/*x*/def 1", {{ST::UKSTRING, 0, "abcdef"}, {ST::NUM, 1, "1"}}});
    check({"in_number", "12/*x*/34 1", {{ST::NUM, 1234, "1234"}, {ST::NUM, 1, "1"}}});
    check({"in_separators", "   /*x*/  \n7", {{ST::NUM, 7, "7"}}, "", 2});
    check({"slash_alone_in_string", "\"ab/cd\"", {{ST::STRING, 0, "ab/cd"}}});
    check({"slash_alone_in_word", "ab/cd 1", {{ST::UKSTRING, 0, "ab/cd"}, {ST::NUM, 1, "1"}}});
    check({"slash_ends_number", "12/34", {{ST::NUM, 12, "12"}, {ST::NUM, 34, "34"}}});
}

TEST_F(BufferRunTest, CrLfSplitInsideAString) {
    check({"crlf_breaks_string",
           "\"ab\r\ncd\"",
           {{ST::STRING, 0, "ab"}, {ST::UKSTRING, 0, "cd\""}},
           "Carriage return in string on line 2\n",
           2});
    check({"lone_cr_stored", "\"ab\rcd\"", {{ST::STRING, 0, "ab\rcd"}}});
    check({"crlf_ends_word", "word\r\n7", {{ST::UKSTRING, 0, "word"}, {ST::NUM, 7, "7"}}, "", 2});
    check({"crlf_ends_number", "12\r\n7", {{ST::NUM, 12, "12"}, {ST::NUM, 7, "7"}}, "", 2});
}

TEST_F(BufferRunTest, CtrlZRightAfterARun) {
    check({"string", std::string("\"abc\x1a\" x", 8), {{ST::STRING, 0, "abc"}}});
    check({"word", std::string("abc\x1a x", 6), {{ST::UKSTRING, 0, "abc"}}});
    check({"number", std::string("12\x1a 3", 5), {{ST::NUM, 12, "12"}}});
    check({"separators", std::string("  \n\x1a 3", 6), {}, "", 2});
}

TEST_F(BufferRunTest, PutBackCharacterBeforeARun) {
    check({"after_octal", "\"\\12xyz\"", {{ST::STRING, 0, "\nxyz"}}});
    check({"after_hex", "\"\\x4ghi\"", {{ST::STRING, 0, "\x04ghi"}}});
    check({"octal_newline",
           "\"\\1\nab\"",
           {{ST::STRING, 0, "\x01"}, {ST::UKSTRING, 0, "ab\""}},
           "Carriage return in string on line 2\n",
           2});
}

// A literal with its NUL bytes, all but the terminator.
template <size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// A NUL is an ordinary byte inside strings and words, and a character that
// begins no symbol between them; it ends no run and no text early.
TEST_F(BufferRunTest, NulBytesOnTheFastPaths) {
    check({"in_string",
           bytes("\"\0a\0\0b\0\" 7"),
           {{ST::STRING, 0, bytes("\0a\0\0b\0")}, {ST::NUM, 7, "7"}}});
    check({"in_word",
           bytes("Ab\0C\0\0d 7"),
           {{ST::UKSTRING, 0, bytes("ab\0c\0\0d")}, {ST::NUM, 7, "7"}}});
    // The word compares as the text before its NUL.
    check({"keyword_before_nul",
           bytes("End\0Menu 7"),
           {{ST::END, 0, bytes("end\0menu")}, {ST::NUM, 7, "7"}}});
    check({"in_separators",
           bytes(" \0\t\0\n\0 7"),
           {{ST::NUM, 7, "7"}},
           bytes("Do not know what to do with \0 on line 1\n"
                 "Do not know what to do with \0 on line 1\n"
                 "Do not know what to do with \0 on line 2\n"),
           2});
    check({"in_comment", bytes("/*\0*\0/*/7"), {{ST::NUM, 7, "7"}}});
    check({"after_a_comment_in_a_word",
           bytes("be/*c*/\0gin 7"),
           {{ST::UKSTRING, 0, bytes("be\0gin")}, {ST::NUM, 7, "7"}}});
    // The backslash drops the rest of its line, the NUL and the quote on it too.
    check({"dropped_by_a_backslash",
           bytes("\"ab\\q \0\"\0\ncd\" 7"),
           {{ST::STRING, 0, "abcd"}, {ST::NUM, 7, "7"}},
           "",
           2});
}

// The 511 characters of a string and the 512 of a word are reached inside a run.
TEST_F(BufferRunTest, TextLimitsReachedInsideARun) {
    const std::string body = letters(600);
    for (const size_t length : {510u, 511u, 512u, 600u}) {
        const std::string kept = body.substr(0, length < 511 ? length : 511);
        const RunCase c{"string",
                        "\"" + body.substr(0, length) + "\" 7",
                        {{ST::STRING, 0, kept}, {ST::NUM, 7, "7"}}};
        // The limit itself falls on each side of the boundary.
        for (int32_t at = kDosBufferSize - 514; at <= kDosBufferSize - 508; ++at) {
            SCOPED_TRACE(std::to_string(length) + " at " + std::to_string(at));
            check_at(c, filler(at));
        }
    }
    for (const size_t length : {511u, 512u, 513u, 600u}) {
        const std::string kept = body.substr(0, length < 512 ? length : 512);
        const RunCase c{
            "word", body.substr(0, length) + " 7", {{ST::UKSTRING, 0, kept}, {ST::NUM, 7, "7"}}};
        for (int32_t at = kDosBufferSize - 515; at <= kDosBufferSize - 509; ++at) {
            SCOPED_TRACE(std::to_string(length) + " at " + std::to_string(at));
            check_at(c, filler(at));
        }
    }
}

TEST_F(BufferRunTest, FullStringStillEndsAtItsQuoteAcrossARefill) {
    const std::string full = letters(511);
    const RunCase c{
        "full", "\"" + full + "zz\\\nyy\" 7", {{ST::STRING, 0, full}, {ST::NUM, 7, "7"}}, "", 2};
    for (int32_t at = kDosBufferSize - 520; at <= kDosBufferSize - 508; ++at) {
        SCOPED_TRACE(at);
        check_at(c, filler(at));
    }
}

// Past its 511th character a string is only read for its closing quote; its
// newlines are counted and its comments dropped on the way, on both sides of
// a refill.
TEST_F(BufferRunTest, FullStringPassesNewlinesAndCommentsAcrossARefill) {
    const std::string full = letters(511);
    const RunCase c{"full",
                    "\"" + full + "ab\ncd/*x\"y\n*/ef\\\" 7",
                    {{ST::STRING, 0, full}, {ST::NUM, 7, "7"}},
                    "",
                    3};
    for (int32_t at = kDosBufferSize - 530; at <= kDosBufferSize - 505; ++at) {
        SCOPED_TRACE(at);
        check_at(c, filler(at));
    }
}

// The bytes a comment's body must look at, each on both sides of a refill:
// its newlines are counted, a lone CR is one more byte of it, and only a '*'
// right before a '/' closes it.
TEST_F(BufferRunTest, CommentBodiesCrossARefill) {
    check({"newlines", "/* a\nb\r\nc */7", {{ST::NUM, 7, "7"}}, "", 3});
    check({"lone_cr", "/* a\rb\r*/7", {{ST::NUM, 7, "7"}}});
    check({"stars", "/** a * b **/7", {{ST::NUM, 7, "7"}}});
    check({"star_slash_apart", "/* * / */7", {{ST::NUM, 7, "7"}}});
    check({"star_before_newline", "/* a*\n*/7", {{ST::NUM, 7, "7"}}, "", 2});
    check({"star_before_crlf", "/* a*\r\n*/7", {{ST::NUM, 7, "7"}}, "", 2});
    check({"back_to_back", "/*a*//*\n*/7", {{ST::NUM, 7, "7"}}, "", 2});
    check({"closed_then_slash",
           "/*a*//7",
           {{ST::NUM, 7, "7"}},
           "Do not know what to do with / on line 1\n"});
    // An unterminated comment hands out its last '*'.
    check({"unterminated_star", "/* ab *", {}, "Do not know what to do with * on line 1\n"});
    check({"unterminated_newline", "/* ab\n", {}, "", 2});
    check({"ctrl_z_inside", std::string("/* a\x1a */ 7", 11), {}});
    // Comments among separators, one after another, and the symbol behind them.
    check({"among_separators",
           " /* a */ /*\n*/\t/**/7 /* b\r\n */ ; 8",
           {{ST::NUM, 7, "7"}, {ST::NUM, 8, "8"}},
           "Do not know what to do with ; on line 3\n",
           3});
}

// A rewind to a mark taken after a run reads the same symbols again.
TEST_F(BufferRunTest, RewindAfterARunReadsTheSameSymbols) {
    for (int32_t at = kDosBufferSize - 12; at <= kDosBufferSize + 2; ++at) {
        SCOPED_TRACE(at);
        SourceFile& src = open_script(filler(at) + "\"abcdef\" Word 42\n\"x\\101\"");
        Symbol sym{};
        ASSERT_EQ(scan_symbol(src, sym), 0);
        EXPECT_EQ(std::string(sym.text), "abcdef");
        const SourceMark mark = mark_source(src);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(scan_symbol(src, sym), 0);
            EXPECT_EQ(std::string(sym.text), "word");
            ASSERT_EQ(scan_symbol(src, sym), 0);
            EXPECT_EQ(sym.value, 42);
            EXPECT_EQ(src.line, 2);
            ASSERT_EQ(scan_symbol(src, sym), 0);
            EXPECT_EQ(std::string(sym.text), "xA");
            EXPECT_EQ(scan_symbol(src, sym), 1);
            rewind_source(src, mark);
            EXPECT_EQ(src.line, 1);
        }
    }
}

} // namespace

#include <string>

#include "tests/script/script_fixture.h"

namespace {

using SourceFileTest = ScriptTest;

struct ReadCase {
    const char* name;
    std::string input;
    std::string chars; // everything read_char hands out before -1
    int32_t line;      // the line counter at the end of input
};

const ReadCase kReadCases[] = {
    {"comment_joins_neighbours", "a/*x*/b", "ab", 1},
    {"comment_over_two_newlines", "/*\n\n*/", "", 3},
    {"slash_then_digit", "5/6", "5/6", 1},
    {"slash_last", "a/", "a/", 1},
    {"two_slashes", "//", "//", 1},
    {"slash_before_newline", "/\nx", "/\nx", 2},
    {"unterminated_ends_in_star", "/* x\n*", "*", 2},
    {"unterminated_ends_otherwise", "/* x\ny", "", 2},
    {"unterminated_right_after_opening", "/*", "", 1},
    {"empty_comment", "/**/", "", 1},
    {"three_stars", "/***/", "", 1},
    {"slash_star_slash_opens_only", "/*/x", "", 1},
    {"slash_star_slash_closes_later", "/*/x*/y", "y", 1},
    {"no_nesting", "/* a /* b */ c */", " c */", 1},
    {"star_star_slash_closes", "/* **/z", "z", 1},
    {"newline_after_star_counted_once", "/* *\n*/", "", 2},
    {"close_outside_comment", "**/", "**/", 1},
    {"comment_in_quotes", "\"a/*b*/c\"", "\"ac\"", 1},
    {"crlf_in_comment", "/*\r\n*/a\r\n", "a\n", 3},
    {"crlf", "a\r\nb", "a\nb", 2},
    {"lone_cr", "a\rb", "a\rb", 1},
    {"ctrl_z_ends", std::string("a\n\x1a\nb", 5), "a\n", 2},
    {"ctrl_z_inside_comment", std::string("/*\x1a*/b", 6), "", 1},
    {"high_byte", "\xff", "\xff", 1},
    {"empty", "", "", 1},
};

TEST_F(SourceFileTest, RemovesCommentsAndCountsLines) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        SourceFile& src = open_script(c.input);
        EXPECT_EQ(src.line, 1);
        EXPECT_EQ(read_all(src), c.chars);
        EXPECT_EQ(src.line, c.line);
        EXPECT_EQ(read_char(src), -1);
        EXPECT_EQ(read_char(src), -1);
    }
}

TEST_F(SourceFileTest, LineCountsEachNewlineWhenItIsHandedOut) {
    SourceFile& src = open_script("a\n/\nb");
    EXPECT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(read_char(src), '/');
    EXPECT_EQ(src.line, 2) << "a look-ahead is not counted";
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(src.line, 3);
}

TEST_F(SourceFileTest, PutBackNewlineCountsOnce) {
    SourceFile& src = open_script("\nx");
    EXPECT_EQ(read_char(src), '\n');
    unread_char(src, '\n');
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(read_char(src), 'x');
}

TEST_F(SourceFileTest, PutBackSlashOnTopOfItsLookAhead) {
    SourceFile& src = open_script("/\n");
    EXPECT_EQ(read_char(src), '/');
    unread_char(src, '/');
    EXPECT_EQ(read_char(src), '/');
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(read_char(src), -1);
}

TEST_F(SourceFileTest, PutBackMinusOneDoesNothing) {
    SourceFile& src = open_script("a");
    EXPECT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), -1);
    unread_char(src, -1);
    EXPECT_EQ(read_char(src), -1);
}

TEST_F(SourceFileTest, PutBackCharacterGoesThroughCommentRemoval) {
    SourceFile& src = open_script("*x*/b");
    unread_char(src, '/'); // as if a '/' had just been read before the script
    EXPECT_EQ(read_char(src), 'b');
}

TEST_F(SourceFileTest, RewindReadsTheSameCharactersAgain) {
    SourceFile& src = open_script("ab\ncd/*\n*/e\r\nf");
    EXPECT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), 'b');
    EXPECT_EQ(read_char(src), '\n');
    const SourceMark mark = mark_source(src);
    EXPECT_EQ(mark.line, 2);
    EXPECT_EQ(mark.position, 3);
    const std::string rest = read_all(src);
    EXPECT_EQ(rest, "cde\nf");
    EXPECT_EQ(src.line, 4);
    rewind_source(src, mark);
    EXPECT_EQ(src.line, 2);
    EXPECT_EQ(read_all(src), rest);
    EXPECT_EQ(src.line, 4);
}

TEST_F(SourceFileTest, RewindAfterCtrlZReadsOnFromTheMark) {
    SourceFile& src = open_script(std::string("a\nb\x1a"
                                              "c",
                                              5));
    const SourceMark start = mark_source(src);
    EXPECT_EQ(read_all(src), "a\nb");
    EXPECT_EQ(read_char(src), -1);
    rewind_source(src, start);
    EXPECT_EQ(src.line, 1);
    EXPECT_EQ(read_all(src), "a\nb");
}

// The mark names the oldest unread character: the top of the put-back store.
TEST_F(SourceFileTest, MarkWithPutBackCharactersRewindsToThem) {
    SourceFile& src = open_script("x/\r\ny");
    EXPECT_EQ(read_char(src), 'x');
    EXPECT_EQ(read_char(src), '/'); // its look-ahead, the LF of CR LF, waits in the store
    const SourceMark at_lf = mark_source(src);
    EXPECT_EQ(at_lf.position, 2);
    unread_char(src, '/');
    const SourceMark at_slash = mark_source(src);
    EXPECT_EQ(at_slash.position, 1);
    EXPECT_EQ(read_all(src), "/\ny");
    EXPECT_EQ(src.line, 2);

    rewind_source(src, at_lf);
    EXPECT_EQ(src.line, 1);
    EXPECT_EQ(read_all(src), "\ny");
    EXPECT_EQ(src.line, 2);

    rewind_source(src, at_slash);
    EXPECT_EQ(read_all(src), "/\ny");
    EXPECT_EQ(src.line, 2);
}

TEST_F(SourceFileTest, MarkAfterCommentLookAhead) {
    SourceFile& src = open_script("a/b");
    EXPECT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), '/');
    unread_char(src, '/');
    const SourceMark mark = mark_source(src);
    EXPECT_EQ(read_all(src), "/b");
    rewind_source(src, mark);
    EXPECT_EQ(read_all(src), "/b");
}

TEST_F(SourceFileTest, MarkOnCrLfSplitByTheBuffer) {
    const std::string head(kDosBufferSize - 2, 'a');
    SourceFile& src = open_script(head + "/\r\nb");
    EXPECT_EQ(read_all(src).size(), head.size() + 3);
    rewind_source(src, SourceMark{0, 1});
    for (size_t i = 0; i < head.size(); ++i)
        ASSERT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), '/');
    const SourceMark mark = mark_source(src);
    EXPECT_EQ(mark.position, kDosBufferSize - 1) << "the CR begins the pair";
    EXPECT_EQ(read_all(src), "\nb");
    rewind_source(src, mark);
    EXPECT_EQ(read_all(src), "\nb");
    EXPECT_EQ(src.line, 2);
}

// Each piece of comment syntax is split at every place around the end of the first buffer fill.
TEST_F(SourceFileTest, CommentsAcrossBufferFills) {
    struct Tail {
        std::string bytes;
        std::string chars;
        int32_t lines;
    };
    const Tail tails[] = {
        {"/*ab*/c", "c", 0}, {"/*a\r\n*/c", "c", 1}, {"/***/c", "c", 0},    {"/* **/c", "c", 0},
        {"5/6", "5/6", 0},   {"/*\n*", "*", 1},      {"/\r\nx", "/\nx", 1}, {"a\r\r\n", "a\r\n", 1},
    };
    for (int32_t fill = kDosBufferSize - 6; fill <= kDosBufferSize + 1; ++fill) {
        for (const Tail& t : tails) {
            SCOPED_TRACE(std::to_string(fill) + " " + t.bytes);
            SourceFile& src = open_script("/*" + std::string(static_cast<size_t>(fill - 4), 'x') +
                                          "*/" + t.bytes);
            EXPECT_EQ(read_all(src), t.chars);
            EXPECT_EQ(src.line, 1 + t.lines);
        }
    }
}

TEST_F(SourceFileTest, LongCommentCountsItsNewlines) {
    std::string comment = "/*";
    for (int i = 0; i < 30000; ++i)
        comment += "* text / more\r\n";
    SourceFile& src = open_script("a" + comment + "*/b\n");
    EXPECT_EQ(read_all(src), "ab\n");
    EXPECT_EQ(src.line, 30002);
}

TEST_F(SourceFileTest, RewindAcrossManyBufferFills) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i) + " /* note */\r\n";
    SourceFile& src = open_script(text);
    const SourceMark start = mark_source(src);
    const std::string first = read_all(src);
    EXPECT_EQ(src.line, 5001);
    rewind_source(src, start);
    EXPECT_EQ(read_all(src), first);
    EXPECT_EQ(src.line, 5001);
}

TEST_F(SourceFileTest, LineCounterGoesPast32767) {
    const int32_t lines = 40000;
    SourceFile& src = open_script(std::string(static_cast<size_t>(lines), '\n') + "x");
    EXPECT_EQ(read_all(src), std::string(static_cast<size_t>(lines), '\n') + "x");
    EXPECT_EQ(src.line, lines + 1);
}

TEST_F(SourceFileTest, MissingFileSetsOpenFailed) {
    const std::string name = path("absent.rc");
    src().name = name.c_str();
    open_source(src());
    EXPECT_EQ(src().open_failed, 1);
    EXPECT_EQ(src().line, 1);
    // The record can be opened again afterwards.
    EXPECT_EQ(read_all(open_script("ok")), "ok");
}

TEST_F(SourceFileTest, ReusedRecordStartsAfresh) {
    SourceFile& src = open_script("a\nb\n/\n", "first.rc");
    EXPECT_EQ(read_char(src), 'a');
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(read_char(src), 'b');
    EXPECT_EQ(read_char(src), '\n');
    EXPECT_EQ(read_char(src), '/'); // leaves its look-ahead in the store
    EXPECT_EQ(src.line, 3);
    close_if_open();
    open_script("z", "second.rc");
    EXPECT_EQ(src.line, 1);
    EXPECT_EQ(read_all(src), "z");
}

} // namespace

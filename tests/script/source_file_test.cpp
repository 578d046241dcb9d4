#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

// Where the character read last began, once a comment's body ran into the end
// of input: the LF of a CR LF pair begins at its CR. Reports of a symbol that
// meets the end of input take their column from it.
TEST_F(SourceFileTest, LastStartAtTheEndOfAComment) {
    const struct {
        const char* name;
        std::string input;
        int64_t last_start;
        int32_t line;
    } cases[] = {
        {"lf_then_ctrl_z", std::string("/* a\n\x1a", 6), 4, 2},
        {"crlf_then_ctrl_z", std::string("/* a\r\n\x1a", 7), 4, 2},
        {"star_crlf_then_ctrl_z", std::string("/* *\r\n\x1a", 7), 4, 2},
        {"crlf_then_end", "/* a\r\n", 4, 2},
        {"lone_cr_then_end", "/* a\r", 4, 1},
        {"closed_then_end", "/* a */", 6, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceFile& src = open_script(c.input);
        EXPECT_EQ(read_char(src), -1);
        EXPECT_EQ(dos_last_start(src.stream), c.last_start);
        EXPECT_EQ(src.line, c.line);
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
    rewind_source(src, SourceMark{0, 1, 0});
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

// A pipe whose far end a child process fills with `bytes` and closes.
struct FedPipe {
    int read_end;
    pid_t writer;
};

FedPipe pipe_fed_by_child(const std::string& bytes) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) _exit(1);
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    return FedPipe{ends[0], pid};
}

bool writer_succeeded(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Several buffer fills, far more than a pipe holds, with comments and CR LF
// pairs across the fills and a Ctrl-Z near the end.
std::string long_script_text() {
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "entry " + std::to_string(i) + " /* note\r\n */ \"text\"\r\n";
    return text + "tail\x1a" + "after";
}

// A script read through a pipe hands out exactly what the same bytes give
// from a regular file, and a rewind to its start reads them again.
TEST_F(SourceFileTest, PipeReadsAsTheSameBytesFromAFile) {
    const std::string text = long_script_text();
    SourceFile& from_file = open_script(text);
    const std::string chars = read_all(from_file);
    const int32_t lines = from_file.line;
    ASSERT_EQ(lines, 1 + 12000 * 2); // a newline inside each comment and one behind each entry

    const FedPipe pipe = pipe_fed_by_child(text);
    SourceFile& src = open_descriptor(pipe.read_end);
    ASSERT_EQ(src.open_failed, 0);
    EXPECT_TRUE(writer_succeeded(pipe.writer));
    EXPECT_EQ(src.line, 1);
    const SourceMark start = mark_source(src);
    EXPECT_EQ(start.position, 0);
    EXPECT_TRUE(read_all(src) == chars);
    EXPECT_EQ(src.line, lines);
    rewind_source(src, start);
    EXPECT_EQ(src.line, 1);
    EXPECT_TRUE(read_all(src) == chars);
}

// A descriptor that stands inside its file is read from there, and marks
// name the file's own offsets.
TEST_F(SourceFileTest, DescriptorReadsOnFromWhereItStands) {
    write_file("part.rc", "skip\nab\ncd");
    const int fd = open(path("part.rc").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(lseek(fd, 5, SEEK_SET), 5);
    SourceFile& src = open_descriptor(fd);
    ASSERT_EQ(src.open_failed, 0);
    EXPECT_EQ(read_char(src), 'a');
    const SourceMark mark = mark_source(src);
    EXPECT_EQ(mark.position, 6);
    EXPECT_EQ(read_all(src), "b\ncd");
    rewind_source(src, mark);
    EXPECT_EQ(read_all(src), "b\ncd");
    EXPECT_EQ(src.line, 2);
}

// Without a folder for the copy a pipe cannot be read twice: the open fails
// and the descriptor it was given is closed all the same.
TEST_F(SourceFileTest, PipeWithoutRoomForItsCopyFailsToOpen) {
    const FedPipe pipe = pipe_fed_by_child("begin end");
    ASSERT_EQ(setenv("TMPDIR", path("missing").c_str(), 1), 0);
    SourceFile& src = open_descriptor(pipe.read_end);
    unsetenv("TMPDIR");
    EXPECT_EQ(src.open_failed, 1);
    EXPECT_EQ(fcntl(pipe.read_end, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    waitpid(pipe.writer, nullptr, 0);
}

} // namespace

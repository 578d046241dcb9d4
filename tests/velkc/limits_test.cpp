// velkc at the edges of its limits, run as a user runs it: words the fast
// word path takes whole, source lines as long as the shown line and longer,
// output paths as long as a path may be and one byte more, and the run-wide
// table of output names filled up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkc/child.h"

namespace {

using e2e::Entry;
using e2e::EntryKind;
namespace fs = std::filesystem;

// What one run of velkc must give; the folder must hold exactly the inputs
// and `outputs` afterwards.
struct Expected {
    int status = 0;
    std::string out;
    std::string err;
    std::vector<Entry> outputs;
};

void expect_run(const std::string& program, const std::vector<std::string>& args,
                const std::vector<Entry>& inputs, const Expected& expected) {
    e2e::Case test_case;
    test_case.run.program = program;
    test_case.run.args = args;
    test_case.run.inputs = inputs;
    test_case.status = expected.status;
    test_case.out = expected.out;
    test_case.err = expected.err;
    test_case.outputs = expected.outputs;
    EXPECT_EQ(e2e::compare_outcome(test_case, e2e::run_in_fresh_folder(test_case.run)), "");
}

// `prefix` and the decimal digits of `n` (appended, not prepended: GCC 12
// warns about its own code for "text" + std::string).
std::string numbered(const char* prefix, long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

std::string u16le(size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// The message file of one entry 1 with the text "a": 2 slots, both 0.
std::string one_message_file() {
    return u16le(100) + u16le(1) + u16le(2) + u16le(0) + u16le(0) + u16le(2) + "a" + '\0';
}

std::string letters(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += static_cast<char>('A' + i % 26);
    return text;
}

std::string lower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return text;
}

// A bare word where the section keyword belongs is quoted whole, in lower
// case, by velkc, and printed whole by velkrc: 16 letters is the longest word
// the scanner takes 16 bytes at a time, and the words beside it take the
// other paths.
TEST(VelkcLimits, BareWordsAroundSixteenLettersAreQuotedWhole) {
    for (const size_t length : {15u, 16u, 17u}) {
        SCOPED_TRACE(length);
        const std::string word = letters(length);
        const std::vector<Entry> inputs = {
            {EntryKind::File, "s.rc", "begin\nbegin " + word + " \nend\n"}};
        // The word begins at column 7 of line 2; the frame then reads `end`
        // as the end of the script.
        expect_run("velkc", {"s.rc"}, inputs,
                   {1,
                    "",
                    "s.rc:2:7: error: the word '" + lower(word) +
                        "' names no section: expected 'message', 'menu' or 'color'\n"
                        "begin " +
                        word + " \n      ^" + std::string(length - 1, '~') + "\n",
                    {}});
        expect_run(
            "velkrc", {"-c", "s.rc"}, inputs,
            {0, "Symbol is UKSTRING " + lower(word) + "\n", "Unknown string on line 2\n", {}});
    }
}

// The source line under a report is shown up to 4,096 bytes, without the CR
// of a CR LF line end: a longer line is shown cut there, the caret under it.
TEST(VelkcLimits, LongSourceLinesAreShownCutAtTheLimit) {
    const struct {
        const char* what;
        size_t length; // of line 2, without its line end
        const char* end;
        size_t shown;
    } cases[] = {
        {"a short CR LF line", 40, "\r\n", 40}, {"4,095 bytes and CR LF", 4095, "\r\n", 4095},
        {"4,096 bytes", 4096, "\n", 4096},      {"4,096 bytes and CR LF", 4096, "\r\n", 4096},
        {"4,097 bytes", 4097, "\n", 4096},      {"10,000 bytes", 10000, "\n", 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unknown section keyword, then a comment that fills the line.
        const std::string head = "begin zzzzzz /*";
        const std::string line = head + std::string(c.length - head.size() - 2, 'c') + "*/";
        ASSERT_EQ(line.size(), c.length);
        const std::string eol = c.end;
        expect_run("velkc", {"s.rc"},
                   {{EntryKind::File, "s.rc", "begin" + eol + line + eol + "end" + eol}},
                   {1,
                    "",
                    "s.rc:2:7: error: the word 'zzzzzz' names no section: expected 'message', "
                    "'menu' or 'color'\n" +
                        line.substr(0, c.shown) + "\n      ^~~~~~\n",
                    {}});
    }
}

// A folder path `length` bytes long, made of folders of up to 250 characters.
std::string long_folder(size_t length, char letter) {
    std::string path;
    while (path.size() < length) {
        if (!path.empty()) path += '/';
        path += std::string(std::min<size_t>(250, length - path.size()), letter++);
    }
    return path;
}

// Makes every folder of `path` inside `dir`: too deep for a path from the
// root, so each is made from the one before it.
bool make_folders(const fs::path& dir, const std::string& path) {
    int at = open(dir.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    size_t begin = 0;
    while (at >= 0 && begin < path.size()) {
        size_t slash = path.find('/', begin);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(begin, slash - begin);
        const int inner = mkdirat(at, part.c_str(), 0755) == 0 || errno == EEXIST
                              ? openat(at, part.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC)
                              : -1;
        close(at);
        at = inner;
        begin = slash + 1;
    }
    if (at < 0) return false;
    close(at);
    return true;
}

// The bytes of the file at `path` from `dir`, opened one folder at a time;
// "(none)" when there is no such file.
std::string read_deep_file(const fs::path& dir, const std::string& path) {
    int at = open(dir.c_str(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    size_t begin = 0;
    for (size_t slash = path.find('/'); at >= 0 && slash != std::string::npos;
         slash = path.find('/', begin)) {
        const int inner = openat(at, path.substr(begin, slash - begin).c_str(),
                                 O_DIRECTORY | O_RDONLY | O_CLOEXEC);
        close(at);
        at = inner;
        begin = slash + 1;
    }
    const int fd = at >= 0 ? openat(at, path.substr(begin).c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (at >= 0) close(at);
    if (fd < 0) return "(none)";
    std::string bytes;
    char buf[4096];
    for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;)
        bytes.append(buf, static_cast<size_t>(got));
    close(fd);
    return bytes;
}

// Runs velkc in a fresh folder where a deep output folder can be made; the
// folder is removed by a program that walks it one level at a time.
class VelkcDeepPaths : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = velkc_test::fresh_folder("velkc-limits");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir_.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Runs velkc with `args`; its streams are left in `out_` and `err_`.
    int run(const std::vector<std::string>& args) {
        const int status = velkc_test::exit_code(
            velkc_test::wait_for(velkc_test::start_velkc(dir_, args, {nullptr, 0, "out", "err"})));
        out_ = velkc_test::read_file(dir_ / "out");
        err_ = velkc_test::read_file(dir_ / "err");
        return status;
    }
    fs::path dir_;
    std::string out_;
    std::string err_;
};

const char kOneMessage[] = "begin\nbegin message\noutput x.msg\n1 \"a\"\nend message\nend\n";

// The output folder and the output's name joined take at most 4,095 bytes,
// the longest path a system call takes: one byte more is refused before any
// file is made, and the run fails.
TEST_F(VelkcDeepPaths, JoinedOutputPathsUpToTheLimit) {
    velkc_test::write_file(dir_ / "s.rc", kOneMessage);
    const std::string fits = long_folder(4095 - 6, 'a');
    ASSERT_TRUE(make_folders(dir_, fits));
    EXPECT_EQ(run({"-o", fits, "s.rc"}), 0);
    EXPECT_EQ(err_, "");
    EXPECT_EQ(read_deep_file(dir_, fits + "/x.msg"), one_message_file());
    EXPECT_EQ(run({"--list-outputs", "-o", fits, "s.rc"}), 0);
    EXPECT_EQ(out_, fits + "/x.msg\n");

    const std::string over = long_folder(4095 - 5, 'n');
    ASSERT_TRUE(make_folders(dir_, over));
    // The name stands on line 3 from column 8; the section is read on behind it.
    EXPECT_EQ(run({"-o", over, "s.rc"}), 1);
    EXPECT_EQ(err_, "s.rc:3:8: error: cannot create the output file 'x.msg': File name too long\n"
                    "output x.msg\n       ^~~~~\n");
    EXPECT_EQ(out_, "");
    EXPECT_EQ(read_deep_file(dir_, over + "/x.msg"), "(none)");
}

// Two sections that name one file are found to be the same also where the
// paths reach the limit, spelled alike or not; a file of the same length
// beside it is another.
TEST_F(VelkcDeepPaths, SamePathNearTheLimitIsFoundTheSame) {
    // 4,095 bytes with "/e/./x.msg" behind it, 4,093 with "/e/x.msg".
    const std::string dir = long_folder(4095 - 10, 'a');
    ASSERT_TRUE(make_folders(dir_, dir + "/e"));
    velkc_test::write_file(dir_ / "s.rc", "begin\n"
                                          "begin message\noutput e/./x.msg\n1 \"a\"\nend message\n"
                                          "begin message\noutput e/x.msg\n1 \"a\"\nend message\n"
                                          "begin message\noutput e/./y.msg\n1 \"a\"\nend message\n"
                                          "begin message\noutput e/./y.msg\n1 \"a\"\nend message\n"
                                          "end\n");
    // The later section of each pair is warned about, at its name. The text
    // of a report holds at most 1,199 bytes: these are cut there, and the
    // line ends right behind the cut.
    const auto cut = [](const std::string& text) { return text.substr(0, 1199) + "\n"; };
    const std::string warnings =
        "s.rc:7:8: warning: " +
        cut("'" + dir +
            "/e/x.msg' is also written by the section on line 3; the later one is kept") +
        "output e/x.msg\n       ^~~~~~~\n" + "s.rc:15:8: warning: " +
        cut("'" + dir +
            "/e/./y.msg' is also written by the section on line 11; the later one is kept") +
        "output e/./y.msg\n       ^~~~~~~~~\n";
    EXPECT_EQ(run({"-o", dir, "s.rc"}), 0);
    EXPECT_EQ(err_, warnings);
    EXPECT_EQ(read_deep_file(dir_, dir + "/e/x.msg"), one_message_file());
    EXPECT_EQ(read_deep_file(dir_, dir + "/e/y.msg"), one_message_file());
    EXPECT_EQ(run({"--list-outputs", "-o", dir, "s.rc"}), 0);
    EXPECT_EQ(out_, dir + "/e/./x.msg\n" + dir + "/e/./y.msg\n");
    EXPECT_EQ(err_, warnings);

    // Paths of 4,095 bytes that differ in their last part alone are two outputs.
    const std::string other = long_folder(4095 - 8, 'n');
    ASSERT_TRUE(make_folders(dir_, other + "/e"));
    velkc_test::write_file(dir_ / "t.rc", "begin\n"
                                          "begin message\noutput e/x.msg\n1 \"a\"\nend message\n"
                                          "begin message\noutput e/y.msg\n1 \"a\"\nend message\n"
                                          "end\n");
    EXPECT_EQ(run({"--list-outputs", "-o", other, "t.rc"}), 0);
    EXPECT_EQ(out_, other + "/e/x.msg\n" + other + "/e/y.msg\n");
    EXPECT_EQ(err_, "");
}

// A message section naming `name`, 5 lines.
std::string message_section(const std::string& name) {
    return "begin message\noutput " + name + "\n1 \"a\"\nend message\n";
}

// The run remembers 8,192 output names. Past that, a name remembered is
// still found again, and a new name is still listed and written.
TEST(VelkcLimits, RunWideTableOfOutputNamesWhenFull) {
    std::string script = "begin\n";
    std::string listed;
    for (int i = 0; i < 8192; ++i) {
        script += message_section(numbered("f", i) + ".msg");
        listed += numbered("f", i) + ".msg\n";
    }
    // Sections of 4 lines from line 2: f0.msg again from line 2 + 4 * 8192 = 32770.
    // Then f1.msg, whose name lies among the first ones kept.
    script += message_section("f0.msg") + message_section("new.msg") + message_section("f1.msg") +
              "end\n";
    listed += "new.msg\n";
    const std::string warning =
        "s.rc:32771:8: warning: 'f0.msg' is also written by the section on line 3; the later one "
        "is kept\noutput f0.msg\n       ^~~~~~\n"
        "s.rc:32779:8: warning: 'f1.msg' is also written by the section on line 7; the later one "
        "is kept\noutput f1.msg\n       ^~~~~~\n";
    expect_run("velkc", {"--list-outputs", "s.rc"}, {{EntryKind::File, "s.rc", script}},
               {0, listed, warning, {}});
}

} // namespace

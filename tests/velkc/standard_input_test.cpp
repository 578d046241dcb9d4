// A script read from standard input that is a regular file already read in
// part (by a shell's `read`, or by an earlier "-" of the same run): its first
// line starts where the descriptor stands, so that a report on that line
// gives the column counted from there and shows that line.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using namespace velkc_test;

struct VelkcRun {
    int status;
    std::string err;
};

// Runs velkc with `args` in `dir`, standard input the file `input` from byte `skip` on.
VelkcRun run_velkc(const fs::path& dir, const std::string& input, off_t skip,
                   const std::vector<std::string>& args) {
    write_file(dir / "input.rc", input);
    const int status =
        wait_for(start_velkc(dir, args, {.in = "input.rc", .in_skip = skip, .err = "err.txt"}));
    return VelkcRun{exit_code(status), read_file(dir / "err.txt")};
}

using StandardInput = InFreshFolder<>;

TEST_F(StandardInput, FirstLineStartsWhereTheDescriptorStands) {
    // "skip me\n" is read before velkc starts: 'coloured' begins in column 13 of line 1.
    const VelkcRun run = run_velkc(dir_, "skip me\nbegin begin coloured\nend\n", 8, {"-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "<stdin>:1:13: error: the word 'coloured' names no section: expected "
                       "'message', 'menu' or 'color'\n"
                       "begin begin coloured\n"
                       "            ^~~~~~~~\n");
}

TEST_F(StandardInput, SecondDashFindsTheInputUsedUp) {
    // The first "-" reads the whole file; the second starts at its end, on line 1, column 1.
    const std::string script = "begin\nbegin message\noutput a.msg\n1 \"a\"\nend message\nend\n";
    const VelkcRun run = run_velkc(dir_, script, 0, {"--check", "-", "-"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "<stdin>:1:1: error: unexpected end of input\n"
                       "\n"
                       "^\n");
}

} // namespace

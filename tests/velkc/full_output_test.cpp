// Standard output that cannot take what velkc prints on it (a full disk, here
// /dev/full): what it prints there is a result, such as the list of outputs a
// build system reads, so the run fails with the reason instead of exiting 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using namespace velkc_test;

constexpr char kScript[] = "begin\nbegin message\noutput a.msg\n1 \"a\"\nend message\nend\n";

struct Case {
    std::vector<std::string> args;
    int status;
};

class FullOutput : public InFreshFolder<testing::TestWithParam<Case>> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        write_file(dir_ / "s.rc", kScript);
    }

    // Runs velkc in the folder with standard output on /dev/full; returns its exit status.
    int run(const std::vector<std::string>& args) {
        return exit_code(wait_for(start_velkc(dir_, args, {.out = "/dev/full", .err = "err.txt"})));
    }
};

TEST_P(FullOutput, FailsWithTheReason) {
    EXPECT_EQ(run(GetParam().args), GetParam().status);
    const std::string expected =
        GetParam().status == 1
            ? "velkc: error: cannot write the standard output: No space left on device\n"
            : "";
    EXPECT_EQ(read_file(dir_ / "err.txt"), expected);
}

INSTANTIATE_TEST_SUITE_P(Printing, FullOutput,
                         testing::Values(Case{{"--list-outputs", "s.rc"}, 1},
                                         Case{{"--check", "--stats", "s.rc"}, 1},
                                         Case{{"--highest", "s.rc"}, 1}, Case{{"--help"}, 1},
                                         Case{{"--version"}, 1},
                                         // Nothing is printed on standard output: nothing to fail.
                                         Case{{"--check", "s.rc"}, 0}));

} // namespace

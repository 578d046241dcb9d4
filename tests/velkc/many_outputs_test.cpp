// A script with more outputs than velkc holds until the script's end (256):
// --list-outputs still lists every one and --check still checks every one,
// since they keep nothing; a compile fails at the first output past the
// limit, with a reason that says so, and writes none of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using namespace velkc_test;

constexpr int kOutputs = 300;

// Section k names out<k>.msg on line 3 + 4k.
std::string script() {
    std::string text = "begin\n";
    for (int k = 0; k < kOutputs; ++k)
        text += "begin message\noutput out" + std::to_string(k) + ".msg\n1 \"a\"\nend message\n";
    return text + "end\n";
}

struct VelkcRun {
    int status;
    std::string out;
    std::string err;
};

class ManyOutputs : public InFreshFolder<> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        fs::create_directory(dir_ / "work");
        write_file(dir_ / "work" / "s.rc", script());
    }

    VelkcRun run(const std::vector<std::string>& args) {
        const pid_t pid =
            start_velkc(dir_ / "work", args, {.out = "../out.txt", .err = "../err.txt"});
        const int status = wait_for(pid);
        return VelkcRun{exit_code(status), read_file(dir_ / "out.txt"),
                        read_file(dir_ / "err.txt")};
    }

    // The files in the working folder besides the script.
    int written() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir_ / "work"))
            count += entry.path().filename() != "s.rc";
        return count;
    }
};

TEST_F(ManyOutputs, ListingNamesEveryOutput) {
    std::string expected;
    for (int k = 0; k < kOutputs; ++k)
        expected += "out" + std::to_string(k) + ".msg\n";
    const VelkcRun r = run({"--list-outputs", "s.rc"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(written(), 0);
}

TEST_F(ManyOutputs, CheckChecksEveryOutput) {
    const VelkcRun r = run({"--check", "s.rc"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(written(), 0);
}

TEST_F(ManyOutputs, CompileFailsAtEveryOutputPastTheLimit) {
    const VelkcRun r = run({"s.rc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // Each section from 256 on fails at its name, on line 3 + 4k, and the frame
    // reads on at its closing line; the 21st such error gives way to the note.
    std::string expected;
    const auto at = [](int k) { return "s.rc:" + std::to_string(3 + 4 * k) + ":8: "; };
    const auto source = [](int k) {
        return "output out" + std::to_string(k) + ".msg\n       ^~~~~~~~~~\n";
    };
    for (int k = 256; k < 276; ++k)
        expected += at(k) + "error: cannot create the output file 'out" + std::to_string(k) +
                    ".msg': the script has more outputs than can be held until its end\n" +
                    source(k);
    expected += at(276) + "note: more than 20 errors: the rest of the script is not compiled\n" +
                source(276);
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(written(), 0);
}

} // namespace

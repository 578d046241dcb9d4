// Standard output that cannot take what velkc prints on it (a full disk, here
// /dev/full): what it prints there is a result, such as the list of outputs a
// build system reads, so the run fails with the reason instead of exiting 0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kScript[] = "begin\nbegin message\noutput a.msg\n1 \"a\"\nend message\nend\n";

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    std::vector<std::string> args;
    int status;
};

class FullOutput : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velkc-full-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ / "s.rc", std::ios::binary) << kScript;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs velkc in the folder with standard output on /dev/full; returns its exit status.
    int run(const std::vector<std::string>& args) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir_.c_str()) != 0) _exit(126);
            const int out = open("/dev/full", O_WRONLY);
            const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0) _exit(126);
            dup2(out, 1);
            dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(VELKC_PATH)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(VELKC_PATH, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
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

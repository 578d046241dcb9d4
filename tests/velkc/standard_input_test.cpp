// A script read from standard input that is a regular file already read in
// part (by a shell's `read`, or by an earlier "-" of the same run): its first
// line starts where the descriptor stands, so that a report on that line
// gives the column counted from there and shows that line.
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

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct VelkcRun {
    int status;
    std::string err;
};

// Runs velkc with `args` in `dir`, standard input the file `input` from byte `skip` on.
VelkcRun run_velkc(const fs::path& dir, const std::string& input, off_t skip,
                   const std::vector<std::string>& args) {
    { std::ofstream(dir / "input.rc", std::ios::binary) << input; }
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        const int in = open("input.rc", O_RDONLY);
        const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || err < 0 || lseek(in, skip, SEEK_SET) != skip) _exit(126);
        dup2(in, 0);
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
    return VelkcRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir / "err.txt")};
}

class StandardInput : public testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velkc-stdin-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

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

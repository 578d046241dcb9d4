// --color=auto colours on a terminal only, and not when NO_COLOR is set to a
// text that is not empty: velkc runs with its error stream on a pseudo
// terminal, or on a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using namespace velkc_test;

constexpr char kNoTerminal[] = "no pseudo terminal";

// The script's one report: an unknown section keyword at line 2, column 7.
constexpr char kScript[] = "begin\nbegin palett\nend\n";

// What velkc writes on its error stream, run in `dir` with `no_color` as
// NO_COLOR (nullptr: unset), on a terminal or on a pipe.
std::string error_stream(const fs::path& dir, const char* no_color, bool terminal) {
    int master = -1;
    int pipe_fds[2] = {-1, -1};
    if (!terminal && pipe(pipe_fds) != 0) return "pipe failed";
    const pid_t pid = terminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
    if (pid < 0) return kNoTerminal;
    if (pid == 0) {
        if (!terminal) dup2(pipe_fds[1], 2);
        if (no_color != nullptr)
            setenv("NO_COLOR", no_color, 1);
        else
            unsetenv("NO_COLOR");
        setenv("TERM", "xterm", 1);
        if (chdir(dir.c_str()) != 0) _exit(126);
        // Standard output away from the terminal: only the error stream is read.
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        exec_velkc({"app.rc"});
    }
    const int read_fd = terminal ? master : pipe_fds[0];
    if (!terminal) close(pipe_fds[1]);
    std::string text;
    for (;;) {
        pollfd fd{read_fd, POLLIN, 0};
        if (poll(&fd, 1, 10000) <= 0) break;
        char buffer[4096];
        const ssize_t got = read(read_fd, buffer, sizeof buffer);
        if (got <= 0) break; // a terminal gives EIO once the child has closed it
        text.append(buffer, static_cast<size_t>(got));
    }
    close(read_fd);
    wait_for(pid);
    // A terminal turns each line feed into CR LF.
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    return plain;
}

class TerminalColour : public InFreshFolder<> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        write_file(dir_ / "app.rc", kScript);
    }
};

const std::string kPlain = "app.rc:2:7: error: the word 'palett' names no section: expected "
                           "'message', 'menu' or 'color'\nbegin palett\n      ^~~~~~\n";
const std::string kColoured =
    "\033[1mapp.rc:2:7:\033[0m \033[1;31merror:\033[0m the word 'palett' names no section: "
    "expected 'message', 'menu' or 'color'\nbegin palett\n      \033[1;32m^~~~~~\033[0m\n";

TEST_F(TerminalColour, AutoColoursATerminalUnlessNoColorIsSet) {
    const std::string first = error_stream(dir_, nullptr, true);
    if (first == kNoTerminal) GTEST_SKIP() << "no pseudo terminal can be opened here";
    EXPECT_EQ(first, kColoured);
    EXPECT_EQ(error_stream(dir_, "", true), kColoured) << "an empty NO_COLOR counts as unset";
    EXPECT_EQ(error_stream(dir_, "1", true), kPlain);
    EXPECT_EQ(error_stream(dir_, nullptr, false), kPlain) << "a pipe is no terminal";
}

} // namespace

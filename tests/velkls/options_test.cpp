// The command line of velkls: what an editor passes, and what a user asks by hand.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/velkls/run_server.h"

namespace {

TEST(VelklsCommandLine, HelpAndVersion) {
    const ServerRun help = run_velkls(VELKLS_PATH, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: velkls [--stdio]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    const ServerRun version = run_velkls(VELKLS_PATH, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velkls (velkrc) 1.0.0\n");
    EXPECT_EQ(version.err, "");
}

TEST(VelklsCommandLine, AWrongCommandLineIsNamedInOneLineWithStatusTwo) {
    const struct {
        std::vector<std::string> args;
        const char* first_line;
    } cases[] = {
        {{"-x"}, "velkls: unknown option '-x'\n"},
        {{"--stdio", "--frobnicate"}, "velkls: unknown option '--frobnicate'\n"},
        {{"extra"}, "velkls: takes no arguments, but was given 'extra'\n"},
        {{"--", "--help"}, "velkls: takes no arguments, but was given '--help'\n"},
        {{"-"}, "velkls: takes no arguments, but was given '-'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ServerRun wrong = run_velkls(VELKLS_PATH, "", c.args);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_EQ(wrong.err,
                  std::string(c.first_line) + "Try 'velkls --help' for more information.\n");
    }
}

TEST(VelklsCommandLine, StdioIsTheChannelItAlwaysUses) {
    // Many editors pass --stdio; the server then runs as without it.
    const std::string exit = "{\"jsonrpc\":\"2.0\",\"method\":\"exit\"}";
    const ServerRun run = run_velkls(
        VELKLS_PATH, "Content-Length: " + std::to_string(exit.size()) + "\r\n\r\n" + exit,
        {"--stdio"});
    EXPECT_EQ(run.status, 1); // exit without shutdown
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(VelklsCommandLine, AClosedErrorStreamIsOpenedOnDevNull) {
    // Started with descriptor 2 closed, the server puts /dev/null there before
    // it opens anything, so no in-memory document can become its error stream.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        close(null_fd);
        close(2);
        execl(VELKLS_PATH, VELKLS_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/2";
    std::string target;
    // The server waits on its input, so the descriptor stays until the pipe closes.
    for (int attempt = 0; attempt < 500 && target != "/dev/null"; ++attempt) {
        char buffer[256];
        const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
        target = length > 0 ? std::string(buffer, static_cast<size_t>(length)) : "";
        if (target != "/dev/null") usleep(10000);
    }
    close(input[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(target, "/dev/null");
}

TEST(VelklsCommandLine, AnOutputNobodyReadsEndsTheServerWithAReport) {
    // The editor closed its end: the reply cannot be written, and the server
    // says so and exits with status 1 instead of dying of the signal.
    const std::string init =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})";
    const std::string input = "Content-Length: " + std::to_string(init.size()) + "\r\n\r\n" + init;
    int in[2], out[2], err[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    close(out[0]); // nobody reads the replies
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        signal(SIGPIPE, SIG_DFL); // as an editor starts it, whatever this test inherited
        for (int fd : {in[0], in[1], out[1], err[0], err[1]})
            close(fd);
        execl(VELKLS_PATH, VELKLS_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ASSERT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(in[1]);
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    close(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(text, "velkls: cannot write to standard output\n");
}

} // namespace

// The command line of velkls: what an editor passes, and what a user asks by hand.
#include <gtest/gtest.h>

#include "tests/velkls/run_server.h"

namespace {

TEST(VelklsCommandLine, HelpVersionAndUnknownOptions) {
    const ServerRun help = run_velkls(VELKLS_PATH, "", {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: velkls [--stdio]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    const ServerRun version = run_velkls(VELKLS_PATH, "", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velkls 1.0.0\n");
    const ServerRun wrong = run_velkls(VELKLS_PATH, "", {"-x"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err.rfind("velkls: unknown option -x\n", 0), 0u) << wrong.err;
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

} // namespace

// A velkc run ended by a signal in the middle of a large compile: every
// target keeps its earlier bytes, and no temporary file is left in the folder.
// The signal is sent as soon as the first output is being written, which the
// test sees as an open file without a name in the process's descriptors.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using namespace velkc_test;

constexpr int kSections = 300;
constexpr int kEntries = 1500;

std::string target_name(int section) {
    return "out" + std::to_string(section) + ".msg";
}

// kSections message sections of kEntries messages of 40 bytes each.
std::string large_script() {
    std::string text = "begin\n";
    for (int s = 0; s < kSections; ++s) {
        text += "begin message\noutput " + target_name(s) + "\n";
        for (int e = 1; e <= kEntries; ++e)
            text += std::to_string(e) + " \"a message text of forty bytes, or near\"\n";
        text += "end message\n";
    }
    return text + "end\n";
}

// An open file whose name is gone ("... (deleted)"): an output or data file being written.
bool writes_unnamed_file(pid_t pid) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(entry.path(), ec).string();
        if (!ec && target.find("(deleted)") != std::string::npos) return true;
    }
    return false;
}

class InterruptedRun : public InFreshFolder<> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        write_file(dir_ / "big.rc", large_script());
        for (int s = 0; s < kSections; ++s)
            write_file(dir_ / target_name(s), "earlier version of " + target_name(s) + "\n");
    }

    // Starts velkc on the script, sends `sig` once it writes its first output
    // (or its SARIF log), returns the wait status.
    int run_and_signal(int sig, std::vector<std::string> args = {"big.rc"}) {
        const pid_t pid = start_velkc(dir_, args);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!writes_unnamed_file(pid) && std::chrono::steady_clock::now() < give_up) {
        }
        kill(pid, sig);
        return wait_for(pid);
    }

    // Every target is its earlier version, and nothing else is there.
    void expect_targets_intact(std::set<std::string> expected = {"big.rc"}) {
        for (int s = 0; s < kSections; ++s) {
            const std::string name = target_name(s);
            expected.insert(name);
            EXPECT_EQ(read_file(dir_ / name), "earlier version of " + name + "\n");
        }
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.insert(entry.path().filename().string());
        EXPECT_EQ(found, expected);
    }
};

TEST_F(InterruptedRun, SigkillLeavesEveryTargetWhole) {
    const int status = run_and_signal(SIGKILL);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the compile ended before the signal";
    expect_targets_intact();
}

TEST_F(InterruptedRun, SigtermAndSigintLeaveNoTemporaryFile) {
    for (const int sig : {SIGTERM, SIGINT}) {
        const int status = run_and_signal(sig);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
        expect_targets_intact();
    }
}

// The SARIF log is a file like the outputs: the run ends, the earlier log stays.
TEST_F(InterruptedRun, TheSarifLogOfAKilledRunKeepsItsEarlierBytes) {
    write_file(dir_ / "ci.sarif", "an earlier log\n");
    for (const int sig : {SIGKILL, SIGTERM}) {
        const int status = run_and_signal(sig, {"--sarif-output=ci.sarif", "big.rc"});
        EXPECT_TRUE(WIFSIGNALED(status)) << "signal " << sig;
        expect_targets_intact({"big.rc", "ci.sarif"});
        EXPECT_EQ(read_file(dir_ / "ci.sarif"), "an earlier log\n");
    }
}

} // namespace

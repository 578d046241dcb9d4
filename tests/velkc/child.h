#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// What the velkc tests share: a fresh temporary folder, whole files, and the
// built velkc run in a child process on the descriptors a test gives it.
namespace velkc_test {

namespace fs = std::filesystem;

// A new empty folder under $TMPDIR (else /tmp) named after `tag`; empty on failure.
fs::path fresh_folder(const std::string& tag);

std::string read_file(const fs::path& path);

// Every case file (*.test) below `dir`, in name order.
std::vector<fs::path> case_files(const fs::path& dir);
void write_file(const fs::path& path, const std::string& content);

// Where the child's standard streams go, each path taken from its working
// folder; nullptr keeps the test's own. Input is read from byte `in_skip` on;
// output files are created or emptied.
struct Streams {
    const char* in = nullptr;
    off_t in_skip = 0;
    const char* out = nullptr;
    const char* err = nullptr;
};

// A test in a fresh temporary folder of its own, `dir_`, removed after it.
// A fixture that fills the folder calls ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp()) first.
template <typename Base = testing::Test>
class InFreshFolder : public Base {
  protected:
    void SetUp() override {
        dir_ = fresh_folder("velkc-test");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// In a child already set up: runs velkc with `args`; exits 127 where it cannot.
[[noreturn]] void exec_velkc(const std::vector<std::string>& args);

// Starts velkc with `args` in `dir` on `streams`; a child that cannot set them
// up exits 126.
pid_t start_velkc(const fs::path& dir, const std::vector<std::string>& args,
                  const Streams& streams = {});

// Waits for the child, through any interruption; returns its wait status.
int wait_for(pid_t pid);

// The exit status in a wait status, -1 for a child ended by a signal.
int exit_code(int wait_status);

} // namespace velkc_test

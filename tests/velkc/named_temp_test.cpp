// velkc where no folder takes anonymous files (a preloaded library refuses
// every O_TMPFILE open): named temporary files stand in, in TMPDIR for the
// data files and beside each output for the staged outputs, and every one of
// them is gone afterwards, whether the script compiled or not.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/velkc/child.h"

namespace {

using namespace velkc_test;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// `prefix` and the decimal digits of `n` (appended, not prepended: GCC 12
// warns about its own code for "text" + std::string).
std::string numbered(const char* prefix, long n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

std::string u16le(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// `1 "a"`: 2 slots, both 0, and the record.
const std::string kMessageFile =
    u16le(100) + u16le(1) + u16le(2) + u16le(0) + u16le(0) + u16le(2) + "a" + '\0';
// `velkcol 7 1`: no colors, one velkcol record.
const std::string kColorFile = u16le(100) + u16le(3) + u16le(0) + u16le(1) + u16le(7) + u16le(1);

std::string message_section(const std::string& name) {
    return "begin message\noutput " + name + "\n1 \"a\"\nend message\n";
}

std::string color_section(const std::string& name) {
    return "begin color\noutput " + name + "\nvelkcol 7 1\nend color\n";
}

// The script runs in work/, TMPDIR is tmp/, and the streams and the
// library's log lie beside them.
class NamedTemps : public InFreshFolder<> {
  protected:
    // The dynamically linked velkc in work/, its streams on ../out and ../err.
    pid_t start_dynamic_velkc(const std::vector<std::string>& args) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        const int out = open((dir_ / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir_ / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) != 1 || dup2(err, 2) != 2 ||
            chdir((dir_ / "work").c_str()) != 0)
            _exit(126);
        std::vector<char*> argv{const_cast<char*>("velkc")};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(VELKC_DYNAMIC_PATH, argv.data());
        _exit(127);
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        ASSERT_TRUE(fs::create_directory(dir_ / "work"));
        ASSERT_TRUE(fs::create_directory(dir_ / "tmp"));
    }

    int run(const std::vector<std::string>& args) {
        const std::string tmp = (dir_ / "tmp").string();
        const std::string log = (dir_ / "shim.log").string();
        setenv("LD_PRELOAD", VELK_NO_TMPFILE_SHIM, 1);
        setenv("VELK_SHIM_LOG", log.c_str(), 1);
        setenv("TMPDIR", tmp.c_str(), 1);
        // A sanitizer runtime would otherwise insist on being loaded first.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        const pid_t pid = start_dynamic_velkc(args);
        unsetenv("LD_PRELOAD");
        unsetenv("VELK_SHIM_LOG");
        unsetenv("TMPDIR");
        unsetenv("ASAN_OPTIONS");
        const int status = exit_code(wait_for(pid));
        out_ = read_file(dir_ / "out");
        err_ = read_file(dir_ / "err");
        refusals_ = read_file(dir_ / "shim.log");
        fs::remove(dir_ / "shim.log");
        return status;
    }

    std::string out_;
    std::string err_;
    std::string refusals_;
};

TEST_F(NamedTemps, StandInAndAreGoneAfterACompiledScript) {
    write_file(dir_ / "work/s.rc", "begin\n" + message_section("a.msg") + color_section("a.col") +
                                       message_section("b.msg") + "end\n");
    EXPECT_EQ(run({"s.rc"}), 0);
    EXPECT_EQ(err_, "");
    // Two data files and three staged outputs asked for anonymous files.
    EXPECT_GE(std::count(refusals_.begin(), refusals_.end(), '\n'), 5);
    EXPECT_EQ(names_in(dir_ / "work"),
              (std::vector<std::string>{"a.col", "a.msg", "b.msg", "s.rc"}));
    EXPECT_EQ(names_in(dir_ / "tmp"), std::vector<std::string>{});
    EXPECT_EQ(read_file(dir_ / "work/a.msg"), kMessageFile);
    EXPECT_EQ(read_file(dir_ / "work/b.msg"), kMessageFile);
    EXPECT_EQ(read_file(dir_ / "work/a.col"), kColorFile);
}

// A script with an error keeps the earlier output and leaves no named file.
TEST_F(NamedTemps, AreGoneAfterAScriptWithAnError) {
    write_file(dir_ / "work/a.msg", "old");
    write_file(dir_ / "work/s.rc",
               "begin\n" + message_section("a.msg") +
                   "begin message\noutput c.msg\n1 \"a\"\n1 \"b\"\nend message\n"
                   "end\n");
    EXPECT_EQ(run({"s.rc"}), 1);
    EXPECT_NE(refusals_, "");
    EXPECT_EQ(names_in(dir_ / "work"), (std::vector<std::string>{"a.msg", "s.rc"}));
    EXPECT_EQ(names_in(dir_ / "tmp"), std::vector<std::string>{});
    EXPECT_EQ(read_file(dir_ / "work/a.msg"), "old");
}

// More outputs in one script than named files the signal handler keeps track
// of at once on other systems, and scripts one after the other under a low
// limit of descriptors: each staged file holds one descriptor until its
// script ends, and no more.
TEST_F(NamedTemps, ManyOutputsWithinTheDescriptorLimit) {
    std::vector<std::string> args;
    std::vector<std::string> expected;
    for (int script = 0; script < 3; ++script) {
        std::string text = "begin\n";
        for (int i = 0; i < 100; ++i) {
            const std::string name = numbered("s", script) + numbered("o", i) + ".col";
            text += color_section(name);
            expected.push_back(name);
        }
        const std::string name = numbered("s", script) + ".rc";
        write_file(dir_ / "work" / name, text + "end\n");
        args.push_back(name);
        expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 128;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    const int status = run(args);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err_, "");
    EXPECT_EQ(names_in(dir_ / "work"), expected);
    EXPECT_EQ(read_file(dir_ / "work/s2o99.col"), kColorFile);
}

} // namespace

// A script's outputs are put in place all together or not at all: whichever
// link or rename of the commit fails, every target is afterwards exactly as
// it was before the run, and no temporary name is left in any folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file_steps.h"
#include "script/console.h"
#include "tests/velkc/child.h"
#include "velkc/velkc.h"

namespace {

namespace fs = std::filesystem;
using velkc_test::read_file;
using velkc_test::write_file;

// Four outputs in two folders; the first and the third exist beforehand.
const char* const kOutputs[] = {"a.msg", "b.msg", "sub/c.col", "sub/d.col"};
const bool kExists[] = {true, false, true, false};

const char kScript[] = "begin\n"
                       "begin message\noutput a.msg\n1 \"new a\"\nend message\n"
                       "begin message\noutput b.msg\n1 \"new b\"\nend message\n"
                       "begin color\noutput sub/c.col\nvelkcol 1 2\nend color\n"
                       "begin color\noutput sub/d.col\nvelkcol 3 4\nend color\n"
                       "end\n";

// Every path under `dir` with its content ("" for a folder).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string path = entry.path().lexically_relative(dir).string();
        entries[path] = entry.is_directory() ? "" : read_file(entry.path());
    }
    return entries;
}

std::string read_back(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int ch = std::fgetc(file); ch != EOF; ch = std::fgetc(file))
        text += static_cast<char>(ch);
    return text;
}

class Commit : public velkc_test::InFreshFolder<> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        out_dir_ = dir_ / "out";
        script_ = (dir_ / "s.rc").string();
        write_file(script_, kScript);
    }

    // The folder as it stands before every run.
    void prepare() {
        fs::remove_all(out_dir_);
        fs::create_directories(out_dir_ / "sub");
        for (int i = 0; i < 4; ++i)
            if (kExists[i]) write_file(out_dir_ / kOutputs[i], std::string("old ") + kOutputs[i]);
    }

    // velkc -o OUT s.rc in this process, the k-th link or rename failing.
    int run(int k, std::string& err) {
        std::FILE* out = std::tmpfile();
        std::FILE* errors = std::tmpfile();
        const Console before = console();
        console() = Console{out, errors};
        std::string dir = out_dir_.string();
        char program[] = "velkc";
        char option[] = "-o";
        char* argv[] = {program, option, dir.data(), script_.data(), nullptr};
        fail_file_step(k, EIO);
        const int status = velkc_main(4, argv);
        steps_ = file_steps_taken();
        fail_file_step(0, 0);
        console() = before;
        err = read_back(errors);
        std::fclose(out);
        std::fclose(errors);
        return status;
    }

    fs::path out_dir_;
    std::string script_;
    int steps_ = 0;
};

TEST_F(Commit, AnyFailedLinkOrRenameLeavesEveryTargetAsItWas) {
    prepare();
    const std::map<std::string, std::string> before = snapshot(dir_);
    std::string err;
    ASSERT_EQ(run(0, err), 0) << err;
    EXPECT_EQ(err, "");
    // A link for each new file, one for each old version kept, a rename for each.
    ASSERT_EQ(steps_, 4 + 2 + 4);
    const std::map<std::string, std::string> after = snapshot(dir_);
    for (int i = 0; i < 4; ++i) {
        const std::string path = std::string("out/") + kOutputs[i];
        ASSERT_EQ(after.count(path), 1u) << path;
        EXPECT_NE(after.at(path).rfind("old ", 0), 0u) << path << " was not replaced";
    }
    // The outputs, the script and the two folders: no temporary name.
    EXPECT_EQ(after.size(), 4u + 1 + 2);

    // The output each step is about: the links in script order, then the
    // kept old versions (a.msg, sub/c.col), then the renames in script order.
    const char* const step_output[] = {kOutputs[0], kOutputs[1], kOutputs[2], kOutputs[3],
                                       kOutputs[0], kOutputs[2], kOutputs[0], kOutputs[1],
                                       kOutputs[2], kOutputs[3]};
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE("step " + std::to_string(k) + " fails");
        prepare();
        std::string failed_err;
        EXPECT_EQ(run(k, failed_err), 1);
        EXPECT_EQ(failed_err, "velkc: error: cannot write the output file '" + out_dir_.string() +
                                  "/" + step_output[k - 1] + "': Input/output error\n");
        EXPECT_EQ(snapshot(dir_), before);
    }
}

} // namespace

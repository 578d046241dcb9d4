#pragma once
#include <dirent.h>
#include <unistd.h>

#include <string>

#include "tests/script/script_fixture.h"

// Runs a section compiler on a section body from inside the test's folder,
// where the section creates its files, and counts the open descriptors so
// that a way out that leaves a file open shows.
class SectionTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        ASSERT_NE(getcwd(saved_cwd_, sizeof saved_cwd_), nullptr);
        ASSERT_EQ(chdir(path("").c_str()), 0);
    }

    void TearDown() override {
        EXPECT_EQ(chdir(saved_cwd_), 0);
        ScriptTest::TearDown();
    }

    static int open_descriptors() {
        int count = 0;
        DIR* d = opendir("/proc/self/fd");
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
        return count;
    }

    // Opens `body` as the script and notes the descriptors open before the section runs.
    template <typename Compile>
    ErrorCount compile_with(Compile compile, const std::string& body) {
        open_script(body);
        descriptors_before = open_descriptors();
        return compile(src());
    }

    int descriptors_before = 0;

  private:
    char saved_cwd_[4096] = {};
};

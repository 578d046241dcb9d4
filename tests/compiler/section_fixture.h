#pragma once
#include <dirent.h>
#include <unistd.h>

#include <string>

#include "tests/script/script_fixture.h"

// The descriptors this process holds open, so that a way out that leaves a
// file open shows.
inline int open_descriptors() {
    int count = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d))
        if (e->d_name[0] != '.') ++count;
    closedir(d);
    return count;
}

// A script fixture (ScriptTest or one built on it) run from inside the
// test's folder, where the sections create their files.
template <typename Base>
class InTestFolder : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_NE(getcwd(saved_cwd_, sizeof saved_cwd_), nullptr);
        ASSERT_EQ(chdir(this->path("").c_str()), 0);
    }

    void TearDown() override {
        EXPECT_EQ(chdir(saved_cwd_), 0);
        Base::TearDown();
    }

  private:
    char saved_cwd_[4096] = {};
};

// Runs a section compiler on a section body from inside the test's folder,
// and counts the open descriptors before it runs.
template <typename Base>
class SectionFixture : public InTestFolder<Base> {
  protected:
    // Opens `body` as the script and notes the descriptors open, the script's
    // included, before the section runs.
    template <typename Compile>
    ErrorCount compile_with(Compile compile, const std::string& body) {
        this->open_script(body);
        descriptors_before = open_descriptors();
        return compile(this->src());
    }

    int descriptors_before = 0;
};

using SectionTest = SectionFixture<ScriptTest>;

#pragma once
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "script/console.h"
#include "script/source_file.h"

// A fresh temporary folder for the script files of one test, the one
// SourceFile record they are read through, and the console pointed at
// temporary files so the diagnostics can be compared.
class ScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velk-script-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        saved_ = console();
        console().err = std::tmpfile();
        console().out = std::tmpfile();
        ASSERT_NE(console().err, nullptr);
        ASSERT_NE(console().out, nullptr);
    }

    void TearDown() override {
        close_if_open();
        std::fclose(console().err);
        std::fclose(console().out);
        console() = saved_;
        std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void write_file(const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Writes `bytes` as a script and opens it; every test reads through src().
    SourceFile& open_script(const std::string& bytes, const std::string& name = "script.rc") {
        close_if_open();
        write_file(name, bytes);
        name_ = path(name);
        src().name = name_.c_str();
        open_source(src());
        EXPECT_EQ(src().open_failed, 0);
        open_ = src().open_failed == 0;
        return src();
    }

    // Opens the record on a descriptor the test made; the record owns it then.
    SourceFile& open_descriptor(int fd, const std::string& name = "descriptor") {
        close_if_open();
        name_ = name;
        src().name = name_.c_str();
        open_source_fd(src(), fd);
        open_ = src().open_failed == 0;
        return src();
    }

    void close_if_open() {
        if (open_) close_source(src());
        open_ = false;
    }

    SourceFile& src() { return *record_; }

    std::string err_text() { return captured(console().err); }
    std::string out_text() { return captured(console().out); }

  private:
    static std::string captured(std::FILE* f) {
        std::fflush(f);
        const long end = std::ftell(f);
        std::string text(static_cast<size_t>(end), '\0');
        std::rewind(f);
        const size_t got = std::fread(text.data(), 1, text.size(), f);
        text.resize(got);
        std::fseek(f, 0, SEEK_END);
        return text;
    }

    std::string dir_;
    Console saved_{};
    std::unique_ptr<SourceFile> record_ = std::make_unique<SourceFile>();
    std::string name_;
    bool open_ = false;
};

// Every character read_char hands out up to the end of input.
inline std::string read_all(SourceFile& src) {
    std::string chars;
    for (int ch = read_char(src); ch != -1; ch = read_char(src)) {
        EXPECT_GE(ch, 0);
        EXPECT_LE(ch, 255);
        chars.push_back(static_cast<char>(ch));
    }
    return chars;
}

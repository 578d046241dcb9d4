// velkdump's output stream failing: a device that takes nothing as standard
// output, and a disk that fills up part way through the script, also while
// the script replaces one of the files it was read from.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/resource/file_images.h"
#include "tests/resource/scratch_folder.h"
#include "velkdump/run_velkdump.h"

namespace {

std::string read_stream(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    for (int ch = std::fgetc(stream); ch != EOF; ch = std::fgetc(stream))
        text += static_cast<char>(ch);
    return text;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Message 1 "z": slots 0, 0.
Bytes small_message_file() {
    Bytes bytes = indexed_head(1, {0, 0});
    put_message(bytes, "z");
    return bytes;
}

TEST(VelkdumpOutput, StandardOutputThatTakesNothingFailsTheRun) {
    const ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "velkdump_full.msg";
    write_file(path, small_message_file());
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const char* argv[] = {"velkdump", path.c_str()};
    EXPECT_EQ(run_velkdump(2, argv, stdin, full, err), 1);
    EXPECT_EQ(read_stream(err), "velkdump: can't write the output: No space left on device\n");
    std::fclose(err);
    std::fclose(full);
}

// Messages 1 to 200, each 60 letters: a script of about 13 KB.
Bytes large_message_file(std::string& script) {
    Bytes data;
    std::vector<uint16_t> slots{0, 0}; // slot 0 unused, slot 1 the first record
    script = "begin\nbegin message\n  output big.msg\n";
    for (int n = 1; n <= 200; ++n) {
        if (n > 1) slots.push_back(static_cast<uint16_t>(data.size()));
        const std::string text(60, static_cast<char>('a' + n % 26));
        put_message(data, text);
        script += "  " + std::to_string(n) + " \"" + text + "\"\n";
    }
    script += "end message\nend\n";
    Bytes bytes;
    put_u16(bytes, 100);
    put_u16(bytes, 1);
    put_u16(bytes, static_cast<uint16_t>(slots.size()));
    for (const uint16_t slot : slots)
        put_u16(bytes, slot);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Runs the built velkdump on `args` with standard output on `out_path` and
// files limited to `limit` bytes, as a disk that fills up; returns the exit
// status.
int run_with_file_limit(const std::vector<std::string>& args, const std::string& out_path,
                        const std::string& err_path, rlim_t limit) {
    std::vector<char*> argv{const_cast<char*>("velkdump")};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit size{limit, limit};
        signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
        execv(VELKDUMP_PATH, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VelkdumpOutput, DiskFullPartWayIsReportedAndFailsTheRun) {
    std::string script;
    const ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    const std::string in_path = dir + "big.msg";
    write_file(in_path, large_message_file(script));
    ASSERT_GT(script.size(), 8192u);
    const std::string out_path = dir + "velkdump_big.out";
    const std::string err_path = dir + "velkdump_big.err";
    EXPECT_EQ(run_with_file_limit({in_path}, out_path, err_path, 4096), 1);
    EXPECT_EQ(read_file(err_path), "velkdump: can't write the output: File too large\n");
    EXPECT_EQ(read_file(out_path), script.substr(0, 4096));
    // The same run with room for it all writes the whole script.
    EXPECT_EQ(run_with_file_limit({in_path}, out_path, err_path, 1 << 20), 0);
    EXPECT_EQ(read_file(out_path), script);
    EXPECT_EQ(read_file(err_path), "");
}

std::vector<std::string> folder_names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* folder = opendir(dir.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// -o naming the file that is read, through a link: the disk filling up part
// way leaves the file as it was and no temporary file beside it; with room,
// the file holds the script, keeps its permissions, and the link stays a link.
TEST(VelkdumpOutput, ReplacingAnInputIsAllOrNothing) {
    const ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string& dir = folder.path();
    std::string script;
    const Bytes bytes = large_message_file(script);
    const std::string in_path = dir + "big.msg";
    const std::string link_path = dir + "link.msg";
    write_file(in_path, bytes);
    ASSERT_EQ(chmod(in_path.c_str(), 0640), 0);
    ASSERT_EQ(symlink("big.msg", link_path.c_str()), 0);
    const std::string out_path = dir + "out";
    const std::string err_path = dir + "err";
    const std::vector<std::string> args{"-o", link_path, in_path};

    EXPECT_EQ(run_with_file_limit(args, out_path, err_path, 4096), 1);
    EXPECT_EQ(read_file(err_path), "velkdump: can't write the output: File too large\n");
    EXPECT_EQ(read_file(in_path), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"big.msg", "err", "link.msg", "out"}));

    EXPECT_EQ(run_with_file_limit(args, out_path, err_path, 1 << 20), 0);
    EXPECT_EQ(read_file(err_path), "");
    EXPECT_EQ(read_file(out_path), "");
    EXPECT_EQ(read_file(in_path), script);
    struct stat st {};
    ASSERT_EQ(lstat(link_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(in_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder_names(dir), (std::vector<std::string>{"big.msg", "err", "link.msg", "out"}));
}

} // namespace

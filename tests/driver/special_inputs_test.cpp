// The built velkrc run where the end-to-end harness cannot place it: a script
// that arrives through a FIFO or a pipe on standard input, and standard
// descriptors that are closed when the program starts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

// Kills a child that hangs, so a fault shows as a failure, not a stuck suite.
constexpr unsigned kChildSeconds = 60;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A fresh folder for one run, and one beside it for the captured streams.
class SpecialInputs : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/velk-special-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directory(run_dir());
        fs::create_directory(root_ / "streams");
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path run_dir() const { return root_ / "run"; }

    // How the child's descriptors stand when velkrc starts.
    struct Start {
        std::vector<std::string> args;
        int stdin_fd = -1;          // -1: /dev/null
        bool close_out_err = false; // descriptors 1 and 2 closed
        std::string tmpdir;         // TMPDIR for the run, when not empty
    };

    static Start with_args(std::vector<std::string> args) {
        Start start;
        start.args = std::move(args);
        return start;
    }

    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };

    Result run_velkrc(const Start& start) {
        std::string problem;
        const std::string program = e2e::program_path("velkrc", problem);
        EXPECT_EQ(problem, "");
        const fs::path out_path = root_ / "streams" / "out";
        const fs::path err_path = root_ / "streams" / "err";
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(kChildSeconds);
            const int in = start.stdin_fd >= 0 ? start.stdin_fd : open("/dev/null", O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0) _exit(126);
            if (start.close_out_err) {
                close(1);
                close(2);
            } else {
                const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
                close(out);
                close(err);
            }
            if (in > 2) close(in);
            if (!start.tmpdir.empty()) setenv("TMPDIR", start.tmpdir.c_str(), 1);
            if (chdir(run_dir().c_str()) != 0) _exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& arg : start.args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        if (start.stdin_fd >= 0) close(start.stdin_fd);
        Result result;
        int wait_status = 0;
        EXPECT_EQ(waitpid(pid, &wait_status, 0), pid);
        EXPECT_TRUE(WIFEXITED(wait_status)) << "velkrc did not exit normally";
        if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
        result.out = read_file(out_path);
        result.err = read_file(err_path);
        return result;
    }

    // A child that opens `path` for writing (a FIFO blocks it until velkrc
    // opens the other end), writes `bytes` and ends.
    pid_t feed_fifo(const fs::path& path, const std::string& bytes) {
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(kChildSeconds);
            const int fd = open(path.c_str(), O_WRONLY);
            _exit(fd >= 0 && write_all(fd, bytes) ? 0 : 1);
        }
        return pid;
    }

    // The read end of a pipe that a child fills with `bytes` and closes.
    int pipe_fed_by_child(const std::string& bytes, pid_t& writer) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        writer = fork();
        if (writer == 0) {
            alarm(kChildSeconds);
            close(ends[0]);
            // A reader that never reads must not keep the writer waiting forever.
            signal(SIGPIPE, SIG_DFL);
            _exit(write_all(ends[1], bytes) ? 0 : 1);
        }
        close(ends[1]);
        return ends[0];
    }

    static bool ended_well(pid_t pid) {
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The names the run folder holds afterwards, sorted.
    std::vector<std::string> run_dir_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(run_dir()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    void expect_bytes(const std::string& name, const std::string& expected) const {
        const std::string actual = read_file(run_dir() / name);
        EXPECT_TRUE(actual == expected) << e2e::describe_difference(name, expected, actual);
    }

    fs::path root_;
};

std::string word_le(unsigned value) {
    return {static_cast<char>(value & 0xFFu), static_cast<char>(value >> 8 & 0xFFu)};
}

// A text of 40 letters that differs from message to message.
std::string message_text(int number) {
    std::string text(40, 'a');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + (static_cast<size_t>(number) * 7 + i) % 26);
    return text;
}

constexpr int kMessages = 1400;

// 1,400 messages, numbered from the highest down so that the index and the
// data area run in opposite orders, then a color section: about 67 KB, more
// than a pipe holds at once.
std::string big_script() {
    std::string script = "begin\r\nbegin message\r\noutput big.msg\r\n";
    for (int n = kMessages; n >= 1; --n)
        script += std::to_string(n) + " \"" + message_text(n) + "\" /* entry */\r\n";
    return script +
           "end message\r\nbegin color\r\noutput big.col\r\nvelkcol 7 1\r\nend color\r\nend\r\n";
}

// The message file: header 100, 1, 1,401 slots; message n's record of 43
// bytes (length 41, 40 letters, zero) is the (1,401 - n)th in the data area.
std::string big_message_file() {
    std::string bytes = word_le(100) + word_le(1) + word_le(kMessages + 1) + word_le(0);
    for (int n = 1; n <= kMessages; ++n)
        bytes += word_le(static_cast<unsigned>((kMessages - n) * 43));
    for (int n = kMessages; n >= 1; --n)
        bytes += word_le(41) + message_text(n) + std::string(1, '\0');
    return bytes;
}

// Header 100, 3, one color and one velkcol, then the velkcol record 7, 1.
const std::string kBigColorFile =
    word_le(100) + word_le(3) + word_le(0) + word_le(1) + word_le(7) + word_le(1);

TEST_F(SpecialInputs, ScriptFromAFifoCompilesAsFromAFile) {
    const std::string script = big_script();
    ASSERT_GT(script.size(), 65536u);
    ASSERT_EQ(mkfifo((run_dir() / "app.rc").c_str(), 0600), 0);
    const pid_t writer = feed_fifo(run_dir() / "app.rc", script);
    const Result result = run_velkrc(with_args({"-c", "app.rc"}));
    EXPECT_TRUE(ended_well(writer));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    ASSERT_EQ(run_dir_names(), (std::vector<std::string>{"app.rc", "big.col", "big.msg"}));
    expect_bytes("big.msg", big_message_file());
    expect_bytes("big.col", kBigColorFile);

    // The same bytes from a regular file give the same files.
    fs::remove(run_dir() / "app.rc");
    fs::remove(run_dir() / "big.msg");
    write_file(run_dir() / "app.rc", script);
    const Result from_file = run_velkrc(with_args({"-c", "app.rc"}));
    EXPECT_EQ(from_file.status, 0);
    EXPECT_EQ(from_file.err, "");
    expect_bytes("big.msg", big_message_file());
}

// `velkrc -c /dev/stdin` on a pipe: the diagnostics of both passes name the
// same lines as from a file, and the script is read on to its end.
TEST_F(SpecialInputs, ScriptFromAPipeOnStandardInput) {
    // Line 4 holds a stray ';', which each pass reports.
    const std::string script = big_script();
    const std::string faulty =
        script.substr(0, script.find("1400 ")) + ";\r\n" + script.substr(script.find("1400 "));
    pid_t writer = 0;
    const int in = pipe_fed_by_child(faulty, writer);
    Start start = with_args({"-c", "/dev/stdin"});
    start.stdin_fd = in;
    const Result result = run_velkrc(start);
    EXPECT_TRUE(ended_well(writer));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Do not know what to do with ; on line 4\n"
                          "Do not know what to do with ; on line 4\n");
    ASSERT_EQ(run_dir_names(), (std::vector<std::string>{"big.col", "big.msg"}));
    expect_bytes("big.msg", big_message_file());
    expect_bytes("big.col", kBigColorFile);
}

// Without a folder for the copy, a script on a pipe cannot be read twice:
// it is reported as a script that cannot be opened, and the run goes on.
TEST_F(SpecialInputs, PipeThatCannotBeCopiedIsNotOpened) {
    write_file(run_dir() / "next.rc", "begin begin color output next.col end color end");
    pid_t writer = 0;
    const int in = pipe_fed_by_child(big_script(), writer);
    Start start = with_args({"-c", "/dev/stdin", "-c", "next.rc"});
    start.stdin_fd = in;
    start.tmpdir = (root_ / "missing").string();
    const Result result = run_velkrc(start);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Can't open /dev/stdin");
    ASSERT_EQ(run_dir_names(), (std::vector<std::string>{"next.col", "next.rc"}));
    expect_bytes("next.col", word_le(100) + word_le(3) + word_le(0) + word_le(0));
}

// With descriptors 1 and 2 closed, the script and the message file would
// take their places and the diagnostics would be written into the compiled
// file. The script holds a stray ';' (reported on the error stream by both
// passes) and an unknown section keyword (reported on both streams).
TEST_F(SpecialInputs, ClosedOutputAndErrorStreamsLeaveTheFilesClean) {
    write_file(run_dir() / "app.rc", "begin\n"
                                     "begin message\n"
                                     "output app.msg\n"
                                     "; 1 \"Hi\"\n"
                                     "end message\n"
                                     "begin bogus\n"
                                     "end\n");
    Start start = with_args({"-c", "app.rc"});
    start.close_out_err = true;
    const Result result = run_velkrc(start);
    EXPECT_EQ(result.status, 0);
    ASSERT_EQ(run_dir_names(), (std::vector<std::string>{"app.msg", "app.rc"}));
    // Header 100, 1, two slots (both 0: message 1's record comes first), then
    // the record: length 3, "Hi", zero.
    expect_bytes("app.msg", word_le(100) + word_le(1) + word_le(2) + word_le(0) + word_le(0) +
                                word_le(3) + "Hi" + std::string(1, '\0'));
    expect_bytes("app.rc", "begin\nbegin message\noutput app.msg\n; 1 \"Hi\"\nend message\n"
                           "begin bogus\nend\n");
}

} // namespace

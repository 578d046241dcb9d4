// velkfmt's --diff, and what -i does to the files it is given: a file that
// would not change keeps its time, a rewritten one keeps its mode and its
// link, and a write that fails (a file size limit stands in for a full disk)
// leaves the file as it was with nothing beside it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMessy[] = "begin begin message output m.msg 1 \"m\" end message end\n";
constexpr char kLaidOut[] = "begin\nbegin message\n  output m.msg\n  1 \"m\"\nend message\nend\n";

struct Folder {
    fs::path path;
    Folder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/velkfmt-test-XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }
};

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Result {
    int status;
    std::string err;
};

// Runs velkfmt in `folder` with `args`; `file_limit` > 0 caps the size of
// any file it writes, as a full disk would stop the write.
Result run_velkfmt(const fs::path& folder, std::vector<std::string> args, rlim_t file_limit = 0) {
    int err_pipe[2];
    if (pipe(err_pipe) != 0) return Result{-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (file_limit > 0) {
            const rlimit limit{file_limit, file_limit};
            setrlimit(RLIMIT_FSIZE, &limit);
            signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        }
        dup2(err_pipe[1], 2);
        close(err_pipe[0]);
        close(err_pipe[1]);
        std::vector<char*> argv{const_cast<char*>(VELKFMT_PATH)};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(VELKFMT_PATH, argv.data());
        _exit(127);
    }
    close(err_pipe[1]);
    std::string err;
    char block[4096];
    for (ssize_t got; (got = read(err_pipe[0], block, sizeof block)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        err.append(block, static_cast<size_t>(got));
    }
    close(err_pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Diff, PrintsAUnifiedDiffOfEachFileThatWouldChange) {
    e2e::Run run;
    run.program = "velkfmt";
    run.args = {"--diff", "done.rc", "app.rc"};
    run.inputs = {{e2e::EntryKind::File, "done.rc", kLaidOut},
                  {e2e::EntryKind::File, "app.rc",
                   "begin\nbegin message\n  output a.msg\n  1 \"one\"\n  2 \"two\"\n  3 \"three\"\n"
                   "  4 \"four\"\n  5 \"five\"\n6 \"six\"\nend message\nend\n"}};
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
    ASSERT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Three lines of context on each side of the one changed line, lines from 1.
    EXPECT_EQ(outcome.out, "--- app.rc\n+++ app.rc\n@@ -6,6 +6,6 @@\n"
                           "   3 \"three\"\n   4 \"four\"\n   5 \"five\"\n"
                           "-6 \"six\"\n+  6 \"six\"\n"
                           " end message\n end\n");
    // Nothing is written: the folder holds the inputs as they were.
    ASSERT_EQ(outcome.entries.size(), 2u);
    EXPECT_EQ(e2e::find_entry(outcome, "app.rc")->content, run.inputs[1].content);
}

std::vector<fs::path> case_files() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(VELK_E2E_CASES_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".test")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every script of the suite that velkc finds an error in gets from velkfmt
// the reports velkc prints, byte for byte, and exit status 1. Reports that
// only a compile writing files can make (about outputs) are velkc's alone.
TEST(Errors, AreReportedAsVelkcReportsThem) {
    int compared = 0;
    for (const fs::path& file : case_files()) {
        e2e::CaseFile parsed;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(read_bytes(file), parsed, error)) << file << ": " << error;
        const std::vector<e2e::Entry>& inputs = parsed.runs.front().run.inputs;
        for (const e2e::Entry& script : inputs) {
            if (script.kind != e2e::EntryKind::File || script.path.find('/') != std::string::npos)
                continue;
            e2e::Run check;
            check.program = "velkc";
            check.args = {"--check", "--color=never", "--", script.path};
            check.inputs = inputs;
            const e2e::Outcome velkc = e2e::run_in_fresh_folder(check);
            if (velkc.status != 1 || velkc.err.find("output") != std::string::npos ||
                velkc.err.find("velkc:") != std::string::npos)
                continue;
            e2e::Run format = check;
            format.program = "velkfmt";
            format.args = {"--", script.path};
            const e2e::Outcome velkfmt = e2e::run_in_fresh_folder(format);
            EXPECT_EQ(velkfmt.status, 1) << file << ", " << script.path;
            EXPECT_EQ(velkfmt.out, "") << file << ", " << script.path;
            EXPECT_EQ(velkfmt.err, velkc.err) << file << ", " << script.path;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

TEST(InPlace, AFileThatWouldNotChangeKeepsItsTime) {
    Folder folder;
    const fs::path file = folder.write("done.rc", kLaidOut);
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), old_times, 0), 0);
    const Result result = run_velkfmt(folder.path, {"-i", "done.rc"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
}

TEST(InPlace, ARewrittenFileKeepsItsModeAndALinkStaysALink) {
    Folder folder;
    const fs::path file = folder.write("app.rc", kMessy);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    fs::create_symlink("app.rc", folder.path / "link.rc");
    const Result result = run_velkfmt(folder.path, {"-i", "link.rc"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_bytes(file), kLaidOut);
    EXPECT_TRUE(fs::is_symlink(folder.path / "link.rc"));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(folder.path), (std::vector<std::string>{"app.rc", "link.rc"}));
}

TEST(InPlace, AWriteThatFailsLeavesTheFileAsItWas) {
    Folder folder;
    const fs::path file = folder.write("app.rc", kMessy);
    // The laid-out text is longer than the file and than the limit.
    const Result result = run_velkfmt(folder.path, {"-i", "app.rc"}, sizeof kMessy - 1);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velkfmt: error: cannot rewrite 'app.rc': File too large\n");
    EXPECT_EQ(read_bytes(file), kMessy);
    EXPECT_EQ(names_in(folder.path), (std::vector<std::string>{"app.rc"}));
}

} // namespace

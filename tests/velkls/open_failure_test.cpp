// velkls finds every output that velkrc's open refuses, at the same name as
// velkc does, in the document's own folder, and writes nothing there.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "script/report.h"
#include "tests/velkc/open_failures.h"
#include "velkls/compile_memory.h"

namespace {

namespace fs = std::filesystem;
using open_failures::Failure;

void make_entries(const fs::path& dir, const std::vector<e2e::Entry>& entries) {
    for (const e2e::Entry& entry : entries) {
        const fs::path path = dir / entry.path;
        fs::create_directories(path.parent_path());
        switch (entry.kind) {
        case e2e::EntryKind::File: std::ofstream(path, std::ios::binary) << entry.content; break;
        case e2e::EntryKind::Dir: fs::create_directories(path); break;
        case e2e::EntryKind::Symlink: fs::create_symlink(entry.content, path); break;
        }
    }
}

// Every path under `dir`, so that a test sees nothing was made there.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        paths.push_back(entry.path().lexically_relative(dir).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class VelklsOpenFailure : public testing::TestWithParam<Failure> {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velkls-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(VelklsOpenFailure, IsReportedAtTheNameInEverySection) {
    const Failure& failure = GetParam();
    make_entries(dir_, failure.entries);
    const std::vector<std::string> before = listing(dir_);
    for (int at = 0; at < 3; ++at) {
        SCOPED_TRACE("section " + std::to_string(at + 1));
        CompileRun run;
        ASSERT_TRUE(
            compile_in_memory(open_failures::script(failure, at), (dir_ / "s.rc").string(), run));
        ASSERT_EQ(run.reports.size(), 1u);
        const CompiledReport& report = run.reports[0];
        EXPECT_EQ(report.id, static_cast<int16_t>(ReportId::CANT_OPEN_OUTPUT));
        EXPECT_EQ(report.line, open_failures::name_line(at));
        EXPECT_EQ(report.column, 8);
        EXPECT_EQ(report.text,
                  "cannot create the output file '" + failure.name + "': " + failure.reason);
        EXPECT_EQ(run.errors, 1);
        // Every output but the refused one was opened, those behind it too.
        EXPECT_EQ(run.outputs.size(), 2u);
        EXPECT_EQ(listing(dir_), before);
    }
}

// What a compile of `script` as `path` reports, one "line|text" a report, in a
// child that runs as `uid` when that is not 0, so that root meets permissions.
std::string reports_as(uid_t uid, gid_t gid, const std::string& script, const std::string& path) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        if (uid != 0 && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(125);
        CompileRun run;
        std::string lines = compile_in_memory(script, path, run) ? "" : "not compiled\n";
        for (const auto& report : run.reports)
            lines += std::to_string(report.line) + "|" + report.text + "\n";
        const bool sent =
            write(pipe_fds[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
        _exit(sent ? 0 : 124);
    }
    close(pipe_fds[1]);
    std::string lines;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        lines.append(buffer, static_cast<size_t>(got));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return lines;
}

// Only a user without privileges meets these: run as root, the compile runs as nobody.
TEST_F(VelklsOpenFailure, AnOutputThatCannotBeWrittenIsReportedAtItsName) {
    uid_t uid = 0;
    gid_t gid = 0;
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || nobody->pw_uid == 0)
            GTEST_SKIP() << "run as root, and there is no user 'nobody' to compile as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    fs::create_directories(dir_ / "rodir");
    std::ofstream(dir_ / "ro.col") << "old\n";
    if (uid != 0) {
        lchown(dir_.c_str(), uid, gid);
        for (const auto& entry : fs::recursive_directory_iterator(dir_))
            lchown(entry.path().c_str(), uid, gid);
    }
    chmod((dir_ / "ro.col").c_str(), 0444);
    chmod((dir_ / "rodir").c_str(), 0555);
    for (const char* name : {"ro.col", "rodir/new.col"}) {
        SCOPED_TRACE(name);
        const Failure failure{"", name, {}, "Permission denied", true, {}, false};
        EXPECT_EQ(reports_as(uid, gid, open_failures::script(failure, 1), (dir_ / "s.rc").string()),
                  std::to_string(open_failures::name_line(1)) + "|cannot create the output file '" +
                      name + "': Permission denied\n");
    }
    chmod((dir_ / "rodir").c_str(), 0755);
}

// A document whose folder is not here has no folder to look in: nothing is refused.
TEST(VelklsOpenFailureElsewhere, ADocumentWithoutAFolderHereHasItsNamesTakenAsTheyStand) {
    CompileRun run;
    const Failure failure = open_failures::failures()[0];
    ASSERT_TRUE(
        compile_in_memory(open_failures::script(failure, 0), "/nonexistent/velkls/s.rc", run));
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(run.outputs.size(), 3u);
}

// velkls takes names from the document's folder; -o has no place there.
INSTANTIATE_TEST_SUITE_P(Table, VelklsOpenFailure,
                         testing::ValuesIn(open_failures::script_failures()),
                         [](const testing::TestParamInfo<Failure>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 name += (*p == ' ') ? '_' : *p;
                             return name;
                         });

} // namespace

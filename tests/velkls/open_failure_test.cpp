// velkls finds every output that velkrc's open refuses, at the same name as
// velkc does, in the document's own folder, and writes nothing there.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
        // The outputs before it were opened; the refused one and those behind it were not.
        EXPECT_EQ(run.outputs.size(), static_cast<size_t>(at));
        EXPECT_EQ(listing(dir_), before);
    }
}

// Only a user without privileges meets these; root skips them.
TEST_F(VelklsOpenFailure, AnOutputThatCannotBeWrittenIsReportedAtItsName) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write where permissions forbid it";
    fs::create_directories(dir_ / "rodir");
    std::ofstream(dir_ / "ro.col") << "old\n";
    chmod((dir_ / "ro.col").c_str(), 0444);
    chmod((dir_ / "rodir").c_str(), 0555);
    for (const char* name : {"ro.col", "rodir/new.col"}) {
        SCOPED_TRACE(name);
        const Failure failure{"", name, {}, "Permission denied", true, {}, false};
        CompileRun run;
        ASSERT_TRUE(
            compile_in_memory(open_failures::script(failure, 1), (dir_ / "s.rc").string(), run));
        ASSERT_EQ(run.reports.size(), 1u);
        EXPECT_EQ(run.reports[0].line, open_failures::name_line(1));
        EXPECT_EQ(run.reports[0].text,
                  std::string("cannot create the output file '") + name + "': Permission denied");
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

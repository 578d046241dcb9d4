// The SARIF log fed with reports directly: a related place (a number's first
// use) and a fix (the word a "did you mean" proposes), which the compiler's
// own reports may carry, and texts that JSON must escape.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/velkc/child.h"
#include "velkc/sarif_log.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velkc_test::InFreshFolder;

// "1" used twice (lines 4 and 5), and 'mesage' where 'message' belongs.
constexpr char kScript[] = "begin\n"          // bytes 0-5
                           "begin message\n"  // 6-19
                           "output app.msg\n" // 20-34
                           "1 \"\xC3\xA9\"\n" // 35-41: '1' at 35, the string at 37-40
                           "1 \"b\"\n"        // 42-47
                           "end mesage\n"     // 48-58: 'mesage' at 52-57
                           "end\n";

// Where a symbol lies, as the reader gives it: first and last byte.
ReportPlace place(int32_t line, int64_t line_offset, int64_t first, int64_t last) {
    // The columns count bytes from 1: 'mesage' at bytes 52-57 of the line that starts at 48 gets
    // columns 5 and 10. The log must give characters instead, which equal these only where the
    // line is ASCII up to that point.
    const auto column = [&](int64_t offset) {
        return static_cast<int32_t>(offset - line_offset + 1);
    };
    return ReportPlace{SourcePoint{line, column(first), first, line_offset},
                       SourcePoint{line, column(last), last, line_offset}, line, true};
}

// Each test runs SetUp, calls add or feeds the log itself, then calls finish once and looks at the
// run it returns. The file is read back only after finish_sarif_log, so nothing may be added
// later.
class SarifLogFed : public InFreshFolder<> {
  protected:
    void SetUp() override {
        // A fatal failure in the base only returns from the base; the macro passes it on, so
        // nothing below works with a folder that is not there.
        ASSERT_NO_FATAL_FAILURE(InFreshFolder::SetUp());
        velkc_test::write_file(dir_ / "app.rc", kScript);
        // Kept open for the whole test, since add hands the descriptor over with each report.
        script_fd_ = open((dir_ / "app.rc").c_str(), O_RDONLY);
        ASSERT_GE(script_fd_, 0);
        log_path_ = (dir_ / "app.sarif").string();
        ASSERT_EQ(start_sarif_log(log_, false, log_path_.c_str()), 0);
        set_sarif_script(log_, "app.rc");
    }
    void TearDown() override {
        // gtest calls TearDown even when SetUp stopped early, and then the descriptor may still be
        // -1.
        if (script_fd_ >= 0) close(script_fd_);
        InFreshFolder::TearDown();
    }
    json finish() {
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // that returns json cannot do.
        EXPECT_EQ(finish_sarif_log(log_, 1), 0);
        const std::string text = velkc_test::read_file(log_path_);
        // Kept for the SARIF multitool, as the other SARIF tests keep theirs.
        if (const char* keep = std::getenv("VELKC_SARIF_LOG_DIR"))
            velkc_test::write_file(
                fs::path(keep) /
                    ("sarif-log-" +
                     std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     ".sarif"),
                text);
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // next line reports as a failure.
        const json log = json::parse(text, nullptr, false);
        EXPECT_FALSE(log.is_discarded());
        return log.is_discarded() ? json() : log["runs"][0];
    }
    void add(ReportId id, const ReportPlace& where, const char* text, const ReportPlace& related,
             const char* fix) {
        // The braces clear whatever members are not set below.
        Report report{};
        report.id = id;
        // The severity comes from the table's row for the id, so a test cannot pair an id with a
        // level of its own.
        report.severity = report_row(id).severity;
        report.script = "app.rc";
        report.place = where;
        report.related = related;
        report.fix = fix;
        add_sarif_result(log_, report, script_fd_, text, std::strlen(text));
    }

    // Shared by all tests of the fixture, so start_sarif_log in SetUp has to drop the results of
    // the test before; the exact result counts below depend on it.
    static SarifLog log_; // buffers of some kilobytes
    int script_fd_ = -1;
    std::string log_path_;
};

SarifLog SarifLogFed::log_;

// The end column is one past the last character. A missing byte offset shows as -1 because 0 is a
// real offset, while lines and columns start at 1, so 0 can stand for a missing one.
std::string region_text(const json& region) {
    return std::to_string(region.value("startLine", 0)) + ":" +
           std::to_string(region.value("startColumn", 0)) + "-" +
           std::to_string(region.value("endColumn", 0)) + " bytes " +
           std::to_string(region.value("byteOffset", -1)) + "+" +
           std::to_string(region.value("byteLength", -1));
}

TEST_F(SarifLogFed, TheFirstUseOfADuplicateNumberIsARelatedLocation) {
    add(ReportId::MESSAGE_DUPLICATED, place(5, 42, 42, 42),
        "message number 1 is used twice; the section ends here", place(4, 35, 35, 35), nullptr);
    // A related place in multi-byte text: the string "é" is three characters, four bytes.
    add(ReportId::MESSAGE_DUPLICATED, place(5, 42, 42, 42), "again", place(4, 35, 37, 40), nullptr);
    const json run = finish();
    // Fatal, because indexing a const json array past its end is undefined.
    ASSERT_EQ(run["results"].size(), 2u);
    const json& result = run["results"][0];
    EXPECT_EQ(result.value("ruleId", ""), "MESSAGE_DUPLICATED");
    EXPECT_EQ(region_text(result["locations"][0]["physicalLocation"]["region"]),
              "5:1-2 bytes 42+1");
    ASSERT_EQ(result["relatedLocations"].size(), 1u);
    const json& related = result["relatedLocations"][0];
    EXPECT_EQ(related["physicalLocation"]["artifactLocation"].value("uri", ""), "app.rc");
    EXPECT_EQ(region_text(related["physicalLocation"]["region"]), "4:1-2 bytes 35+1");
    EXPECT_EQ(related["message"].value("text", ""), "first used here");
    EXPECT_FALSE(result.contains("fixes"));
    // Quote, é and quote take columns 3 to 5, so the end is 6; counted in bytes it would be 7. The
    // length stays in bytes: 37 to 40 is 4.
    EXPECT_EQ(region_text(run["results"][1]["relatedLocations"][0]["physicalLocation"]["region"]),
              "4:3-6 bytes 37+4");
}

TEST_F(SarifLogFed, ADidYouMeanIsAFixThatReplacesTheSymbol) {
    add(ReportId::EXPECTED_SYMBOL, place(6, 48, 52, 57),
        "expected 'message', found the word 'mesage'", ReportPlace{}, "message");
    const json run = finish();
    ASSERT_EQ(run["results"].size(), 1u);
    const json& result = run["results"][0];
    // The empty place passed as the related one must leave no member behind, not an empty array.
    EXPECT_FALSE(result.contains("relatedLocations"));
    ASSERT_EQ(result["fixes"].size(), 1u);
    const json& fix = result["fixes"][0];
    EXPECT_EQ(fix["description"].value("text", ""), "replace with 'message'");
    ASSERT_EQ(fix["artifactChanges"].size(), 1u);
    const json& change = fix["artifactChanges"][0];
    EXPECT_EQ(change["artifactLocation"].value("uri", ""), "app.rc");
    ASSERT_EQ(change["replacements"].size(), 1u);
    const json& replacement = change["replacements"][0];
    // The region covers exactly the misspelt word: columns 5 to 10 with the end at 11, and 57 - 52
    // + 1 = 6 bytes. One byte more would swallow the line feed.
    EXPECT_EQ(region_text(replacement["deletedRegion"]), "6:5-11 bytes 52+6");
    EXPECT_EQ(replacement["insertedContent"].value("text", ""), "message");
}

// Quotes, backslashes and control bytes are escaped; a byte that is no UTF-8
// becomes U+FFFD, well-formed UTF-8 stays as it is.
TEST_F(SarifLogFed, TextsAreEscapedIntoValidJson) {
    add_sarif_placeless(log_, ReportId::CANT_WRITE, "cannot write 'a\"b\\c\x01\t\xFF\xC3\xA9.msg'");
    add_sarif_failure(log_, "cannot read \"x\"\n", false);
    const json run = finish();
    // Only the placeless report counts as a result; the failure goes to the notifications of the
    // invocation.
    ASSERT_EQ(run["results"].size(), 1u);
    // The parser has already undone the escapes, so this compares the decoded text: the lone FF
    // has become the three bytes EF BF BD, and the C3 A9 after it is intact.
    EXPECT_EQ(run["results"][0]["message"].value("text", ""),
              "cannot write 'a\"b\\c\x01\t\xEF\xBF\xBD\xC3\xA9.msg'");
    EXPECT_FALSE(run["results"][0].contains("locations"));
    const json& note = run["invocations"][0]["toolExecutionNotifications"][0];
    EXPECT_EQ(note["message"].value("text", ""), "cannot read \"x\"\n");
    EXPECT_FALSE(note.contains("locations"));
    // The default is true so that a missing member fails the test as well.
    EXPECT_EQ(run["invocations"][0].value("executionSuccessful", true), false);
}

} // namespace

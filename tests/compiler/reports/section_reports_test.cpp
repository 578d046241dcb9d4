#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "compiler/compile_script.h"
#include "tests/compiler/section_fixture.h"
#include "tests/script/report_collector.h"

namespace {

using RS = ReportSeverity;

// What a test expects of one report: its id and severity, where its symbol
// begins, the line velkrc names, and whether it repeats text read before.
struct Want {
    ReportId id;
    RS severity;
    int32_t line;
    int32_t column;
    int32_t classic_line;
    bool reread;
};

struct ScriptCase {
    const char* name;
    std::string script;
    bool largest_mode;
    std::vector<Want> reports;
};

// Every script is one line per row, each ending in a line feed.
const ScriptCase kCases[] = {
    {"misspelled_head_and_unknown_section",
     "begin\n"
     "bgin message\n"
     "output demo.msg\n"
     "1 \"x\"\n"
     "end message\n"
     "begin colour\n"
     "end\n",
     false,
     {{ReportId::EXPECTED_SYMBOL, RS::ERROR, 2, 1, 2, false},
      {ReportId::UNKNOWN_SECTION, RS::ERROR, 6, 7, 7, false}}},
    {"message_text_not_a_string",
     "begin\n"
     "begin message\n"
     "output a.msg\n"
     "1 \"x\"\n"
     "2 word\n"
     "end message\n"
     "end\n",
     false,
     // The counting pass stops at the word; the writing pass reads it again,
     // stores its text, and finds 2 beyond the index that the count sized.
     {{ReportId::EXPECTED_TEXT, RS::WARNING, 5, 3, 6, false},
      {ReportId::EXPECTED_TEXT, RS::WARNING, 5, 3, 6, true},
      {ReportId::NUMBER_OUT_OF_RANGE, RS::ERROR, 5, 1, 6, true}}},
    {"duplicate_message_number",
     "begin\n"
     "begin message\n"
     "output a.msg\n"
     "  4 \"x\"\n"
     "  4 \"y\"\n"
     "end message\n"
     "end\n",
     false,
     // The section ends at the duplicate; the `end` of `end message` then
     // stands where the script's final `end` is recognised.
     {{ReportId::MESSAGE_DUPLICATED, RS::ERROR, 5, 3, 5, true}}},
    {"stray_character_read_twice",
     "begin\n"
     "begin message\n"
     "output a.msg\n"
     "1 \"x\" ;\n"
     "end message\n"
     "end\n",
     false,
     {{ReportId::UNKNOWN_CHAR, RS::WARNING, 4, 7, 4, false},
      {ReportId::UNKNOWN_CHAR, RS::WARNING, 4, 7, 4, true}}},
    {"velkcol_value_not_a_number",
     "begin\n"
     "begin color\n"
     "output a.col\n"
     "velkcol 1 x\n"
     "end color\n"
     "end\n",
     false,
     {{ReportId::EXPECTED_VALUE, RS::WARNING, 4, 11, 5, false},
      {ReportId::EXPECTED_VALUE, RS::WARNING, 4, 11, 5, true}}},
    {"color_without_rgb_type",
     "begin\n"
     "begin color\n"
     "output a.col\n"
     "color 1 2 3 4 5\n"
     "end color\n"
     "end\n",
     false,
     // The count stops at 2; the frame then reads the rest as section heads.
     {{ReportId::COLOR_COUNT_ERROR, RS::ERROR, 4, 9, 4, false},
      {ReportId::EXPECTED_SYMBOL, RS::ERROR, 4, 11, 4, false},
      {ReportId::UNKNOWN_SECTION, RS::ERROR, 4, 13, 4, false},
      {ReportId::EXPECTED_SYMBOL, RS::ERROR, 4, 15, 5, false},
      {ReportId::UNKNOWN_SECTION, RS::ERROR, 5, 1, 5, false},
      {ReportId::EXPECTED_SYMBOL, RS::ERROR, 5, 5, 6, false},
      {ReportId::UNKNOWN_SECTION, RS::ERROR, 6, 1, 7, false},
      {ReportId::UNEXPECTED_END, RS::ERROR, 7, 1, 7, false}}},
    {"input_ends_after_the_first_begin",
     "begin\n",
     false,
     {{ReportId::UNEXPECTED_END, RS::ERROR, 2, 1, 2, false}}},
    {"largest_mode_result",
     "begin\n"
     "begin message\n"
     "output a.msg\n"
     "3 \"x\"\n"
     "end message\n"
     "end\n",
     true,
     {{ReportId::HIGHEST_MESSAGE, RS::RESULT, 5, 5, 6, false}}},
};

// Compiles each script in the test's folder, where its sections write.
class SectionReportsTest : public InTestFolder<ScriptTest> {
  protected:
    void TearDown() override {
        largest_mode = 0;
        InTestFolder<ScriptTest>::TearDown();
    }
};

TEST_F(SectionReportsTest, EachReportNamesItsSymbolAndItsSeverity) {
    for (const ScriptCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ReportCollector collected;
        collected.install(src());
        largest_mode = c.largest_mode ? 1 : 0;
        compile_script(open_script(c.script));
        src().sink = ReportSink{};
        ASSERT_EQ(collected.reports.size(), c.reports.size());
        for (size_t i = 0; i < c.reports.size(); ++i) {
            SCOPED_TRACE(i);
            const CollectedReport& got = collected.reports[i];
            const Want& want = c.reports[i];
            EXPECT_STREQ(report_row(got.id).name, report_row(want.id).name);
            EXPECT_EQ(got.severity, want.severity);
            EXPECT_EQ(got.begin.line, want.line);
            EXPECT_EQ(got.begin.column, want.column);
            EXPECT_EQ(got.classic_line, want.classic_line);
            EXPECT_EQ(got.reread, want.reread);
        }
    }
    EXPECT_EQ(err_text(), "");
    EXPECT_EQ(out_text(), "");
}

} // namespace

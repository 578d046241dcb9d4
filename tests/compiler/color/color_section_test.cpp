// What each failure of a color section adds to the count the section returns,
// one row per failure; a weight changed from 1 to 0 or 2 fails its row. The
// writing pass's own failures have their rows in writing_pass_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "compiler/color_section.h"
#include "compiler/compile_script.h"
#include "script/error_count.h"
#include "tests/compiler/section_fixture.h"

namespace {

class ColorSectionTest : public SectionTest {
  protected:
    ErrorCount compile(const std::string& body) { return compile_with(compile_colors, body); }
};

struct CountCase {
    const char* what;
    std::string body; // the section after `color`
    ErrorCount errors;
    const char* message; // the failure's own diagnostic, which the run must print
};

std::string repeated(const std::string& statement, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += statement;
    return text;
}

TEST_F(ColorSectionTest, EachFailureAddsItsWeightToTheCount) {
    const CountCase cases[] = {
        {"complete", "output a.col color 1 rgb 1 2 3 velkcol 4 5 end color", 0, ""},
        // Both passes report each, and neither counts it.
        {"wrong symbols in number positions",
         "output a.col color 1 rgb 1 \"x\" 3 velkcol y 2 end color", 0,
         "Expected symbol is NUM on line 1\n"},
        {"output and the name missing", "end color", 2, "Color file processing aborted\n"},
        {"the name missing", "output \"a.col\" end color", 1, "Color file processing aborted\n"},
        {"file cannot be opened", "output dir.col end color", 1, "Can't open dir.col\n"},
        {"count meets the end of input", "output a.col color 1 rgb 1 2 3", 1,
         "Unexpected file problem\nError counting color values\n"},
        {"unknown RGB type", "output a.col color 1 hsv 1 2 3 end color", 1,
         "Error counting color values\n"},
        {"stray symbol at a statement's start", "output a.col 5 end color", 1,
         "Error counting color values\n"},
        {"end not followed by color", "output a.col end menu", 1,
         "Expected symbol ison line 1\nError counting color values\n"},
        {"too many color statements",
         "output a.col\n" + repeated("color 1 wincol 2\n", 32768) + "end color", 1,
         "Too many color statements on line 32769\n"},
        {"too many velkcol statements",
         "output a.col\n" + repeated("velkcol 1 2\n", 32768) + "end color", 1,
         "Too many velkcol statements on line 32769\n"},
        {"file cannot be written", "output full.col color 1 rgb 1 2 3 end color", 1,
         "Can't write full.col\n"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(mkdir(path("dir.col").c_str(), 0755), 0);
        ASSERT_EQ(symlink("/dev/full", path("full.col").c_str()), 0);
        EXPECT_EQ(compile(c.body), c.errors);
        EXPECT_NE(err_text().find(c.message), std::string::npos) << err_text();
        EXPECT_EQ(open_descriptors(), descriptors_before);
        TearDown();
        SetUp();
    }
}

// The color section ignores largest mode: the same count as under -c.
TEST_F(ColorSectionTest, LargestModeCountsAsCompiling) {
    largest_mode = 1;
    const ErrorCount errors = compile("output a.col color 1 hsv 1 2 3 end color");
    largest_mode = 0;
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(out_text(), "");
}

} // namespace

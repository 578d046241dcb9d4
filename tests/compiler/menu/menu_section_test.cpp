// What each failure of a menu section adds to the count the section returns,
// one row per failure; a weight changed from 1 to 0 or 2 fails its row.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "compiler/compile_script.h"
#include "compiler/menu_section.h"
#include "script/error_count.h"
#include "tests/compiler/section_fixture.h"

namespace {

// Runs one menu section at a time and looks at the returned count, the printed text and the
// descriptors left open.
class MenuSectionTest : public SectionTest {
  protected:
    // The body starts behind the word menu, so it must bring its own output clause and its own end
    // menu.
    ErrorCount compile(const std::string& body) { return compile_with(compile_menus, body); }
};

// A complete entry that adds no error by itself. The trailing space keeps its last word apart from
// whatever a case appends.
const char kLineIn1[] = "linein 1 prompt \"P\" 1 2 default \"\" format \"\" ";

// A line input whose prompt has `length` characters.
std::string line_in(int number, size_t length) {
    // Each entry ends in a line feed and so takes a line of its own, which the line numbers in the
    // expected messages rely on. A length of 254 is the longest that fits; 255 is reported as too
    // long.
    return "linein " + std::to_string(number) + " prompt \"" + std::string(length, 'p') +
           "\" 1 2 default \"\" format \"\"\n";
}

struct CountCase {
    const char* what;
    std::string body; // the section after `menu`
    // The sum over all failures in the body, not just the one named: a mismatch followed by a
    // duplicate number gives 1 + 1 = 2.
    ErrorCount errors;
    // Looked for anywhere in the printed text, so other diagnostics may surround it, and an empty
    // string matches whatever was printed.
    const char* message; // the failure's own diagnostic, which the run must print
};

std::string items(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "menuitem \"i\" 1\n";
    return text;
}

std::string many_line_ins(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += line_in(n, 254);
    return text;
}

TEST_F(MenuSectionTest, EachFailureAddsItsWeightToTheCount) {
    // A folder under the output's name makes opening it for writing fail.
    ASSERT_EQ(mkdir(path("dir.mnu").c_str(), 0755), 0);
    // Opening this device succeeds but writing to it fails for lack of space, so this name reaches
    // the write error and not the open error.
    ASSERT_EQ(symlink("/dev/full", path("full.mnu").c_str()), 0);
    // Every line input of 254 characters takes 262 bytes: the 251st begins at
    // 65,500, the 252nd at 65,762, past the data area's reach.
    const CountCase cases[] = {
        {"complete", std::string("output a.mnu ") + kLineIn1 + "end menu", 0, ""},
        {"output and the name missing", "end menu", 2, "Menu file processing aborted\n"},
        {"the name missing", "output \"a.mnu\" end menu", 1, "Menu file processing aborted\n"},
        {"file cannot be opened", std::string("output dir.mnu ") + kLineIn1 + "end menu", 1,
         "Can't open dir.mnu\n"},
        {"no entry", "output a.mnu end menu", 1, "Index number or syntax error\n"},
        {"only the number 0",
         "output a.mnu linein 0 prompt \"P\" 1 2 default \"\" format \"\" end menu", 1,
         "Index number or syntax error\n"},
        {"highest number too high",
         "output a.mnu linein 32767 prompt \"P\" 1 2 default \"\" format \"\" end menu", 1,
         "Index number 32767 too high on line 1\n"},
        {"duplicate", std::string("output a.mnu ") + kLineIn1 + kLineIn1 + "end menu", 1,
         "menu number duplicated on line 1\n"},
        {"duplicate behind a line input's mismatch",
         std::string("output a.mnu linein 1 prompt \"P\" 1 x default \"\" format \"\" ") +
             kLineIn1 + "end menu",
         2, "menu number duplicated on line 1\n"},
        {"line input mismatches are each counted",
         "output a.mnu linein 1 prompt \"P\" x y default \"\" format \"\" end menu", 2,
         "Expected symbol is NUM on line 1\n"},
        {"confused behind a main menu's begin: count unchanged",
         "output a.mnu linein 1 prompt \"P\" 1 x default \"\" format \"\" "
         "mainmenu \"M\" 2 begin end end menu",
         1, "I am confused\n"},
        {"confused at an item: count unchanged",
         "output a.mnu mainmenu \"M\" 1 begin menuitem x 1 menuitem \"b\" 2 end end menu", 1,
         "I am confused\n"},
        {"end expected", "output a.mnu mainmenu \"M\" 1 begin menuitem \"a\" 1 linein end menu", 1,
         "end expected"},
        {"end of input between entries", std::string("output a.mnu ") + kLineIn1 + "stray", 1,
         "Unexpected file problem\n"},
        {"end of input behind a line input", std::string("output a.mnu ") + kLineIn1, 1,
         "Unexpected file problem\n"},
        {"end of input behind a main menu's end", "output a.mnu mainmenu \"M\" 1 begin end", 1,
         "Unexpected file problem\n"},
        // The item's value is missing (1), the input ends (1), and no `end` stands there (1).
        {"end of input among the items", "output a.mnu mainmenu \"M\" 1 begin menuitem \"a\" end",
         3, "Unexpected file problem\nend expected"},
        {"wrong word behind the section's end",
         std::string("output a.mnu ") + kLineIn1 + "end message", 1,
         "Expected symbol is MENU on line 1\n"},
        {"number without a slot",
         std::string("output a.mnu ") + kLineIn1 +
             "linein -1 prompt \"P\" 1 2 default \"\" format \"\" end menu",
         1, "Index number -1 out of range on line 1\n"},
        {"text too long", "output a.mnu\n" + line_in(1, 255) + "end menu", 1,
         "menu text too long on line 2\n"},
        // The word fills the symbol's text, which the section's count follows
        // in its record: a text one byte short would zero the count's low byte.
        {"a 512-character word as a prompt, behind an error",
         "output a.mnu linein 1 prompt \"P\" 1 x default \"\" format \"\"\nlinein 2 prompt " +
             std::string(512, 'w') + " 1 2 default \"\" format \"\"\nend menu",
         3, "Expected symbol is STRING on line 2\nmenu text too long on line 2\n"},
        {"too many items", "output a.mnu mainmenu \"M\" 1 begin\n" + items(256) + "end\nend menu",
         1, "menu 1 has too many items on line 257\n"},
        {"data area full", "output a.mnu\n" + many_line_ins(252) + "end menu", 1,
         "Data area of a.mnu full on line 253\n"},
        {"file cannot be written", std::string("output full.mnu ") + kLineIn1 + "end menu", 1,
         "Can't write full.mnu\n"},
    };
    // Every row gets a fresh fixture, because messages, files and descriptors of one row would
    // otherwise count for the next.
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compile(c.body), c.errors);
        EXPECT_NE(err_text().find(c.message), std::string::npos) << err_text();
        // Failure paths must give back the output and the temporary file too; a descriptor left
        // open by any row shows here.
        EXPECT_EQ(open_descriptors(), descriptors_before);
        // Run by hand between the rows. The SetUp after the last row leaves a live fixture for the
        // TearDown that the framework itself calls.
        TearDown();
        SetUp();
        // The new fixture starts in a folder without these two names, so they are made again for
        // the next row.
        ASSERT_EQ(mkdir(path("dir.mnu").c_str(), 0755), 0);
        ASSERT_EQ(symlink("/dev/full", path("full.mnu").c_str()), 0);
    }
}

TEST_F(MenuSectionTest, TemporaryFileThatCannotBeCreated) {
    // Points temporary files at a folder that doesn't exist. The section itself is the complete
    // one that counts 0 above, so the single error can come only from the temporary file.
    ASSERT_EQ(setenv("TMPDIR", path("missing").c_str(), 1), 0);
    const ErrorCount errors = compile(std::string("output a.mnu ") + kLineIn1 + "end menu");
    // Done before the expectations, so that later tests in this process don't inherit the missing
    // folder.
    unsetenv("TMPDIR");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(err_text(), "Can't open temporary data file\n");
    EXPECT_EQ(open_descriptors(), descriptors_before);
}

// Largest mode returns 0 whatever the entries hold.
TEST_F(MenuSectionTest, LargestModeCountsNothing) {
    // The mode is a global that outlives the test, so it is set back right after the call, before
    // any expectation.
    largest_mode = 1;
    // Both entries are malformed: a word where the number belongs and a number where the title
    // belongs. Neither is counted, and neither raises the highest number above 0.
    const ErrorCount errors = compile("output a.mnu linein x mainmenu 3 end menu");
    largest_mode = 0;
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(out_text(), "Highest menu number is 0\n");
}

} // namespace

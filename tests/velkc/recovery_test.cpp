// velkc reports each fault of a script once, at its own place, and reads on:
// the sections around a faulty one are compiled all the same. Each fault kind
// stands in the first, a middle and the last of three sections; the clean
// sections show that they were compiled by their --stats line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

// One report as velkc prints it: LINE is counted from the first line of the
// faulty section (0), COLUMN from 1, and the caret runs over LENGTH bytes.
struct Want {
    int line;
    int column;
    const char* severity;
    const char* text;
    int length;
};

struct FaultCase {
    const char* name;
    std::vector<const char*> section; // the faulty section, one line each
    std::vector<Want> reports;
    // What --stats prints for the faulty section: "" when a fault inside it
    // keeps its file from being complete.
    const char* stats;
};

const char kMsgStats[] = "f.msg: message file, 1 entry, highest number 1, data area 4 of 65535 "
                         "bytes (0.0%)";

const FaultCase kCases[] = {
    {"duplicate_number",
     {"begin message", "output f.msg", "1 \"a\"", "1 \"b\"", "end message"},
     {{3, 1, "error", "message number 1 is used twice", 1}, {2, 1, "note", "first used here", 1}},
     ""},
    {"number_above_32766",
     {"begin message", "output f.msg", "1 \"a\"", "32767 \"b\"", "end message"},
     {{3, 1, "error", "entry number 32767 is above 32766, the highest a file can index", 5}},
     ""},
    {"number_below_0",
     {"begin message", "output f.msg", "-5 \"a\"", "1 \"b\"", "end message"},
     {{2, 1, "error", "entry number -5 lies outside the index; the entry is not stored", 2}},
     ""},
    // 40000 is read as 16 bits, -25536.
    {"number_that_wraps",
     {"begin message", "output f.msg", "40000 \"x\"", "1 \"b\"", "end message"},
     {{2, 1, "error", "entry number -25536 lies outside the index; the entry is not stored", 5}},
     ""},
    {"entry_that_cannot_be_read",
     {"begin menu", "output f.mnu", "linein 2 \"Name\" 8 20 default \"\" format \"X\"",
      "linein 1 prompt \"Age\" 3 3 default \"\" format \"9\"", "end menu"},
     {{2, 10, "error", "expected 'prompt', found the string \"Name\"", 6}},
     ""},
    {"item_keyword_misspelled",
     {"begin menu", "output f.mnu", "mainmenu \"File\" 1 begin", "menuitm \"Open\" 1",
      "menuitem \"Quit\" 2", "end", "end menu"},
     {{3, 1, "error", "unknown word 'menuitm'; did you mean 'menuitem'?", 7}},
     ""},
    {"main_menu_without_begin",
     {"begin menu", "output f.mnu", "mainmenu \"File\" 1", "menuitem \"Open\" 1", "end",
      "linein 2 prompt \"Name\" 8 20 default \"\" format \"X\"", "end menu"},
     {{3, 1, "error", "expected 'begin', found 'menuitem'", 8}},
     ""},
    {"color_type_misspelled",
     {"begin color", "output f.col", "color 1 rbg 1 2 3", "velkcol 7 1", "end color"},
     {{2, 9, "error", "unknown word 'rbg'; did you mean 'rgb'?", 3}},
     ""},
    {"color_type_unknown",
     {"begin color", "output f.col", "color 1 hsv 1 2 3", "color 2 rgb 4 5 6", "end color"},
     {{2, 9, "error", "expected 'rgb', 'palettergb' or 'wincol', found the word 'hsv'", 3}},
     ""},
    {"statement_that_cannot_be_read",
     {"begin color", "output f.col", "shade 1 2", "color 2 rgb 4 5 6", "end color"},
     {{2, 1, "error", "expected 'color', 'velkcol' or 'end', found the word 'shade'", 5}},
     ""},
    {"closing_keyword_misspelled",
     {"begin message", "output f.msg", "1 \"a\"", "end mesage"},
     {{3, 5, "error", "unknown word 'mesage'; did you mean 'message'?", 6}},
     ""},
    {"no_output_line",
     {"begin message", "1 \"a\"", "2 \"b\"", "end message"},
     {{1, 1, "error", "expected 'output', found the number 1", 1}},
     ""},
    // The fault is the section's head: its body is compiled and complete.
    {"section_kind_misspelled",
     {"begin mesage", "output f.msg", "1 \"a\"", "end message"},
     {{0, 7, "error", "unknown word 'mesage'; did you mean 'message'?", 6}},
     kMsgStats},
    {"word_where_begin_belongs",
     {"start message", "output f.msg", "1 \"a\"", "end message"},
     {{0, 1, "error", "expected 'begin', found the word 'start'", 5}},
     kMsgStats},
    // A kind far from every keyword: the closing line says which it is.
    {"section_kind_confirmed_by_closing_line",
     {"begin texts", "output f.msg", "1 \"a\"", "end message"},
     {{0, 7, "error", "the word 'texts' names no section: expected 'message', 'menu' or 'color'",
       5}},
     kMsgStats},
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Blanks up to the column, then a caret and a tilde under each further byte.
std::string caret(int column, int length) {
    std::string marks;
    for (int i = 1; i < column; ++i)
        marks += ' ';
    marks += '^';
    for (int i = 1; i < length; ++i)
        marks += '~';
    return marks;
}

std::vector<std::string> clean_section(int k) {
    std::string output = "output c";
    output += std::to_string(k);
    output += ".msg";
    return {"begin message", output, "1 \"a\"", "2 \"b\"", "end message"};
}

std::string clean_stats(int k) {
    return "c" + std::to_string(k) +
           ".msg: message file, 2 entries, highest number 2, data area 8 of 65535 bytes (0.0%)\n";
}

class FaultInSection : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultInSection, IsReportedOnceAndTheOtherSectionsCompile) {
    const FaultCase& c = GetParam();
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE("the fault in section " + std::to_string(place + 1) + " of 3");
        std::vector<std::string> lines = {"begin"};
        std::string out;
        int first_line = 0; // line number of the faulty section's first line
        for (int k = 0; k < 3; ++k) {
            if (k == place) {
                first_line = static_cast<int>(lines.size()) + 1;
                lines.insert(lines.end(), c.section.begin(), c.section.end());
                if (c.stats[0] != '\0') out += std::string(c.stats) + "\n";
            } else {
                const std::vector<std::string> clean = clean_section(k);
                lines.insert(lines.end(), clean.begin(), clean.end());
                out += clean_stats(k);
            }
        }
        lines.push_back("end");
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        std::string err;
        for (const Want& w : c.reports) {
            const int line = first_line + w.line;
            err += "s.rc:" + std::to_string(line) + ":" + std::to_string(w.column) + ": ";
            err += std::string(w.severity) + ": " + w.text + "\n";
            err += lines[static_cast<size_t>(line - 1)] + "\n" + caret(w.column, w.length) + "\n";
        }
        e2e::Run run;
        run.program = "velkc";
        run.args = {"--check", "--stats", "s.rc"};
        run.inputs = {{e2e::EntryKind::File, "s.rc", script}};
        const e2e::Outcome got = e2e::run_in_fresh_folder(run);
        ASSERT_EQ(got.problem, "");
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(got.err, err);
        EXPECT_EQ(got.out, out);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FaultInSection, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

e2e::Outcome run_velkc(const std::string& script, const std::vector<std::string>& args) {
    e2e::Run run;
    run.program = "velkc";
    run.args = args;
    run.inputs = {{e2e::EntryKind::File, "s.rc", script}};
    return e2e::run_in_fresh_folder(run);
}

// 25 message sections of five lines from line 2 on, each with the number -5
// on its fourth line, 5k + 5 for section k: one error each.
std::string negative_numbers_script() {
    std::string script = "begin\n";
    for (int k = 0; k < 25; ++k)
        script += "begin message\noutput m" + std::to_string(k) +
                  ".msg\n1 \"a\"\n-5 \"b\"\nend message\n";
    return script + "end\n";
}

std::string negative_number_report(int k, const char* severity, const char* text) {
    return "s.rc:" + std::to_string(5 * k + 5) + ":1: " + severity + ": " + text +
           "\n-5 \"b\"\n^~\n";
}

std::string negative_numbers_reports(int shown, int limit) {
    std::string err;
    for (int k = 0; k < shown; ++k)
        err += negative_number_report(k, "error",
                                      "entry number -5 lies outside the index; the entry is not "
                                      "stored");
    if (shown < 25) {
        const std::string note = "more than " + std::to_string(limit) +
                                 " errors: the rest of the script is not compiled";
        err += negative_number_report(shown, "note", note.c_str());
    }
    return err;
}

TEST(ErrorLimit, TwentyErrorsThenOneNoteAtTheNext) {
    const e2e::Outcome got = run_velkc(negative_numbers_script(), {"--check", "s.rc"});
    ASSERT_EQ(got.problem, "");
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, negative_numbers_reports(20, 20));
}

TEST(ErrorLimit, ChosenLimitAndNoLimit) {
    const std::string script = negative_numbers_script();
    e2e::Outcome got = run_velkc(script, {"--check", "--max-errors=3", "s.rc"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, negative_numbers_reports(3, 3));
    got = run_velkc(script, {"--check", "--max-errors=0", "s.rc"});
    EXPECT_EQ(got.status, 1);
    EXPECT_EQ(got.err, negative_numbers_reports(25, 0));
    // A listing reads every section: its outputs are those of the mended script.
    got = run_velkc(script, {"--list-outputs", "s.rc"});
    std::string listed;
    for (int k = 0; k < 25; ++k)
        listed += "m" + std::to_string(k) + ".msg\n";
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, listed);
    EXPECT_EQ(got.err, negative_numbers_reports(25, 0));
}

TEST(ErrorLimit, WrongValuesAreRefused) {
    for (const char* value : {"-1", "x", "", "3x", "99999999999"}) {
        SCOPED_TRACE(value);
        const e2e::Outcome got =
            run_velkc(negative_numbers_script(), {"--max-errors=" + std::string(value), "s.rc"});
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.err, "velkc: error: the error limit '" + std::string(value) +
                               "' is not a number from 0 up\nTry 'velkc --help' for more "
                               "information.\n");
    }
}

// Every entry's string runs into its line end: one warning each, however many
// (velkc once remembered 4,096 reports and printed both readings' past them).
TEST(EachReportOnce, EightThousandUnclosedStrings) {
    constexpr int kEntries = 8000;
    std::string script = "begin\nbegin message\noutput a.msg\n";
    for (int k = 1; k <= kEntries; ++k)
        script += std::to_string(k) + " \"x\n";
    script += "end message\nend\n";
    const e2e::Outcome got = run_velkc(script, {"--check", "s.rc"});
    ASSERT_EQ(got.problem, "");
    EXPECT_EQ(got.status, 0);
    // Entry k stands on line k + 3, its string (the quote and x) behind the
    // number and a blank.
    std::string err;
    for (int k = 1; k <= kEntries; ++k) {
        const std::string number = std::to_string(k);
        err += "s.rc:" + std::to_string(k + 3) + ":" + std::to_string(number.size() + 2) +
               ": warning: missing closing quote: a line feed ends this string\n" + number +
               " \"x\n" + std::string(number.size() + 1, ' ') + "^~\n";
    }
    EXPECT_EQ(got.err.size(), err.size());
    EXPECT_TRUE(got.err == err);
}

} // namespace

/*
 * Tests the harness in three steps: turning case text into runs, comparing an outcome with what a
 * case expects, and starting real programs in temporary folders. The parsing tests reach the
 * parser through two small helpers that report failures without stopping the test. The comparison
 * test builds its outcome by hand, so it needs no program, while the tests of real runs depend on
 * the built velkrc and its exact messages. The case-file test joins all three steps through files
 * written to the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

using e2e::Case;
using e2e::CaseFile;
using e2e::EntryKind;

// The expectation is not fatal, so after a failed parse the caller still receives whatever the
// parser left in the result. Callers that index into the runs must check their number first.
CaseFile parse_file_ok(const std::string& text) {
    CaseFile result;
    std::string error;
    EXPECT_TRUE(e2e::parse_case(text, result, error)) << error;
    return result;
}

// The one run of a case file that has one.
Case parse_ok(const std::string& text) {
    CaseFile result = parse_file_ok(text);
    EXPECT_EQ(result.runs.size(), 1u) << text;
    // A failed size check above does not leave the function, so an empty list gives a default case
    // instead of an access past the end.
    return result.runs.empty() ? Case{} : result.runs[0];
}

// The size is stated because expected bytes may hold a NUL: the hex row has 6 bytes, but a plain C
// string would end after the first.
struct ContentCase {
    const char* section;
    const char* expected;
    size_t size;
};

TEST(CaseFile, ContentModifiersShapeTheBytes) {
    const ContentCase cases[] = {
        {"--- stdout\na\nb\n", "a\nb\n", 4},
        {"--- stdout (noeol)\na\nb\n", "a\nb", 3},
        {"--- stdout (crlf)\na\nb\n", "a\r\nb\r\n", 6},
        {"--- stdout (crlf noeol)\na\nb\n", "a\r\nb", 4},
        {"--- stdout\n", "", 0},
        {"--- stdout (noeol)\n", "", 0},
        {"--- stdout\n\n", "\n", 1},
        {"--- stdout (hex)\n64 00 # magic\n0a\n0001ff\n", "\x64\x00\x0a\x00\x01\xff", 6},
        {"--- stdout\n-- not a header\n", "-- not a header\n", 16},
    };
    for (const ContentCase& c : cases) {
        // Each section stands between a description and a stderr section, so its content must end
        // exactly at the next header. With noeol only the last line ending goes: "a\nb\n" becomes
        // 3 bytes. With crlf as well, the whole final pair goes, leaving a, CR, LF, b.
        const Case parsed = parse_ok(std::string("about\n") + c.section + "--- stderr\nx\n");
        EXPECT_EQ(parsed.out, std::string(c.expected, c.size)) << c.section;
        EXPECT_EQ(parsed.err, "x\n") << c.section;
    }
}

TEST(CaseFile, SectionsFillTheRun) {
    const Case parsed = parse_ok("Two lines\nof description.\n"
                                 "--- args\n-c\n\nx.rc\n"
                                 "--- status\n1\n"
                                 "--- file sub/x.rc (noeol)\nbegin\n"
                                 "--- dir empty\n"
                                 "--- symlink link.rc\nsub/x.rc\n"
                                 "--- output out.bin (hex)\n01 02\n");
    EXPECT_EQ(parsed.description, "Two lines\nof description.\n");
    EXPECT_EQ(parsed.run.program, "velkrc");
    ASSERT_EQ(parsed.run.args.size(), 3u);
    // An empty line under args is an empty argument, not a separator.
    EXPECT_EQ(parsed.run.args[1], "");
    EXPECT_EQ(parsed.status, 1);
    ASSERT_EQ(parsed.run.inputs.size(), 3u);
    EXPECT_EQ(parsed.run.inputs[0].content, "begin");
    EXPECT_EQ(parsed.run.inputs[1].kind, EntryKind::Dir);
    // A link target is taken without its line ending, though the section carries no noeol.
    EXPECT_EQ(parsed.run.inputs[2].content, "sub/x.rc");
    ASSERT_EQ(parsed.outputs.size(), 1u);
    EXPECT_EQ(parsed.outputs[0].content, "\x01\x02");
    // Parents of declared paths belong to the folder as well.
    const auto entries = e2e::expected_entries(parsed);
    // Three inputs and one output make four entries, and the parent of sub/x.rc is the fifth.
    // Sorted by path they are empty, link.rc, out.bin, sub, sub/x.rc, which puts the implied
    // directory at index 3.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[3].path, "sub");
    EXPECT_EQ(entries[3].kind, EntryKind::Dir);
}

TEST(CaseFile, EachArgsStartsARunOverTheSameInputs) {
    const CaseFile parsed = parse_file_ok("About.\n"
                                          "--- stdout\nfirst\n"
                                          "--- args\n-c\nx.rc\n"
                                          "--- file x.rc\nbegin\n"
                                          "--- output x.msg\nm\n"
                                          "--- args\n-l\nx.rc\n"
                                          "--- status\n1\n"
                                          "--- dir d\n"
                                          "--- args\n"
                                          "--- program velkdump\n"
                                          "--- stderr\nthird\n");
    ASSERT_EQ(parsed.runs.size(), 3u);
    const Case& first = parsed.runs[0];
    const Case& second = parsed.runs[1];
    const Case& third = parsed.runs[2];
    // Sections before the first `args` belong to the first run.
    EXPECT_EQ(first.out, "first\n");
    EXPECT_EQ(first.line, 4);
    EXPECT_EQ(first.run.args, (std::vector<std::string>{"-c", "x.rc"}));
    ASSERT_EQ(first.outputs.size(), 1u);
    EXPECT_EQ(first.status, 0);
    // Expectations do not carry over from one run to the next.
    EXPECT_EQ(second.line, 11);
    EXPECT_EQ(second.run.args, (std::vector<std::string>{"-l", "x.rc"}));
    EXPECT_EQ(second.out, "");
    EXPECT_TRUE(second.outputs.empty());
    EXPECT_EQ(second.status, 1);
    // The program falls back to the default as well; a program section counts for its own run
    // only.
    EXPECT_EQ(second.run.program, "velkrc");
    EXPECT_TRUE(third.run.args.empty());
    EXPECT_EQ(third.run.program, "velkdump");
    EXPECT_EQ(third.err, "third\n");
    EXPECT_EQ(third.status, 0);
    // Every run gets every input, wherever it stands in the file.
    for (const Case& run : parsed.runs) {
        ASSERT_EQ(run.run.inputs.size(), 2u);
        EXPECT_EQ(run.run.inputs[0].path, "x.rc");
        EXPECT_EQ(run.run.inputs[1].path, "d");
        EXPECT_EQ(run.description, "About.\n");
    }
}

TEST(CaseFile, MalformedCasesAreRejected) {
    // Grouped by rule, these cover sections repeated within one run, bad hex digits, unknown
    // modifiers, a status that is absent or above 255, paths that are absolute, climbing or
    // absent, unknown programs, and a shared stream next to a separate one. In the two texts with
    // several args headers, the repetition that counts is inside the last run. None has a
    // description, which is optional: the comparison test parses a case without one.
    const char* bad[] = {
        "--- stdin\n--- stdin\n",
        "--- stdout (hex)\n6\n",
        "--- stdout (hex)\nzz\n",
        "--- stdout (bold)\n",
        "--- status\n256\n",
        "--- status\n",
        "--- stdout\n--- stdout\n",
        "--- file /etc/passwd\n",
        "--- file ../x\n",
        "--- file\n",
        "--- program cat\n",
        "--- symlink a\n",
        "--- args\n--- stdout\n--- args\n--- stdout\n--- stdout\n",
        "--- args\n--- args\n--- status\n1\n--- status\n2\n",
        "--- output a\n--- output a\n",
        "--- stdout\n--- stdout+stderr\n",
        "--- stdout+stderr\n--- stderr\n",
    };
    for (const char* text : bad) {
        CaseFile result;
        std::string error;
        EXPECT_FALSE(e2e::parse_case(text, result, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(CompareOutcome, EveryDifferenceIsReported) {
    const Case parsed = parse_ok("--- file in.rc\nbegin\n--- output out.msg (hex)\n64 00\n"
                                 "--- stdout\nok\n");
    e2e::Outcome outcome;
    outcome.status = 0;
    outcome.out = "ok\n";
    outcome.entries = {{EntryKind::File, "in.rc", "begin\n"}, {EntryKind::File, "out.msg", "d\0"}};
    // The literal in the list above is read as a C string and stops at its NUL, so the two bytes
    // are set here with an explicit length.
    outcome.entries[1].content = std::string("\x64\x00", 2);
    EXPECT_EQ(e2e::compare_outcome(parsed, outcome), "");

    // All the differences are put into one outcome, to show that the report does not stop at the
    // first. The content at index 1 is changed before the erase, which moves out.msg to index 0.
    outcome.status = 1;
    outcome.err = "boom";
    outcome.entries[1].content = std::string("\x64\x01", 2);
    outcome.entries.push_back({EntryKind::File, "stray", ""});
    outcome.entries.erase(outcome.entries.begin());
    const std::string report = e2e::compare_outcome(parsed, outcome);
    EXPECT_NE(report.find("exit status 1, expected 0"), std::string::npos) << report;
    EXPECT_NE(report.find("stderr differs"), std::string::npos) << report;
    EXPECT_NE(report.find("missing file in.rc"), std::string::npos) << report;
    // The NUL in the expected content makes this a binary comparison, shown as an offset and hex
    // bytes; the plus sign marks what the run gave.
    EXPECT_NE(report.find("+ 000000  64 01"), std::string::npos) << report;
    EXPECT_NE(report.find("unexpected file stray"), std::string::npos) << report;
}

TEST(RunInFreshFolder, RunsTheProgramAmongItsInputsOnly) {
    e2e::Run run;
    run.args = {"-d", "x.rc", "-c", "gone.rc"};
    run.inputs = {{EntryKind::File, "x.rc", "anything"}, {EntryKind::Dir, "d", ""}};
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
    EXPECT_EQ(outcome.problem, "");
    // The status is 0 although gone.rc could not be opened, so only the error text tells of that
    // failure.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "I can not dump files yet");
    EXPECT_EQ(outcome.err, "Can't open gone.rc");
    ASSERT_EQ(outcome.entries.size(), 2u);
    // The inputs were given as x.rc, then d; the listing is sorted by path, so d comes first.
    EXPECT_EQ(outcome.entries[0].path, "d");
    EXPECT_EQ(outcome.entries[1].content, "anything");
}

// -d answers on the output stream, a failed open on the error stream: one
// pipe holds both, in the order of the options.
TEST(RunInFreshFolder, SharedStreamsGoToOnePipe) {
    CaseFile parsed;
    std::string error;
    ASSERT_TRUE(
        e2e::parse_case("--- args\n-c\ngone.rc\n-d\nx.rc\n--- file x.rc\n\n"
                        "--- stdout+stderr (noeol)\nCan't open gone.rcI can not dump files yet\n",
                        parsed, error))
        << error;
    ASSERT_EQ(parsed.runs.size(), 1u);
    EXPECT_TRUE(parsed.runs[0].run.shared_streams);
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(parsed.runs[0].run);
    EXPECT_EQ(outcome.problem, "");
    EXPECT_EQ(outcome.out, "Can't open gone.rcI can not dump files yet");
    EXPECT_EQ(outcome.err, "");
}

// Returns the path of a new file that the caller has to remove.
std::string write_case_file(const std::string& text) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/velkrc-case-XXXXXX";
    // mkstemp replaces the X characters in place, so afterwards the string holds the real file
    // name.
    const int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    const ssize_t written = write(fd, text.data(), text.size());
    EXPECT_EQ(written, static_cast<ssize_t>(text.size()));
    close(fd);
    return path;
}

// The second run would meet the first one's x.msg if it shared its folder.
TEST(RunCaseFile, EveryRunStartsFromTheInputsAlone) {
    // The text ends with an open stdout section, so each half of the test completes it with its
    // own expected line. The second run declares no outputs, hence its folder must hold x.rc
    // alone.
    const std::string script = "--- file x.rc\n"
                               "begin\nbegin message\noutput x.msg\n1 \"a\"\nend message\nend\n"
                               "--- args\n-c\nx.rc\n"
                               "--- output x.msg (hex)\n64 00 01 00 02 00 00 00 00 00 02 00 61 00\n"
                               "--- args\n-l\nx.rc\n"
                               "--- stdout\n";
    const std::string passing = write_case_file(script + "Highest message number is 1\n");
    EXPECT_EQ(e2e::run_case_file(passing), "");
    std::remove(passing.c_str());

    const std::string failing = write_case_file(script + "Highest message number is 2\n");
    const std::string report = e2e::run_case_file(failing);
    std::remove(failing.c_str());
    EXPECT_EQ(report.find("run 1"), std::string::npos) << report;
    EXPECT_EQ(report.rfind("run 2 of 2 (line 13, velkrc -l x.rc):\nstdout differs", 0), 0u)
        << report;
}

TEST(RunInFreshFolder, UnknownProgramIsAProblem) {
    e2e::Run run;
    run.program = "nosuch";
    // The name is neither a known program nor a full path, so the run is refused before a folder
    // is made.
    EXPECT_NE(e2e::run_in_fresh_folder(run).problem, "");
}

} // namespace

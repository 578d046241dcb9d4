// velkc --diagnostics=sarif and --sarif-output=FILE, run as a user runs them:
// each run in a fresh folder, the log read back as JSON and its members
// compared with what the reports must give.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "script/report.h"
#include "tests/e2e/harness.h"

namespace {

using nlohmann::json;

e2e::Entry file(const std::string& path, const std::string& content) {
    return e2e::Entry{e2e::EntryKind::File, path, content};
}

e2e::Outcome run_velkc(std::vector<std::string> args, std::vector<e2e::Entry> inputs) {
    e2e::Run run;
    run.program = "velkc";
    run.args = std::move(args);
    run.inputs = std::move(inputs);
    return e2e::run_in_fresh_folder(run);
}

// The log, or a JSON null after a failed expectation. With VELKC_SARIF_LOG_DIR
// set, each log is also kept there, for the SARIF multitool to validate.
json parse_log(const std::string& text) {
    if (const char* keep = std::getenv("VELKC_SARIF_LOG_DIR")) {
        static int count = 0;
        std::ofstream(std::string(keep) + "/sarif-test-" + std::to_string(++count) + ".sarif",
                      std::ios::binary)
            << text;
    }
    const json log = json::parse(text, nullptr, false);
    EXPECT_FALSE(log.is_discarded()) << "not JSON:\n" << text;
    EXPECT_TRUE(log.is_object() && log.contains("runs") && log["runs"].size() == 1) << text;
    return log.is_discarded() ? json() : log;
}

json the_run(const json& log) {
    if (!log.is_object() || !log.contains("runs") || log["runs"].empty()) return json::object();
    return log["runs"][0];
}

// A result's first physical location, or null.
json place_of(const json& result) {
    if (!result.contains("locations")) return json();
    return result["locations"][0]["physicalLocation"];
}

std::string region_text(const json& physical) {
    const json& r = physical["region"];
    return std::to_string(r.value("startLine", 0)) + ":" +
           std::to_string(r.value("startColumn", 0)) + "-" +
           std::to_string(r.value("endColumn", 0)) + " bytes " +
           std::to_string(r.value("byteOffset", -1)) + "+" +
           std::to_string(r.value("byteLength", -1));
}

const e2e::Entry* entry_at(const e2e::Outcome& outcome, const std::string& path) {
    return e2e::find_entry(outcome, path);
}

TEST(SarifLog, RunNamesTheToolEveryRuleOnceTheColumnKindAndTheFolder) {
    const e2e::Outcome outcome = run_velkc(
        {"--diagnostics=sarif", "ok.rc"},
        {file("ok.rc", "begin\nbegin message\noutput ok.msg\n1 \"a\"\nend message\nend\n")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    const json log = parse_log(outcome.err);
    EXPECT_EQ(log.value("version", ""), "2.1.0");
    const json run = the_run(log);
    const json& driver = run["tool"]["driver"];
    EXPECT_EQ(driver.value("name", ""), "velkc");
    EXPECT_EQ(driver.value("version", ""), "1.0.0");
    EXPECT_EQ(driver.value("informationUri", "").rfind("file:///", 0), 0u);
    EXPECT_EQ(run.value("columnKind", ""), "unicodeCodePoints");
    const std::string base = run["originalUriBaseIds"]["PWD"].value("uri", "");
    EXPECT_EQ(base.rfind("file:///", 0), 0u) << base;
    EXPECT_EQ(base.back(), '/') << base;
    EXPECT_TRUE(run["results"].empty());
    EXPECT_EQ(run["invocations"][0].value("executionSuccessful", false), true);
    EXPECT_EQ(run["invocations"][0].value("exitCode", -1), 0);

    // Every row of the table but the two results of --highest, in table order, once each.
    std::vector<std::string> expected;
    for (int i = 0; i < kReportCount; ++i) {
        const ReportRow& row = report_row(static_cast<ReportId>(i));
        if (row.severity != ReportSeverity::RESULT) expected.push_back(row.name);
    }
    std::vector<std::string> ids;
    for (const json& rule : driver["rules"])
        ids.push_back(rule.value("id", ""));
    EXPECT_EQ(ids, expected);
    // The rule of a warning row and the words its short description gives.
    const json& unknown_char = driver["rules"][0];
    EXPECT_EQ(unknown_char["defaultConfiguration"].value("level", ""), "warning");
    EXPECT_EQ(unknown_char["shortDescription"].value("text", ""),
              "... cannot begin a symbol; it is skipped");
    for (const json& rule : driver["rules"])
        if (rule.value("id", "") == "MESSAGE_DUPLICATED") {
            EXPECT_EQ(rule["defaultConfiguration"].value("level", ""), "error");
            EXPECT_EQ(rule["shortDescription"].value("text", ""), "message number N is used twice");
        }
}

// Columns count characters, byte offsets count the file's bytes: each CR LF
// is two bytes, "é" and "ü" two bytes and one character each.
TEST(SarifLog, PlacesInAScriptOfDosLinesWithMultiByteTextCountCharactersAndBytes) {
    const std::string script = "begin\r\n"                        // bytes 0-6
                               "begin message\r\n"                // 7-21
                               "output a.msg\r\n"                 // 22-35
                               "1 \"h\xC3\xA9llo\" @ 2 \"x\"\r\n" // 36-55, '@' at 47
                               "3 \"\xC3\xBC\" ~\r\n"             // 56-65, '~' at 63
                               "end message\r\n"
                               "end\r\n";
    const e2e::Outcome outcome = run_velkc({"--diagnostics=sarif", "a.rc"}, {file("a.rc", script)});
    EXPECT_EQ(outcome.status, 0); // two warnings
    EXPECT_NE(entry_at(outcome, "a.msg"), nullptr);
    const json results = the_run(parse_log(outcome.err))["results"];
    ASSERT_EQ(results.size(), 2u) << outcome.err;
    struct Expected {
        const char* text;
        const char* region;
    };
    const Expected expected[] = {
        // GNU: a.rc:4:12 (bytes); the twelfth byte is the eleventh character.
        {"'@' cannot begin a symbol; it is skipped", "4:11-12 bytes 47+1"},
        {"'~' cannot begin a symbol; it is skipped", "5:7-8 bytes 63+1"},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results[i].value("ruleId", ""), "UNKNOWN_CHAR");
        EXPECT_EQ(results[i].value("level", ""), "warning");
        EXPECT_EQ(results[i]["message"].value("text", ""), expected[i].text);
        const json physical = place_of(results[i]);
        EXPECT_EQ(physical["artifactLocation"].value("uri", ""), "a.rc");
        EXPECT_EQ(physical["artifactLocation"].value("uriBaseId", ""), "PWD");
        EXPECT_EQ(region_text(physical), expected[i].region);
        EXPECT_EQ(script[static_cast<size_t>(physical["region"].value("byteOffset", 0))],
                  i == 0 ? '@' : '~');
    }
}

// A symbol over several characters: a word that names no section, and the
// end of input, which is a place without a byte.
TEST(SarifLog, ASymbolSpansItsCharactersAndTheEndOfInputIsAnEmptyRegion) {
    const e2e::Outcome word = run_velkc({"--diagnostics=sarif", "w.rc"},
                                        {file("w.rc", "begin\nbegin m\xC3\xA9lange\nend\n")});
    EXPECT_EQ(word.status, 1);
    const json results = the_run(parse_log(word.err))["results"];
    ASSERT_EQ(results.size(), 1u) << word.err;
    EXPECT_EQ(results[0].value("ruleId", ""), "UNKNOWN_SECTION");
    // "mélange" is seven characters and eight bytes from byte 12.
    EXPECT_EQ(region_text(place_of(results[0])), "2:7-14 bytes 12+8");

    const e2e::Outcome cut =
        run_velkc({"--diagnostics=sarif", "cut.rc"},
                  {file("cut.rc", "begin\nbegin message\noutput c.msg\n1 \"a\"\n")});
    EXPECT_EQ(cut.status, 1);
    const json ends = the_run(parse_log(cut.err))["results"];
    ASSERT_FALSE(ends.empty()) << cut.err;
    EXPECT_EQ(ends[0].value("ruleId", ""), "UNEXPECTED_END");
    // The script's 39 bytes end with its fourth line: the end of input is at line 5, column 1.
    EXPECT_EQ(region_text(place_of(ends[0])), "5:1-1 bytes 39+0");
}

TEST(SarifLog, AnOutputThatCannotBeWrittenIsAResultWithoutALocation) {
    e2e::Run run;
    run.program = "velkc";
    run.args = {"--diagnostics=sarif", "full.rc"};
    run.inputs = {
        file("full.rc", "begin\nbegin message\noutput full.msg\n1 \"a\"\nend message\nend\n"),
        e2e::Entry{e2e::EntryKind::Symlink, "full.msg", "/dev/full"}};
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
    EXPECT_EQ(outcome.status, 1);
    const json run_log = the_run(parse_log(outcome.err));
    ASSERT_EQ(run_log["results"].size(), 1u) << outcome.err;
    const json& result = run_log["results"][0];
    EXPECT_EQ(result.value("ruleId", ""), "CANT_WRITE");
    EXPECT_EQ(result.value("level", ""), "error");
    EXPECT_EQ(result["message"].value("text", ""),
              "cannot write the output file 'full.msg': No space left on device");
    EXPECT_FALSE(result.contains("locations"));
    // The script was read and compiled: the run itself went as it should.
    EXPECT_EQ(run_log["invocations"][0].value("executionSuccessful", false), true);
    EXPECT_EQ(run_log["invocations"][0].value("exitCode", 0), 1);
}

TEST(SarifLog, AScriptThatCannotBeReadIsANotificationOfAFailedExecution) {
    const e2e::Outcome outcome = run_velkc(
        {"--diagnostics=sarif", "missing.rc", "ok.rc"},
        {file("ok.rc", "begin\nbegin message\noutput ok.msg\n1 \"a\"\nend message\nend\n")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(entry_at(outcome, "ok.msg"), nullptr); // the other script is compiled
    const json run = the_run(parse_log(outcome.err));
    EXPECT_TRUE(run["results"].empty());
    const json& invocation = run["invocations"][0];
    EXPECT_EQ(invocation.value("executionSuccessful", true), false);
    EXPECT_EQ(invocation.value("exitCode", 0), 1);
    ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u) << outcome.err;
    const json& note = invocation["toolExecutionNotifications"][0];
    EXPECT_EQ(note.value("level", ""), "error");
    EXPECT_EQ(note["message"].value("text", ""),
              "cannot read the script 'missing.rc': No such file or directory");
    const json& where = note["locations"][0]["physicalLocation"]["artifactLocation"];
    EXPECT_EQ(where.value("uri", ""), "missing.rc");
    EXPECT_EQ(where.value("uriBaseId", ""), "PWD");
}

// Names are URIs: a relative one from the folder velkc ran in, its bytes
// percent-encoded; an absolute one a file URI of its own.
TEST(SarifLog, ScriptNamesBecomeUris) {
    const std::string broken = "begin\nbegin palett\nend\n";
    const e2e::Outcome outcome =
        run_velkc({"--diagnostics=sarif", "my dir/\xC3\xA9t\xC3\xA9.rc", "/nonexistent/x#1.rc"},
                  {file("my dir/\xC3\xA9t\xC3\xA9.rc", broken)});
    const json run = the_run(parse_log(outcome.err));
    ASSERT_EQ(run["results"].size(), 1u) << outcome.err;
    const json relative = place_of(run["results"][0])["artifactLocation"];
    EXPECT_EQ(relative.value("uri", ""), "my%20dir/%C3%A9t%C3%A9.rc");
    EXPECT_EQ(relative.value("uriBaseId", ""), "PWD");
    const json& absolute = run["invocations"][0]["toolExecutionNotifications"][0]["locations"][0]
                              ["physicalLocation"]["artifactLocation"];
    EXPECT_EQ(absolute.value("uri", ""), "file:///nonexistent/x%231.rc");
    EXPECT_FALSE(absolute.contains("uriBaseId"));
}

// A script read from standard input has no URI: its artifact says what it is.
TEST(SarifLog, AScriptFromStandardInputIsDescribed) {
    e2e::Run run;
    run.program = "velkc";
    run.args = {"--diagnostics=sarif", "-"};
    run.has_stdin = true;
    run.stdin_text = "begin\nbegin palett\nend\n";
    const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
    EXPECT_EQ(outcome.status, 1);
    const json results = the_run(parse_log(outcome.err))["results"];
    ASSERT_EQ(results.size(), 1u) << outcome.err;
    const json physical = place_of(results[0]);
    EXPECT_FALSE(physical["artifactLocation"].contains("uri"));
    EXPECT_EQ(physical["artifactLocation"]["description"].value("text", ""), "standard input");
    EXPECT_EQ(region_text(physical), "2:7-13 bytes 12+6");
}

// --sarif-output keeps the GNU lines on the error stream, byte for byte, and
// writes the same log to the file; the classic form likewise keeps velkrc's bytes.
TEST(SarifLog, SarifOutputWritesTheLogBesideTheLinesOfEitherForm) {
    const std::vector<e2e::Entry> inputs = {file("frame.rc", "begin\nbegin palett\nend\n"),
                                            file("ci.sarif", "an old log\n")};
    const e2e::Outcome gnu = run_velkc({"--sarif-output=ci.sarif", "frame.rc"}, inputs);
    EXPECT_EQ(gnu.status, 1);
    EXPECT_EQ(gnu.err, "frame.rc:2:7: error: the word 'palett' names no section: expected "
                       "'message', 'menu' or 'color'\n"
                       "begin palett\n"
                       "      ^~~~~~\n");
    const e2e::Entry* written = entry_at(gnu, "ci.sarif");
    ASSERT_NE(written, nullptr);
    const json results = the_run(parse_log(written->content))["results"];
    ASSERT_EQ(results.size(), 1u) << written->content;
    EXPECT_EQ(results[0].value("ruleId", ""), "UNKNOWN_SECTION");
    EXPECT_EQ(region_text(place_of(results[0])), "2:7-13 bytes 12+6");
    // Only the inputs and the log: no temporary file is left beside it.
    EXPECT_EQ(gnu.entries.size(), 2u);

    const e2e::Outcome classic =
        run_velkc({"--diagnostics=classic", "--sarif-output=ci.sarif", "frame.rc"}, inputs);
    EXPECT_EQ(classic.err, "Unknown string on line 3\n"); // a word that ends its line
    EXPECT_EQ(classic.out, "Symbol is UKSTRING palett\n");
    ASSERT_NE(entry_at(classic, "ci.sarif"), nullptr);
    EXPECT_EQ(the_run(parse_log(entry_at(classic, "ci.sarif")->content))["results"].size(), 1u);

    // Both at once: the same bytes on the error stream and in the file.
    const e2e::Outcome both =
        run_velkc({"--diagnostics=sarif", "--sarif-output=ci.sarif", "frame.rc"}, inputs);
    ASSERT_NE(entry_at(both, "ci.sarif"), nullptr);
    EXPECT_EQ(entry_at(both, "ci.sarif")->content, both.err);
}

TEST(SarifLog, ALogThatCannotBeWrittenFailsTheRunBeforeAnyScript) {
    const e2e::Outcome outcome = run_velkc(
        {"--sarif-output=no/ci.sarif", "ok.rc"},
        {file("ok.rc", "begin\nbegin message\noutput ok.msg\n1 \"a\"\nend message\nend\n")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(
        outcome.err,
        "velkc: error: cannot write the SARIF log 'no/ci.sarif': No such file or directory\n");
    EXPECT_EQ(entry_at(outcome, "ok.msg"), nullptr);
}

} // namespace

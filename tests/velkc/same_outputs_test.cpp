// velkc writes, for every script that velkrc -c compiles without a word,
// exactly the files velkrc writes: every script of the end-to-end suite is
// compiled by both programs, each in a fresh folder with the case's inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkc/child.h"

namespace {

namespace fs = std::filesystem;
using velkc_test::read_file;

std::vector<fs::path> case_files() {
    return velkc_test::case_files(VELK_E2E_CASES_DIR);
}

// The folder holds files the inputs did not: the script wrote something.
bool wrote_files(const e2e::Outcome& outcome, const std::vector<e2e::Entry>& inputs) {
    for (const e2e::Entry& entry : outcome.entries) {
        if (entry.kind != e2e::EntryKind::File) continue;
        const bool input = std::any_of(inputs.begin(), inputs.end(), [&](const e2e::Entry& in) {
            return in.path == entry.path && in.content == entry.content;
        });
        if (!input) return true;
    }
    return false;
}

std::string listing(const e2e::Outcome& outcome) {
    std::string text;
    for (const e2e::Entry& entry : outcome.entries)
        text += entry.path + " (" + std::to_string(entry.content.size()) + " bytes)\n";
    return text;
}

// Compiles every script of every case file of the suite with `velkrc -c`, in
// a fresh folder with the case's inputs, and hands each to `check` with what
// velkrc gave; stops at a fatal failure, as a loop in the test itself would.
template <typename Check>
void for_each_suite_script(Check check) {
    for (const fs::path& file : case_files()) {
        e2e::CaseFile parsed;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(read_file(file), parsed, error)) << file << ": " << error;
        const std::vector<e2e::Entry>& inputs = parsed.runs.front().run.inputs;
        for (const e2e::Entry& script : inputs) {
            if (script.kind != e2e::EntryKind::File) continue;
            e2e::Run classic;
            classic.args = {"-c", script.path};
            classic.inputs = inputs;
            check(file, script, classic, e2e::run_in_fresh_folder(classic));
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(SameOutputs, EveryCleanScriptOfTheSuiteGivesVelkrcsFilesByteForByte) {
    int compared = 0;
    ASSERT_NO_FATAL_FAILURE(
        for_each_suite_script([&](const fs::path& file, const e2e::Entry& script,
                                  const e2e::Run& classic, const e2e::Outcome& expected) {
            if (!expected.problem.empty() || expected.status != 0 || !expected.err.empty() ||
                !expected.out.empty() || !wrote_files(expected, classic.inputs))
                return;
            e2e::Run velkc = classic;
            velkc.program = "velkc";
            velkc.args = {"--", script.path};
            const e2e::Outcome actual = e2e::run_in_fresh_folder(velkc);
            SCOPED_TRACE(file.string() + ": " + script.path);
            ++compared;
            EXPECT_EQ(actual.problem, "");
            EXPECT_EQ(actual.status, 0);
            EXPECT_EQ(actual.out, "");
            // Warnings velkrc has no words for (an output named twice) are
            // printed in the default form only.
            velkc.args = {"--diagnostics=classic", "--", script.path};
            const e2e::Outcome plain = e2e::run_in_fresh_folder(velkc);
            EXPECT_EQ(plain.status, 0);
            EXPECT_EQ(plain.err, "");
            ASSERT_EQ(actual.entries.size(), expected.entries.size())
                << "velkrc:\n"
                << listing(expected) << "velkc:\n"
                << listing(actual);
            for (size_t i = 0; i < expected.entries.size(); ++i) {
                EXPECT_EQ(actual.entries[i].path, expected.entries[i].path);
                EXPECT_TRUE(actual.entries[i].content == expected.entries[i].content)
                    << e2e::describe_difference(expected.entries[i].path,
                                                expected.entries[i].content,
                                                actual.entries[i].content);
                EXPECT_TRUE(i >= plain.entries.size() ||
                            plain.entries[i].content == expected.entries[i].content)
                    << expected.entries[i].path << " differs under --diagnostics=classic";
            }
        }));
    // The suite holds dozens of such scripts; none found means the search broke.
    EXPECT_GE(compared, 30);
}

// --diagnostics=classic prints exactly what velkrc prints, for every script
// of the suite, with errors or without.
TEST(SameOutputs, ClassicFormPrintsVelkrcsBytesForEveryScriptOfTheSuite) {
    int compared = 0;
    ASSERT_NO_FATAL_FAILURE(
        for_each_suite_script([&](const fs::path& file, const e2e::Entry& script,
                                  const e2e::Run& classic, const e2e::Outcome& expected) {
            if (!expected.problem.empty()) return;
            e2e::Run velkc = classic;
            velkc.program = "velkc";
            velkc.args = {"--diagnostics=classic", "--", script.path};
            const e2e::Outcome actual = e2e::run_in_fresh_folder(velkc);
            SCOPED_TRACE(file.string() + ": " + script.path);
            ++compared;
            EXPECT_EQ(actual.problem, "");
            EXPECT_TRUE(actual.err == expected.err)
                << e2e::describe_difference("stderr", expected.err, actual.err);
            EXPECT_TRUE(actual.out == expected.out)
                << e2e::describe_difference("stdout", expected.out, actual.out);
        }));
    EXPECT_GE(compared, 100);
}

} // namespace

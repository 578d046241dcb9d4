// Every output that velkrc's open refuses is refused by velkc at the same
// name, in the first, a middle and the last section: the same report at the
// name (velkrc's bytes in the classic form), the section given up as velkrc
// gives it up, and no file changed, also under --check and --list-outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/velkc/open_failures.h"

namespace {

using e2e::Entry;
using e2e::EntryKind;
using open_failures::Failure;

// An empty color section's file: the header 100, 3, then no color and no velkcol record.
const std::string kEmptyColorFile("\x64\x00\x03\x00\x00\x00\x00\x00", 8);

std::vector<Entry> inputs(const Failure& failure, int at) {
    std::vector<Entry> entries = failure.entries;
    entries.push_back({EntryKind::File, "s.rc", open_failures::script(failure, at)});
    entries.push_back({EntryKind::File, "k1.col", open_failures::kOldK1});
    return entries;
}

// What the folder holds when no file was changed: the inputs alone.
e2e::Case unchanged_case(const Failure& failure, int at) {
    e2e::Case expected;
    expected.run.inputs = inputs(failure, at);
    return expected;
}

std::string classic_report(const Failure& failure) {
    return "Can't open " + failure.name + "\n";
}

// The GNU report: the place of the name, the words, the line and a caret
// under the name's first byte, a tilde under each of the others.
std::string gnu_report(const Failure& failure, int at) {
    return "s.rc:" + std::to_string(open_failures::name_line(at)) +
           ":8: error: cannot create the output file '" + failure.name + "': " + failure.reason +
           "\noutput " + failure.name + "\n       ^" + std::string(failure.name.size() - 1, '~') +
           "\n";
}

e2e::Case velkc_case(const Failure& failure, int at, std::vector<std::string> options) {
    e2e::Case expected = unchanged_case(failure, at);
    expected.run.program = "velkc";
    expected.run.args = failure.options;
    expected.run.args.insert(expected.run.args.end(), options.begin(), options.end());
    expected.run.args.push_back("s.rc");
    return expected;
}

void expect_outcome(const e2e::Case& expected, const std::string& what) {
    const std::string report =
        e2e::compare_outcome(expected, e2e::run_in_fresh_folder(expected.run));
    EXPECT_EQ(report, "") << what;
}

class OpenFailure : public testing::TestWithParam<Failure> {};

TEST_P(OpenFailure, IsFoundAtTheNameInEverySectionByEveryForm) {
    const Failure& failure = GetParam();
    for (int at = 0; at < 3; ++at) {
        const std::string where = std::string(failure.what) + ", section " + std::to_string(at + 1);
        if (failure.velkrc_too) {
            // velkrc writes the sections before it, then gives the script up.
            e2e::Case classic = unchanged_case(failure, at);
            classic.run.args = {"-c", "s.rc"};
            classic.err = classic_report(failure);
            for (int i = 0; i < at; ++i)
                classic.outputs.push_back(
                    {EntryKind::File, open_failures::kOthers[i], kEmptyColorFile});
            expect_outcome(classic, where + ": velkrc -c");
        }

        e2e::Case gnu = velkc_case(failure, at, {});
        gnu.status = 1;
        gnu.err = gnu_report(failure, at);
        expect_outcome(gnu, where + ": velkc");

        e2e::Case classic = velkc_case(failure, at, {"--diagnostics=classic"});
        classic.status = 1;
        classic.err = classic_report(failure);
        expect_outcome(classic, where + ": velkc --diagnostics=classic");

        e2e::Case check = velkc_case(failure, at, {"--check"});
        check.status = 1;
        check.err = gnu.err;
        expect_outcome(check, where + ": velkc --check");

        // A listing names every output but the refused one, those behind it
        // too, and exits 0 for a broken script; a folder a build would make
        // is no fault.
        e2e::Case listing = velkc_case(failure, at, {"--list-outputs"});
        const std::string folder = failure.options.empty() ? "" : failure.options.back() + "/";
        for (int i = 0; i < 3; ++i) {
            if (i == at && !failure.missing_folder) continue;
            listing.out += folder + (i == at ? failure.name : open_failures::kOthers[i]) + "\n";
        }
        if (!failure.missing_folder) listing.err = gnu.err;
        expect_outcome(listing, where + ": velkc --list-outputs");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenFailure, testing::ValuesIn(open_failures::failures()),
                         [](const testing::TestParamInfo<Failure>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p != '\0'; ++p)
                                 name += (*p == ' ') ? '_' : *p;
                             return name;
                         });

} // namespace

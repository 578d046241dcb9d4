// --stats on message files near the 65,535 bytes a file can address: above
// 90 % the file also gets a warning at its name, and -W error makes that
// warning fail the script. Each record is its text's length + 3 bytes.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/harness.h"

namespace {

// `full` messages of 250 characters (253 bytes each), then one of `last`
// characters: 233 full ones and one of 29 are 58,981 bytes, 89.99 %.
std::string script_of(int full, int last) {
    std::string text = "begin\nbegin message\noutput big.msg\n";
    for (int i = 1; i <= full; ++i)
        text += std::to_string(i) + " \"" + std::string(250, 'x') + "\"\n";
    text += std::to_string(full + 1) + " \"" + std::string(static_cast<size_t>(last), 'y') + "\"\n";
    return text + "end message\nend\n";
}

e2e::Outcome run(const std::string& script, std::vector<std::string> args) {
    e2e::Run velkc;
    velkc.program = "velkc";
    velkc.args = std::move(args);
    velkc.inputs = {{e2e::EntryKind::File, "big.rc", script}};
    return e2e::run_in_fresh_folder(velkc);
}

TEST(NearlyFull, AtNinetyPerCentTheLineAloneAboveItAWarningAtTheName) {
    struct Row {
        int last;
        const char* bytes;
        const char* share;
        bool warned;
    };
    // 58,981 bytes are 89.998 %, 58,982 are 90.0002 %; 60,720 are 92.65 %.
    const Row rows[] = {{29, "58981", "89.9", false}, {30, "58982", "90.0", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        const e2e::Outcome outcome = run(script_of(233, row.last), {"--stats", "big.rc"});
        EXPECT_EQ(outcome.problem, "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out,
                  std::string("big.msg: message file, 234 entries, highest number 234, "
                              "data area ") +
                      row.bytes + " of 65535 bytes (" + row.share + "%)\n");
        const std::string warning = std::string("big.rc:3:8: warning: 'big.msg' uses ") +
                                    row.share + "% of the 65,535 data-area bytes it can address (" +
                                    row.bytes + " bytes)\noutput big.msg\n       ^~~~~~~\n";
        EXPECT_EQ(outcome.err, row.warned ? warning : "");
        EXPECT_NE(e2e::find_entry(outcome, "big.msg"), nullptr);
    }
}

TEST(NearlyFull, WarningsAsErrorsKeepsTheFileUnwritten) {
    const std::string script = script_of(239, 250); // 240 records of 253 bytes: 60,720
    const e2e::Outcome outcome = run(script, {"--stats", "-W", "error", "big.rc"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "big.msg: message file, 240 entries, highest number 240, data area "
                           "60720 of 65535 bytes (92.6%)\n");
    EXPECT_EQ(outcome.err, "big.rc:3:8: warning: 'big.msg' uses 92.6% of the 65,535 data-area "
                           "bytes it can address (60720 bytes)\noutput big.msg\n       ^~~~~~~\n");
    EXPECT_EQ(e2e::find_entry(outcome, "big.msg"), nullptr);
    // Without --stats nothing is measured, and nothing warns.
    const e2e::Outcome quiet = run(script, {"-W", "error", "big.rc"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(e2e::find_entry(quiet, "big.msg"), nullptr);
}

} // namespace

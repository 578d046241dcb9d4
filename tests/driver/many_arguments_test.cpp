// Argument lists longer than 16 bits can count, run through the built program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace {

const char kScript[] = "begin\nbegin message\noutput a.msg\n1 \"A\"\nend message\nend\n";

// Header 100, 1, two slots (both 0), then the record: length 2, "A", zero.
const std::string kMessageFile("\x64\0\x01\0\x02\0\0\0\0\0\x02\0A\0", 14);

const char kUsage[] = "usage:\n"
                      "   velkrc -v [-l file] [-c file] [-d file]\n"
                      "where:\n"
                      "   -l file = finds the largest msg or mnu number.\n"
                      "   -c file = compiles file.\n"
                      "   -d file = dumps a compiled file.";

struct ManyArguments {
    const char* what;
    int v_count;                   // `-v` arguments before `-c a.rc`
    std::vector<std::string> tail; // behind `-c a.rc`
    int status;
    std::string err;
};

TEST(ManyArguments, EveryArgumentIsHandled) {
    const ManyArguments cases[] = {
        // The script name is argument 32,767, the last that a 16-bit count reaches.
        {"32,765 -v, then -c a.rc", 32765, {}, 0, ""},
        // Arguments past 65,536 are reached too: the `-x` behind the script.
        {"70,000 -v, then -c a.rc -x",
         70000,
         {"-x"},
         1,
         std::string("Illegal option -x\n") + kUsage},
    };
    for (const ManyArguments& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::Run run;
        run.args.assign(static_cast<size_t>(c.v_count), "-v");
        run.args.push_back("-c");
        run.args.push_back("a.rc");
        run.args.insert(run.args.end(), c.tail.begin(), c.tail.end());
        run.inputs = {{e2e::EntryKind::File, "a.rc", kScript}};
        const e2e::Outcome outcome = e2e::run_in_fresh_folder(run);
        ASSERT_EQ(outcome.problem, "");
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
        const e2e::Entry* file = e2e::find_entry(outcome, "a.msg");
        ASSERT_NE(file, nullptr) << "the script was not compiled";
        EXPECT_TRUE(file->content == kMessageFile)
            << e2e::describe_difference("a.msg", kMessageFile, file->content);
    }
}

} // namespace

/*
 * Calls velkrc_main inside the test process and checks its exit status, captured streams and the
 * global largest_mode. Since that global outlives a call, the tests show both that a new run
 * clears it and that one run adds to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/compile_script.h"
#include "driver/driver.h"
#include "tests/driver/capture.h"

namespace {

// Taking args by value gives argv writable strings that live until the call returns; the closing
// null is not counted in argc.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return velkrc_main(static_cast<int>(args.size()), argv.data());
}

// The fuzz targets and tests run the program many times in one process: each
// run must start from the state of a fresh program.
TEST(VelkrcMain, EachRunStartsAfresh) {
    Capture capture;
    EXPECT_EQ(run({"velkrc", "-l", "/nonexistent/a.rc", "-cb"}), 0);
    EXPECT_EQ(largest_mode, 1);
    EXPECT_EQ(run({"velkrc", "-cb"}), 0);
    EXPECT_EQ(largest_mode, 0);
    // The illegal -x ends the run with status 1 before -cnever is handled, so no message names
    // that file.
    EXPECT_EQ(run({"velkrc", "-x", "-cnever"}), 1);
    EXPECT_EQ(run({"velkrc", "-cb"}), 0);
    EXPECT_EQ(capture.out_text(), "");
    const std::string usage = "usage:\n"
                              "   velkrc -v [-l file] [-c file] [-d file]\n"
                              "where:\n"
                              "   -l file = finds the largest msg or mnu number.\n"
                              "   -c file = compiles file.\n"
                              "   -d file = dumps a compiled file.";
    // The open failures end without a line feed, so messages of successive runs join up.
    EXPECT_EQ(capture.err_text(), "Can't open /nonexistent/a.rcCan't open b"
                                  "Can't open b"
                                  "Illegal option -x\n" +
                                      usage + "Can't open b");
}

// Counts both forms, "-l x1" and "-lx3", but not x2, which belongs to -c: 2.
TEST(VelkrcMain, EachLRaisesLargestModeOnce) {
    Capture capture;
    EXPECT_EQ(run({"velkrc", "-l", "x1", "-c", "x2", "-lx3", "-v"}), 0);
    EXPECT_EQ(largest_mode, 2);
}

} // namespace

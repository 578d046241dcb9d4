/*
 * Drives get_option through argument lists one call at a time. After each call the tests compare
 * the returned value with the argument pointer and index left in the shared option_scanner. That
 * state lasts from call to call, so each scan begins with reset_options. A table covers the forms
 * of arguments, and separate tests cover pointer identity, calls repeated past the end and the
 * reset itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/options.h"
#include "tests/driver/capture.h"

namespace {

// A letter followed by a colon takes an argument: here c, l and d do, while h, H, ? and v stand
// alone.
constexpr char kDriverLetters[] = "c:l:d:hH?v";

// One call of get_option and what it must leave behind.
struct Step {
    // The option's byte as a non-negative number (0xe9 gives 233), '?' for an error, 0 for a lone
    // hyphen, or -1 for a non-option or the end of the list.
    int16_t result;
    const char* argument; // expected option_argument; nullptr for null
    // Equal to the argument count once the list is used up, which tells the end from a -1 for a
    // non-option.
    int16_t index;
};

struct ScanCase {
    const char* name;
    std::vector<const char*> argv; // argument 0 included
    const char* letters;
    std::vector<Step> steps;
    // All messages of the case's calls together, in order.
    const char* err;
};

// The index moves past an argument only on the following call. For "-hv" "x", h and v both leave
// it at 1; the third call moves to 2 and returns -1 with "x", and the fourth reaches 3, the end.
// The argument pointer is kept when a call sets none, so "file.rc" still stands after the v that
// follows "-cfile.rc". A '$' among the letters makes non-options return '$' instead of -1.
const ScanCase kCases[] = {
    {"only the program name", {"prog"}, kDriverLetters, {{-1, nullptr, 1}, {-1, nullptr, 1}}, ""},
    {"cluster of two, then a non-option",
     {"prog", "-hv", "x"},
     kDriverLetters,
     {{'h', nullptr, 1}, {'v', nullptr, 1}, {-1, "x", 2}, {-1, "x", 3}, {-1, "x", 3}},
     ""},
    {"attached argument",
     {"prog", "-cfile.rc", "-v"},
     kDriverLetters,
     {{'c', "file.rc", 1}, {'v', "file.rc", 2}, {-1, "file.rc", 3}},
     ""},
    {"separate argument",
     {"prog", "-c", "file.rc"},
     kDriverLetters,
     {{'c', "file.rc", 2}, {-1, "file.rc", 3}},
     ""},
    {"argument takes the rest of the cluster",
     {"prog", "-lc"},
     kDriverLetters,
     {{'l', "c", 1}},
     ""},
    {"argument that begins with a hyphen",
     {"prog", "-c", "-l"},
     kDriverLetters,
     {{'c', "-l", 2}, {-1, "-l", 3}},
     ""},
    {"missing argument",
     {"prog", "-v", "-c"},
     kDriverLetters,
     {{'v', nullptr, 1}, {'?', nullptr, 3}, {-1, nullptr, 3}, {-1, nullptr, 3}},
     "Option needs an argument -c\n"},
    {"missing argument after a cluster",
     {"prog", "-vd"},
     kDriverLetters,
     {{'v', nullptr, 1}, {'?', nullptr, 2}, {-1, nullptr, 2}},
     "Option needs an argument -d\n"},
    {"two hyphens",
     {"prog", "--"},
     kDriverLetters,
     {{'?', nullptr, 1}, {-1, nullptr, 2}},
     "Illegal option --\n"},
    {"illegal letter keeps its cluster open",
     {"prog", "-xvC"},
     kDriverLetters,
     {{'?', nullptr, 1}, {'v', nullptr, 1}, {'?', nullptr, 1}, {-1, nullptr, 2}},
     "Illegal option -x\nIllegal option -C\n"},
    {"lone hyphen",
     {"prog", "-", "-v"},
     kDriverLetters,
     {{0, nullptr, 1}, {'v', nullptr, 2}, {-1, nullptr, 3}},
     ""},
    {"question mark among the letters", {"prog", "-?"}, kDriverLetters, {{'?', nullptr, 1}}, ""},
    {"colon is looked up like a letter",
     {"prog", "-:v"},
     kDriverLetters,
     {{':', nullptr, 1}, {'v', nullptr, 1}},
     ""},
    {"colon followed by a colon takes an argument",
     {"prog", "-:x"},
     "a::b",
     {{':', "x", 1}, {-1, "x", 2}},
     ""},
    {"empty argument", {"prog", "", "-v"}, kDriverLetters, {{-1, "", 1}, {'v', "", 2}}, ""},
    {"dollar returns non-options",
     {"prog", "one", "-v", "", "-athree"},
     "a:$v",
     {{'$', "one", 1}, {'v', "one", 2}, {'$', "", 3}, {'a', "three", 4}, {-1, "three", 5}},
     ""},
    {"bytes from 128 compare as bytes",
     {"prog", "-\xe9\xea"},
     "\xe9",
     {{0xe9, nullptr, 1}, {'?', nullptr, 1}},
     "Illegal option -\xea\n"},
};

TEST(GetOption, ScansArgumentListsStepByStep) {
    for (const ScanCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps one case's messages out of the next.
        Capture capture;
        reset_options();
        const auto argc = static_cast<int16_t>(c.argv.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& want = c.steps[i];
            SCOPED_TRACE("call " + std::to_string(i + 1));
            EXPECT_EQ(get_option(argc, c.argv.data(), c.letters), want.result);
            if (want.argument == nullptr) {
                EXPECT_EQ(option_scanner.option_argument, nullptr);
            } else {
                ASSERT_NE(option_scanner.option_argument, nullptr);
                EXPECT_STREQ(option_scanner.option_argument, want.argument);
            }
            EXPECT_EQ(option_scanner.option_index, want.index);
        }
        EXPECT_EQ(capture.err_text(), c.err);
        EXPECT_EQ(capture.out_text(), "");
    }
}

// Compares addresses, not text: "-cname" must yield the place two bytes into argv[1], and "-d" the
// very pointer argv[3].
TEST(GetOption, ArgumentPointsIntoTheArgumentList) {
    const char* argv[] = {"prog", "-cname", "-d", "other"};
    reset_options();
    ASSERT_EQ(get_option(4, argv, kDriverLetters), 'c');
    EXPECT_EQ(option_scanner.option_argument, argv[1] + 2);
    ASSERT_EQ(get_option(4, argv, kDriverLetters), 'd');
    EXPECT_EQ(option_scanner.option_argument, argv[3]);
}

TEST(GetOption, IndexStopsAtTheEndHoweverOftenCalled) {
    const char* argv[] = {"prog", "-v"};
    reset_options();
    EXPECT_EQ(get_option(2, argv, kDriverLetters), 'v');
    // 70,000 calls exceed the 65,536 values of a 16-bit index, so one that grew on every call
    // would wrap round and not rest at 2.
    for (int i = 0; i < 70000; ++i)
        ASSERT_EQ(get_option(2, argv, kDriverLetters), -1);
    EXPECT_EQ(option_scanner.option_index, 2);
}

TEST(GetOption, ResetStartsTheScanAfresh) {
    const char* argv[] = {"prog", "-cx"};
    reset_options();
    EXPECT_EQ(get_option(2, argv, kDriverLetters), 'c');
    // Without this reset the next call would go on past "-cx" and return -1 instead of 'c' again.
    reset_options();
    EXPECT_EQ(option_scanner.option_index, 0);
    EXPECT_EQ(option_scanner.option_cluster, nullptr);
    EXPECT_EQ(option_scanner.option_argument, nullptr);
    EXPECT_EQ(get_option(2, argv, kDriverLetters), 'c');
}

} // namespace

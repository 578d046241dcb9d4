// velkdump's contract: the script it prints for a file that velkrc wrote
// compiles back, under velkrc -c, to that file byte for byte. Both programs
// run as a user runs them, each in a fresh folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "resource/resource.h"
#include "tests/e2e/harness.h"

namespace {

namespace fs = std::filesystem;

// Takes args and inputs by value so that the braced lists at the call sites can be moved into the
// Run instead of copied.
e2e::Outcome run_program(const char* program, std::vector<std::string> args,
                         std::vector<e2e::Entry> inputs) {
    e2e::Run run;
    run.program = program;
    run.args = std::move(args);
    run.inputs = std::move(inputs);
    return e2e::run_in_fresh_folder(run);
}

// Compiles `script` with velkrc -c; "" and the file named `output` in `bytes`,
// or what went wrong.
std::string compile(const std::string& script, const std::string& output, std::string& bytes) {
    const e2e::Outcome outcome =
        run_program("velkrc", {"-c", "script.rc"}, {{e2e::EntryKind::File, "script.rc", script}});
    if (!outcome.problem.empty()) return outcome.problem;
    // Success must be silent as well: status 0 with any text on either stream counts as a failure,
    // so a script that draws a diagnostic never passes as compiled.
    if (outcome.status != 0 || !outcome.err.empty() || !outcome.out.empty()) {
        return "velkrc status " + std::to_string(outcome.status) + "\nstdout:\n" + outcome.out +
               "\nstderr:\n" + outcome.err;
    }
    const e2e::Entry* entry = e2e::find_entry(outcome, output);
    if (entry == nullptr) return "velkrc wrote no " + output;
    // Two entries are expected: script.rc, which was put there as input, and the output itself.
    if (outcome.entries.size() != 2) return "velkrc left other files beside " + output;
    bytes = entry->content;
    return "";
}

// Three outcomes share these two fields. When `refused` is true, `report` holds velkdump's own
// message, so a caller that tolerates refusals has to look at `refused` before it compares
// `report` with "".
struct Dump {
    bool refused;       // velkdump said it cannot print this file
    std::string report; // "" when the round trip held
};

// Dumps `bytes` under `name`, then feeds the printed script to compile, which looks for an output
// of that same name. A script whose output line names another file therefore fails even if the
// data would match.
Dump round_trip(const std::string& name, const std::string& bytes) {
    const e2e::Outcome dump =
        run_program("velkdump", {name}, {{e2e::EntryKind::File, name, bytes}});
    if (!dump.problem.empty()) return {false, dump.problem};
    if (dump.status != 0) {
        // A refusal is exactly status 1, a message and no script. Any other failing status, or
        // status 1 after part of a script was printed, is reported as a broken round trip.
        if (dump.status == 1 && dump.out.empty() && !dump.err.empty()) return {true, dump.err};
        return {false, "velkdump status " + std::to_string(dump.status) + ": " + dump.err};
    }
    if (!dump.err.empty()) return {false, "velkdump succeeded but wrote " + dump.err};
    std::string back;
    const std::string problem = compile(dump.out, name, back);
    if (!problem.empty()) return {false, "the printed script:\n" + dump.out + "\n" + problem};
    if (back != bytes) {
        return {false, e2e::describe_difference(name + " after the round trip", bytes, back) +
                           "\nthe printed script:\n" + dump.out};
    }
    return {false, ""};
}

// The span only views the string's memory, so `bytes` has to stay alive for the length of the
// call. The loader's error text is dropped; callers need just yes or no.
bool loads(const std::string& name, const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    return velkrc::load_resource(name, std::span<const uint8_t>(data, bytes.size()))
        .file.has_value();
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file a velkrc case expects, that the loader accepts, either comes back
// unchanged or (only in cases that print diagnostics) is refused by velkdump.
TEST(RoundTrip, EveryOutputOfTheEndToEndCases) {
    int round_tripped = 0;
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(VELK_E2E_CASES_DIR)) {
        if (item.path().extension() == ".test") files.push_back(item.path());
    }
    // Directory iteration has no specified order; sorting makes runs and their failure output
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        e2e::CaseFile case_file;
        std::string error;
        ASSERT_TRUE(e2e::parse_case(read_text(path), case_file, error)) << path << ": " << error;
        for (const e2e::Case& test_case : case_file.runs) {
            if (test_case.run.program != "velkrc") continue;
            for (const e2e::Entry& output : test_case.outputs) {
                const std::string name = fs::path(output.path).filename().string();
                if (!loads(name, output.content)) continue;
                const Dump dump = round_trip(name, output.content);
                // A refusal in a case that expects no diagnostics falls through to the check
                // below, where the refusal message is not "" and fails the test.
                if (dump.refused && !test_case.err.empty()) continue;
                EXPECT_EQ(dump.report, "") << path << ": " << output.path;
                ++round_tripped;
            }
        }
    }
    // Without this, a folder with no cases, or one whose outputs are all skipped, would pass with
    // nothing checked.
    EXPECT_GT(round_tripped, 0);
}

// Scripts written here use their own escape forms (octal), independent of the
// ones velkdump prints.
std::string octal(std::string_view bytes) {
    std::string text = "\"";
    for (const char ch : bytes) {
        // Plain char may be signed, and shifting a negative value would give wrong digits for
        // bytes from 128 up.
        const auto byte = static_cast<unsigned char>(ch);
        text += '\\';
        // Three digits for each byte, so a digit that follows cannot join the escape. For 'x',
        // 120: 120 >> 6 is 1, (120 >> 3) & 7 is 7 and 120 & 7 is 0, giving \170.
        text += static_cast<char>('0' + (byte >> 6));
        text += static_cast<char>('0' + ((byte >> 3) & 7));
        text += static_cast<char>('0' + (byte & 7));
    }
    return text + "\"";
}

// Passed by reference so that each draw advances the one state. Seeds are fixed per test, but
// std::shuffle and the order in which operands of + are evaluated may differ between toolchains,
// and so may the scripts.
struct Generator {
    std::mt19937 random;
};

// Gives 0 to limit - 1; `limit` must not be 0, as the remainder would be undefined.
uint32_t below(Generator& gen, uint32_t limit) {
    return gen.random() % limit;
}

// Lengths run from 0 to `max_length` inclusive. Bytes run from 1 to 255: a zero byte would cut the
// text short, which the escape test covers on purpose.
std::string random_bytes(Generator& gen, uint32_t max_length) {
    std::string text(below(gen, max_length + 1), '\0');
    for (char& ch : text)
        ch = static_cast<char>(1 + below(gen, 255));
    return text;
}

// `body` must be empty or end in a newline, because "end" follows it directly. `name` is written
// without quotes, so it has to be a bare word.
std::string section(const char* kind, const std::string& name, const std::string& body) {
    return std::string("begin\nbegin ") + kind + "\noutput " + name + "\n" + body + "end " + kind +
           "\nend\n";
}

// `name` must match the output line inside `script`. The ASSERT leaves only this helper, so a test
// that calls it twice still runs the second script.
void expect_round_trip(const std::string& script, const std::string& name) {
    std::string bytes;
    const std::string problem = compile(script, name, bytes);
    ASSERT_EQ(problem, "") << "the generated script itself did not compile";
    const Dump dump = round_trip(name, bytes);
    EXPECT_FALSE(dump.refused);
    EXPECT_EQ(dump.report, "");
}

// Numbers 0 to 299 each appear once, so no slot is unused, while the records lie in an order
// unrelated to their numbers.
TEST(RoundTrip, MessagesDenseInShuffledOrder) {
    Generator gen{std::mt19937(1)};
    std::vector<int> numbers(300);
    for (int i = 0; i < 300; ++i)
        numbers[i] = i;
    std::shuffle(numbers.begin(), numbers.end(), gen.random);
    std::string body;
    for (const int n : numbers)
        body += std::to_string(n) + " " + octal(random_bytes(gen, 40)) + "\n";
    expect_round_trip(section("message", "dense.msg", body), "dense.msg");
}

// 32766 comes first, so its record lies at offset 0 and its slot holds 0, just like the slots of
// the numbers nobody used.
TEST(RoundTrip, MessagesSparseWithNumberZeroAndTheHighestNumber) {
    const std::string body = "32766 \"last\"\n0 \"zero\"\n7 \"seven\"\n12345 \"\"\n3 \"three\"\n";
    expect_round_trip(section("message", "sparse.msg", body), "sparse.msg");
}

TEST(RoundTrip, MessagesWhoseFirstEntryIsNotTheLowestUnusedNumber) {
    // Slots 0 to 6 hold 0 like slot 7 of the first entry; any of them may be it.
    expect_round_trip(section("message", "first.msg", "7 \"a\"\n9 \"b\"\n8 \"c\"\n"), "first.msg");
    // Here the first entry is also the highest: slot 9 holds 0 and closes the index, while slot 2
    // holds 4, the offset after "a".
    expect_round_trip(section("message", "last.msg", "9 \"a\"\n2 \"b\"\n"), "last.msg");
}

TEST(RoundTrip, MessagesWithEveryEscapeAndTextsCutAtAZeroByte) {
    // The raw literal is interrupted in entry 10 because escapes are not processed inside it; the
    // ordinary literal between puts two real high bytes into the script. Entry 12 is left open
    // here and closed where the script is put together.
    const std::string body = R"(1 "quote \" apostrophe \' backslash \\"
2 "\a\b\f\n\r\t\v"
3 "\x41\x4g\xg\x414"
4 "\101\1012\777\400after"
5 "ab\0cd"
6 "\x00"
7 "/\052 not a comment \052/"
8 "joined \
   line"
9 "dropped \q rest of line
   "
10 "raw	tab and )"
                             "\xe9\xff"
                             R"( high bytes"
11 "comment/* removed */inside"
12 "every byte: )";
    std::string every;
    for (int b = 1; b < 256; b += 2)
        every += static_cast<char>(b);
    std::string script = section("message", "escapes.msg", body + "\"\n13 " + octal(every) + "\n");
    expect_round_trip(script, "escapes.msg");
}

TEST(RoundTrip, MessagesLongTextsAndManyEntries) {
    Generator gen{std::mt19937(2)};
    // 511 bytes is the longest text the reader keeps; in octal they take 2044 characters of
    // script, so the written form is far longer than the text.
    std::string body = "0 " + octal(std::string(511, 'x')) + "\n";
    body += "1 \"" + std::string(600, 'y') + "\"\n"; // the reader keeps 511 of them
    for (int n = 2; n < 2000; ++n)
        body += std::to_string(n) + " " + octal(random_bytes(gen, 20)) + "\n";
    expect_round_trip(section("message", "many.msg", body), "many.msg");
}

// Menu files store these values in one byte, so several of them cannot stand in the file as
// written. The round trip compares file bytes, not the numbers in the two scripts.
std::string item_value(Generator& gen) {
    static const char* const kValues[] = {"0", "1", "255", "256", "300", "-1", "-32768", "65535"};
    return kValues[below(gen, 8)];
}

TEST(RoundTrip, MenusOfEveryKindOfEntry) {
    Generator gen{std::mt19937(3)};
    std::string body;
    body += "mainmenu \"empty\" 0 begin end\n";
    body += "linein 9 prompt \"Name\" -1 300 default \"\" format \"\\x00\"\n";
    // The count byte includes the closing zero, so 254 letters give 254 + 1 = 255, the most one
    // byte can count.
    body += "mainmenu " + octal(std::string(254, 't')) + " 4 begin\n menuitem \"one\" 1\nend\n";
    body += "mainmenu \"full\" 2 begin\n";
    // The number of items is one byte as well, which makes 255 items a full menu.
    for (int i = 0; i < 255; ++i)
        body += " menuitem " + octal(random_bytes(gen, 12)) + " " + item_value(gen) + "\n";
    body += "end\n";
    // Numbers 10 to 59 stay clear of 0, 2, 4 and 9 above and 1000 below, so no number is given
    // twice.
    for (int n = 10; n < 60; ++n) {
        if (below(gen, 2) == 0) {
            body += "linein " + std::to_string(n) + " prompt " + octal(random_bytes(gen, 30)) +
                    " " + item_value(gen) + " " + item_value(gen) + " default " +
                    octal(random_bytes(gen, 10)) + " format " + octal(random_bytes(gen, 10)) + "\n";
        } else {
            body +=
                "mainmenu " + octal(random_bytes(gen, 20)) + " " + std::to_string(n) + " begin\n";
            const uint32_t items = below(gen, 5);
            for (uint32_t i = 0; i < items; ++i) {
                body += " menuitem " + octal(random_bytes(gen, 15)) + " " + item_value(gen) + "\n";
            }
            body += "end\n";
        }
    }
    // The prompt's text is a slash and a star, spelled so that the script itself opens no comment.
    // Numbers 60 to 999 stay unused before it.
    body += "linein 1000 prompt \"/\\052\" 0 0 default \"\\\"\" format \"\\\\\"\n";
    expect_round_trip(section("menu", "app.mnu", body), "app.mnu");
}

TEST(RoundTrip, MenusWithOnlyLineInputsOrOnlyMainMenus) {
    expect_round_trip(section("menu", "li.mnu",
                              "linein 1 prompt \"p\" 1 2 default \"d\" format \"f\"\n"
                              "linein 0 prompt \"\" 0 0 default \"\" format \"\"\n"),
                      "li.mnu");
    // The first record belongs to 3, while slots 0 and 2 are unused and hold 0 too.
    expect_round_trip(section("menu", "mm.mnu",
                              "mainmenu \"a\" 3 begin menuitem \"x\" 0 end\n"
                              "mainmenu \"b\" 1 begin end\n"),
                      "mm.mnu");
}

TEST(RoundTrip, ColorsOfEveryTypeInterleaved) {
    const std::string body = "color 1 rgb 200 100 50\nvelkcol 7 1\ncolor 2 palettergb 0 0 42\n"
                             "color 3 wincol 14\nvelkcol -1 65535\ncolor -32768 RGB 32767 -1 300\n"
                             "COLOR 3 WINCOL -5\n";
    expect_round_trip(section("color", "demo.col", body), "demo.col");
    // With no entries the file is just its 8-byte head.
    expect_round_trip(section("color", "empty.col", ""), "empty.col");
}

TEST(RoundTrip, ColorsBeyondSixteenBitRecordOffsets) {
    Generator gen{std::mt19937(4)};
    std::string body;
    for (int i = 0; i < 7000; ++i) {
        // The cast to int comes before the subtraction; in unsigned arithmetic 0 - 32768 would
        // wrap to a huge number instead of giving -32768. Numbers may repeat.
        body += "color " + std::to_string(int(below(gen, 65536)) - 32768) + " palettergb 1 2 3\n";
        if (i % 3 == 0) body += "velkcol " + std::to_string(i) + " 9\n";
    }
    expect_round_trip(section("color", "big.col", body), "big.col");
}

} // namespace

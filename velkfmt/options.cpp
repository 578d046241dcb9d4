/*
 * Turns the command line into VelkfmtOptions and prints the help and version texts.
 * cli_read_options hands each option to take_option, which sets a flag, adds a line range or
 * reports the mistake, and a status other than 0 ends the parse. Combinations are judged once all
 * options are in, so their order on the command line does not matter. The FILE arguments stay in
 * argv and are found through first_file.
 */
#include "velkfmt/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

#include "cli/cli.h"
#include "script/console.h"

namespace {

// The values start at 256, above any character, so they cannot collide with the short letters that
// share the switch in take_option.
enum LongOnly : int {
    kCheck = 256,
    kDiff,
    kLines,
    kVersion,
};

constexpr option kLongOptions[] = {
    {"in-place", no_argument, nullptr, 'i'},
    {"check", no_argument, nullptr, kCheck},
    {"diff", no_argument, nullptr, kDiff},
    {"lines", required_argument, nullptr, kLines},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes getopt_long report a missing argument as ':' and stay quiet.
constexpr char kShortOptions[] = ":ih";

constexpr char kHelpText[] =
    "Usage: velkfmt [OPTION]... [FILE]...\n"
    "Lay out resource scripts in the one layout: sections at column 0, their\n"
    "entries two spaces in, a main menu's items four, one entry a line, keywords\n"
    "in lower case; every symbol and comment keeps its bytes. Without a FILE, or\n"
    "for a FILE of -, the script is read from standard input.\n"
    "\n"
    "  -i, --in-place             rewrite each FILE that changes\n"
    "      --check                write nothing; list each FILE that would change\n"
    "      --diff                 print a unified diff of what would change\n"
    "      --lines=A:B            change only the statements that touch lines A to B\n"
    "                             (may be given more than once)\n"
    "  -h, --help                 print this help and exit\n"
    "      --version              print the version and exit\n"
    "\n"
    "A script with an error is reported as velkc reports it and left as it was.\n"
    "\n"
    "Exit status: 0 when every script was laid out, 1 when a script had an error,\n"
    "a file could not be read or written, or --check found a change, and 2 for a\n"
    "wrong command line.\n";

int wrong(const char* format, const char* what) {
    return cli_wrong("velkfmt", format, what);
}

// A line number from 1: digits only.
bool take_line_number(const char* text, const char* end, int64_t& out) {
    // An empty side, as in ":4" or "3:", is refused here; the loop alone would take it for 0.
    if (text == end) return false;
    int64_t value = 0;
    for (const char* p = text; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        // Tested before the multiplication, so that value * 10 + 9 still fits and signed overflow
        // cannot happen. The limit is a little strict: INT64_MAX itself is refused.
        if (value > (INT64_MAX - 9) / 10) return false;
        value = value * 10 + (*p - '0');
    }
    out = value;
    return value >= 1;
}

// "3:7" gives the range 3 to 7 and "5:5" a single line; "7:3" and "0:2" are refused. So is
// "1:2:3", because the split is at the first colon and the second one is no digit.
int take_lines(const char* value, VelkfmtOptions& options) {
    const char* colon = std::strchr(value, ':');
    LineRange range{0, 0};
    // The test for a missing colon must come first: the calls after it use the pointer.
    if (colon == nullptr || !take_line_number(value, colon, range.first) ||
        !take_line_number(colon + 1, colon + std::strlen(colon), range.last) ||
        range.first > range.last)
        return wrong("wrong line range '%s': give A:B, lines from 1 with A not above B", value);
    options.lines.push_back(range);
    return 0;
}

// Returns 0 to go on reading, else the status that ends the parse. The characters getopt_long
// returns for an unknown option or a missing argument have no case of their own and land in the
// default.
int take_option(int ch, char** argv, VelkfmtOptions& options) {
    switch (ch) {
    case 'i': options.in_place = true; return 0;
    case 'h': options.help = true; return 0;
    case kCheck: options.check = true; return 0;
    case kDiff: options.diff = true; return 0;
    case kLines: return take_lines(optarg, options);
    case kVersion: options.version = true; return 0;
    default: return cli_wrong_option("velkfmt", ch, argv, kLongOptions);
    }
}

} // namespace

int parse_velkfmt_options(int argc, char** argv, VelkfmtOptions& options) {
    // The values follow the order of the members in VelkfmtOptions, so a member added there needs
    // its place here. first_file starts as argc, which means no FILE, and keeps that value when
    // reading the options fails.
    options = VelkfmtOptions{false, false, false, false, false, {}, argc};
    const auto take = [&](int ch) { return take_option(ch, argv, options); };
    if (const int status = cli_read_options(argc, argv, kShortOptions, kLongOptions, take);
        status != 0)
        return status;
    // optind is the index of the first argument that is not an option, and argc when there is
    // none.
    options.first_file = optind;
    // Help and version win over the checks below: --help with both --in-place and --check is
    // accepted.
    if (options.help || options.version) return 0;
    if (options.in_place && options.check)
        return wrong("%s", "--check writes nothing: it cannot go with --in-place");
    if (options.in_place) {
        if (optind >= argc) return wrong("%s", "--in-place needs a FILE: standard input has none");
        // All the names are looked at before the first file is opened, so "-i a -" is refused with
        // `a` untouched.
        for (int i = optind; i < argc; ++i)
            if (std::strcmp(argv[i], "-") == 0)
                return wrong("%s", "--in-place cannot rewrite standard input");
    }
    return 0;
}

void print_velkfmt_help() {
    console_print(ConsoleStream::OUT, kHelpText);
}

void print_velkfmt_version() {
    char line[64];
    cli_version_line("velkfmt", line, sizeof line);
    console_print(ConsoleStream::OUT, line);
}

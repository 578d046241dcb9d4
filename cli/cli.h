#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <getopt.h>

// The manners the programs' command lines share, GNU's: how a wrong command
// line is reported, the --version line, the colour choice, a standard output
// that could not be written, and the source line with a caret under a
// report's place.

inline constexpr int kStatusWrongCommandLine = 2;

// "PROGRAM: error: TEXT" (TEXT being `format` with `what`), then "Try
// 'PROGRAM --help' for more information." on the error stream; returns
// kStatusWrongCommandLine.
int cli_wrong(const char* program, const char* format, const char* what);
// The "Try 'PROGRAM --help' ..." line alone.
void cli_try_help(std::FILE* err, const char* program);

// Reads argv's options afresh (also for a second run in one process) with
// getopt_long kept quiet, handing each to `take(ch)` until one returns a
// status other than 0; returns that status, or 0 at the end of the options.
template <typename Take>
int cli_read_options(int argc, char** argv, const char* short_options, const option* long_options,
                     Take take) {
    optind = 0; // 0 starts the scan afresh
    opterr = 0;
    for (;;) {
        const int ch = getopt_long(argc, argv, short_options, long_options, nullptr);
        if (ch == -1) return 0;
        if (const int status = take(ch); status != 0) return status;
    }
}

// What getopt_long refused when it returned ':' or '?' (after opterr = 0).
enum class RefusalKind { NEEDS_ARGUMENT, TAKES_NO_ARGUMENT, UNKNOWN_LETTER, UNKNOWN, AMBIGUOUS };
struct Refusal {
    RefusalKind kind;
    const char* option; // the long option's name, or the argument as written
    char letter;        // an unknown short option's letter
};
Refusal cli_refusal(int ch, char** argv, const option* long_options);
// The refusal reported with cli_wrong.
int cli_wrong_option(const char* program, int ch, char** argv, const option* long_options);

// "PROGRAM (velkrc) VERSION\n".
void cli_version_line(const char* program, char* line, size_t size);

// --color=WHEN.
enum class ColorChoice { AUTO, ALWAYS, NEVER };
// False for a word that is none of auto, always and never.
bool cli_take_color(const char* value, ColorChoice& choice);
// Colour as compilers colour: on request, or, for AUTO, on a terminal
// (`stream` nullptr: none) unless NO_COLOR is set or TERM is dumb.
bool cli_color_on(ColorChoice choice, std::FILE* stream);

// Writes `text` to `out` and flushes it: what --help and --version print is
// the run's result. False, errno telling why when it can, when it did not
// all get there.
bool cli_print_result(const char* text, std::FILE* out);
// Flushes `out`; when anything written to it was lost, puts "cannot write
// the standard output: REASON" into `text`, clears the stream's error and
// returns true.
bool cli_output_failed(std::FILE* out, char* text, size_t size);

// A source line is shown under a report up to this many bytes; a longer one is shown cut.
inline constexpr int kShownLineMax = 4096;

// The bytes of a source line shown under a report: `length` bytes up to its
// line feed, less a CR before it; a Ctrl-Z ends the input.
int cli_shown_line_length(const char* line, int length);
// The marks under a shown line of `length` bytes for a place at `column`
// (from 1) whose last byte on the line is at `end_column` (0: none there):
// blanks, tabs copied, under the characters before it, then a caret under
// its first character and tildes under the rest, as many as the characters
// take columns on a terminal. `marks` has room for 2 * length + 2; returns
// how many it holds and sets `caret` to where the caret is, or returns 0
// when the column lies outside the line, which is then not shown.
int cli_place_marks(const char* line, int length, int64_t column, int64_t end_column, char* marks,
                    int& caret);

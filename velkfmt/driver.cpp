/*
 * Runs the formatter over each script named on the command line, or over standard input when there
 * is none. format_one reads a script, splits it into pieces, and then either streams the layout to
 * the output or builds it whole, so that it can be compared with the original for a diff, a check
 * or a rewrite. Its false marks the run as failed without stopping the scripts that follow. Every
 * return from velkfmt_main goes through finish, which turns lost output into a failure.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "cli/cli.h"
#include "layout/layout.h"
#include "script/console.h"
#include "velkfmt/files.h"
#include "velkfmt/options.h"
#include "velkfmt/reports.h"
#include "velkfmt/velkfmt.h"

namespace {

constexpr int kStatusDone = 0;
constexpr int kStatusFailed = 1;

void print_failure(const char* what, const char* name, int reason) {
    char text[4096 + 256];
    // snprintf cuts a message that is too long for the buffer, so a very long name costs the
    // reason at the end, not memory.
    std::snprintf(text, sizeof text, "%s '%s': %s", what, name, std::strerror(reason));
    print_velkfmt_error(text);
}

void print_out(std::string_view text) {
    console_write(ConsoleStream::OUT, text.data(), text.size());
}

void print_stretch(void*, const char* bytes, size_t size) {
    console_write(ConsoleStream::OUT, bytes, size);
}

// Lays out one script; false when it failed or --check found a change.
bool format_one(const VelkfmtOptions& options, const char* argument) {
    const bool from_stdin = std::strcmp(argument, "-") == 0;
    const char* shown = from_stdin ? "<stdin>" : argument;
    ScriptText script;
    // Stays -1 for standard input, and read_file leaves it at -1 for whatever is not a regular
    // file; read_pieces gets it either way, and the close below depends on the test for it.
    int fd = -1;
    if (const int reason = from_stdin ? read_all(0, script.read) : read_file(argument, script, fd);
        reason != 0) {
        print_failure("cannot read the script", shown, reason);
        return false;
    }
    // A view into `script`, which must therefore stay alive and unchanged until the last use of
    // `text` in the comparison and the diff.
    const std::string_view text = script.view();
    ScriptPieces pieces;
    const std::vector<LineRange>* ranges = options.lines.empty() ? nullptr : &options.lines;
    // A regular file is read again by the compile; other input is copied first.
    errno = 0;
    const bool read = read_pieces(text, shown, pieces, fd);
    if (fd >= 0) close(fd);
    if (!read) {
        // No temporary copy could be made, the file changed under us, or it is too long.
        const int reason = static_cast<int64_t>(text.size()) > kLayoutTextMax ? EFBIG
                           : errno != 0                                       ? errno
                                                                              : EIO;
        print_failure("cannot lay out the script", shown, reason);
        return false;
    }
    // Leaves before any layout is made, so a script with errors is neither printed nor rewritten,
    // whatever the options.
    if (pieces.errors > 0) {
        print_reports(shown, text, pieces);
        return false;
    }
    if (!options.diff && !options.check && !options.in_place) {
        // Printed as it is laid out: a large script is not held twice.
        lay_out(text, pieces, ranges, LayoutSink{print_stretch, nullptr});
        return true;
    }
    const std::string laid_out = lay_out(text, pieces, ranges);
    // A byte comparison of whole texts; --diff, --check and --in-place all go by this one answer.
    const bool changes = laid_out != text;
    // The diff comes before the name that --check lists and before the rewrite of --in-place. With
    // --diff alone a change is no failure: the function goes on to return true.
    if (options.diff && changes) print_out(unified_diff(text, laid_out, shown));
    if (options.check) {
        if (changes) {
            print_out(shown);
            print_out("\n");
        }
        return !changes;
    }
    if (options.in_place) {
        // A file that would not change is not touched, so it keeps its time.
        if (!changes) return true;
        if (const int reason = replace_file(argument, laid_out); reason != 0) {
            print_failure("cannot rewrite", shown, reason);
            return false;
        }
        return true;
    }
    return true;
}

int finish(int status) {
    char text[256];
    // Asked after the last script, because output is buffered and a failed write may show only
    // late. Only a status of 0 is turned into 1: a wrong command line keeps its 2.
    if (cli_output_failed(console().out, text, sizeof text)) {
        print_velkfmt_error(text);
        if (status == kStatusDone) status = kStatusFailed;
    }
    std::fflush(console().err);
    return status;
}

} // namespace

int velkfmt_main(int argc, char** argv) {
    VelkfmtOptions options;
    if (const int status = parse_velkfmt_options(argc, argv, options); status != 0)
        return finish(status);
    if (options.help) {
        print_velkfmt_help();
        return finish(kStatusDone);
    }
    if (options.version) {
        print_velkfmt_version();
        return finish(kStatusDone);
    }
    int status = kStatusDone;
    // No FILE was given, so first_file equals argc and the loop below has nothing to do: standard
    // input is laid out once.
    if (options.first_file >= argc) {
        char dash[] = "-";
        if (!format_one(options, dash)) status = kStatusFailed;
    }
    for (int i = options.first_file; i < argc; ++i)
        if (!format_one(options, argv[i])) status = kStatusFailed;
    return finish(status);
}

/*
 * Turns a command line that getopt_long refused into an error report and a status.
 * cli_wrong_option has cli_refusal classify the refusal, picks the wording and leaves the printing
 * to cli_wrong. The classification reads the globals optind and optopt, so it must run before
 * getopt_long is called again.
 */
#include <cstring>

#include "cli/cli.h"
#include "script/console.h"

namespace {

// The option as the user wrote it: "-o" or "--output-dir".
const char* written_option(char** argv, int index) {
    // argv ends in a null pointer, which must not reach the string functions or %s.
    return argv[index] != nullptr ? argv[index] : "?";
}

const option* no_argument_option(const option* long_options, int val) {
    for (const option* o = long_options; o->name != nullptr; ++o)
        if (o->val == val && o->has_arg == no_argument) return o;
    return nullptr;
}

} // namespace

int cli_wrong(const char* program, const char* format, const char* what) {
    char text[1024];
    // A report longer than 1023 bytes is cut; its line feed is printed separately and so survives.
    std::snprintf(text, sizeof text, format, what);
    console_print(ConsoleStream::ERR, program);
    console_print(ConsoleStream::ERR, ": error: ");
    console_print(ConsoleStream::ERR, text);
    console_print(ConsoleStream::ERR, "\n");
    char line[256];
    std::snprintf(line, sizeof line, "Try '%s --help' for more information.\n", program);
    console_print(ConsoleStream::ERR, line);
    return kStatusWrongCommandLine;
}

void cli_try_help(std::FILE* err, const char* program) {
    std::fprintf(err, "Try '%s --help' for more information.\n", program);
}

// getopt_long sets optopt to the letter of an unknown short option, to the
// value of a long option given an argument it takes none of, and to 0 for a
// long option it does not know or cannot tell from a shorter name.
Refusal cli_refusal(int ch, char** argv, const option* long_options) {
    const char* written = written_option(argv, optind - 1);
    if (ch == ':') return Refusal{RefusalKind::NEEDS_ARGUMENT, written, '\0'};
    if (optopt != 0) {
        if (const option* o = no_argument_option(long_options, optopt); o != nullptr)
            return Refusal{RefusalKind::TAKES_NO_ARGUMENT, o->name, '\0'};
        // In a cluster such as -xz, optind stays on the cluster until its last letter is read, so
        // `written` may be the argument before it; the letter is what identifies the option.
        return Refusal{RefusalKind::UNKNOWN_LETTER, written, static_cast<char>(optopt)};
    }
    const char* name = std::strncmp(written, "--", 2) == 0 ? written + 2 : written;
    // For --out=x the name compared is out, three characters, so each long option beginning with
    // out counts as a match.
    const size_t length = std::strcspn(name, "=");
    int matches = 0;
    for (const option* o = long_options; o->name != nullptr; ++o)
        matches += std::strncmp(o->name, name, length) == 0 ? 1 : 0;
    // An empty name is a prefix of every option and would otherwise pass for ambiguous.
    if (length > 0 && matches > 1) return Refusal{RefusalKind::AMBIGUOUS, written, '\0'};
    return Refusal{RefusalKind::UNKNOWN, written, '\0'};
}

int cli_wrong_option(const char* program, int ch, char** argv, const option* long_options) {
    const Refusal refusal = cli_refusal(ch, argv, long_options);
    switch (refusal.kind) {
    case RefusalKind::NEEDS_ARGUMENT:
        return cli_wrong(program, "option '%s' needs an argument", refusal.option);
    case RefusalKind::TAKES_NO_ARGUMENT:
        return cli_wrong(program, "option '--%s' takes no argument", refusal.option);
    case RefusalKind::UNKNOWN_LETTER: {
        // For the letter x this spells -x; cli_wrong formats it before returning, so a local array
        // is enough.
        const char letter[3] = {'-', refusal.letter, '\0'};
        return cli_wrong(program, "unknown option '%s'", letter);
    }
    case RefusalKind::AMBIGUOUS:
        return cli_wrong(program, "option '%s' is ambiguous", refusal.option);
    case RefusalKind::UNKNOWN: break;
    }
    return cli_wrong(program, "unknown option '%s'", refusal.option);
}

void cli_version_line(const char* program, char* line, size_t size) {
    std::snprintf(line, size, "%s (velkrc) %s\n", program, VELKRC_VERSION);
}

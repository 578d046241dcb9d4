/*
 * Turns the command line into a VelkcOptions and prints the help and version texts.
 * parse_velkc_options fills in the defaults, then cli_read_options hands the options to
 * take_option, which stores a value or passes it to a take_ function for checking. Those return 0
 * or the status of a reported mistake, and parse_velkc_options passes a nonzero status on to its
 * caller. Names are kept as pointers into argv, so argv must outlive the options.
 */
#include "velkc/options.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>

#include "cli/cli.h"
#include "compiler/compile_script.h" // kDefaultMaxErrors
#include "script/console.h"

namespace {

enum LongOnly : int {
    // Starting above 255 keeps these values apart from the characters that short options return,
    // so one switch in take_option serves both kinds.
    kCheck = 256,
    kListOutputs,
    kStats,
    kHighest,
    kDiagnostics,
    kColor,
    kVersion,
    kSarifOutput,
    kMaxErrors,
};

// With a null flag pointer getopt_long returns the last column. 'E' is missing from kShortOptions,
// so it comes from --warnings-as-errors and there is no -E. The row of zeros marks the end for
// getopt_long and must stay last.
constexpr option kLongOptions[] = {
    {"output-dir", required_argument, nullptr, 'o'},
    {"check", no_argument, nullptr, kCheck},
    {"list-outputs", no_argument, nullptr, kListOutputs},
    {"stats", no_argument, nullptr, kStats},
    {"highest", no_argument, nullptr, kHighest},
    {"warnings-as-errors", no_argument, nullptr, 'E'},
    {"diagnostics", required_argument, nullptr, kDiagnostics},
    {"color", required_argument, nullptr, kColor},
    {"sarif-output", required_argument, nullptr, kSarifOutput},
    {"max-errors", required_argument, nullptr, kMaxErrors},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' makes getopt_long report a missing argument as ':' and stay quiet.
constexpr char kShortOptions[] = ":o:W:h";

constexpr char kHelpText[] =
    "Usage: velkc [OPTION]... SCRIPT...\n"
    "Compile resource scripts into message, menu and color files.\n"
    "Each script is compiled on its own, and its output files are replaced only\n"
    "when the whole script compiled without an error. A SCRIPT of - is read\n"
    "from standard input.\n"
    "\n"
    "  -o, --output-dir=DIR       create the output files inside DIR\n"
    "      --check                compile, but write no file\n"
    "      --list-outputs         print the path of every output file; write nothing\n"
    "      --stats                after each output file, print how full it is\n"
    "      --highest              print the highest message and menu numbers\n"
    "                             instead of writing those files\n"
    "  -W error, --warnings-as-errors\n"
    "                             treat warnings as errors\n"
    "      --diagnostics=FORM     gnu (SCRIPT:LINE:COLUMN, the default), classic\n"
    "                             (exactly what velkrc prints) or sarif (one\n"
    "                             SARIF 2.1.0 log of the whole run)\n"
    "      --sarif-output=FILE    also write the SARIF log of the run to FILE\n"
    "      --color=WHEN           colour diagnostics: auto (the default), always, never\n"
    "      --max-errors=N         stop compiling a script after N errors (default 20;\n"
    "                             0: no limit)\n"
    "  -h, --help                 print this help and exit\n"
    "      --version              print the version and exit\n"
    "\n"
    "Exit status: 0 when every script compiled without an error, 1 when a script\n"
    "had an error, could not be read, or an output could not be written, and 2\n"
    "for a wrong command line.\n";

// The format takes one %s, filled by what; a message without a value is passed as what, with "%s"
// as the format. Returning the status lets a caller report and leave in one statement.
int wrong(const char* format, const char* what) {
    return cli_wrong("velkc", format, what);
}

int take_diagnostics(const char* value, VelkcOptions& options) {
    // The match is exact, so "GNU" is refused. On a refusal the form set earlier stays.
    if (std::strcmp(value, "gnu") == 0) {
        options.diagnostics = DiagnosticForm::GNU;
    } else if (std::strcmp(value, "classic") == 0) {
        options.diagnostics = DiagnosticForm::CLASSIC;
    } else if (std::strcmp(value, "sarif") == 0) {
        options.diagnostics = DiagnosticForm::SARIF;
    } else {
        return wrong("unknown diagnostic form '%s' (gnu, classic or sarif)", value);
    }
    return 0;
}

int take_max_errors(const char* value, VelkcOptions& options) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like an overflow.
    errno = 0;
    const long limit = std::strtol(value, &end, 10);
    // strtol itself accepts leading spaces and a sign, so the first character must be a digit:
    // "20" and "0" pass, while "+5", "-1", "" and "12x" are refused. The INT32_MAX test matters
    // where long is wider than int, since the cast below would change the value.
    if (value[0] < '0' || value[0] > '9' || *end != '\0' || errno != 0 || limit > INT32_MAX)
        return wrong("the error limit '%s' is not a number from 0 up", value);
    options.max_errors = static_cast<int>(limit);
    return 0;
}

int take_color(const char* value, VelkcOptions& options) {
    if (!cli_take_color(value, options.color))
        return wrong("unknown colour choice '%s' (auto, always or never)", value);
    return 0;
}

int take_option(int ch, char** argv, VelkcOptions& options) {
    switch (ch) {
    case 'o':
        // An empty name, as in --output-dir=, is refused, so output_dir is either nullptr or a
        // name with at least one character.
        if (optarg[0] == '\0') return wrong("%s", "the output folder's name is empty");
        options.output_dir = optarg;
        return 0;
    case 'W':
        // getopt_long delivers the same argument for -Werror and -W error, so one comparison
        // covers both spellings.
        if (std::strcmp(optarg, "error") != 0)
            return wrong("unknown warning option '-W %s'", optarg);
        options.warnings_as_errors = true;
        return 0;
    case 'E': options.warnings_as_errors = true; return 0;
    case 'h': options.help = true; return 0;
    case kCheck: options.check = true; return 0;
    case kListOutputs: options.list_outputs = true; return 0;
    case kStats: options.stats = true; return 0;
    case kHighest: options.highest = true; return 0;
    case kDiagnostics: return take_diagnostics(optarg, options);
    case kColor: return take_color(optarg, options);
    case kMaxErrors: return take_max_errors(optarg, options);
    case kVersion: options.version = true; return 0;
    case kSarifOutput:
        if (optarg[0] == '\0') return wrong("%s", "the SARIF log's name is empty");
        options.sarif_output = optarg;
        return 0;
    // The ':' of a missing argument and the '?' of an unknown option also end here.
    default: return cli_wrong_option("velkc", ch, argv, kLongOptions);
    }
}

} // namespace

int parse_velkc_options(int argc, char** argv, VelkcOptions& options) {
    // The values are matched to the fields by position: the seven false entries are check through
    // version. A field added to VelkcOptions needs its default at the same place here, or the
    // later ones shift.
    options = VelkcOptions{nullptr,
                           false,
                           false,
                           false,
                           false,
                           false,
                           false,
                           false,
                           DiagnosticForm::GNU,
                           ColorChoice::AUTO,
                           nullptr,
                           kDefaultMaxErrors,
                           argc};
    const auto take = [&](int ch) { return take_option(ch, argv, options); };
    if (const int status = cli_read_options(argc, argv, kShortOptions, kLongOptions, take);
        status != 0)
        return status;
    // Options have been moved ahead of the scripts by now: "velkc a.rc --check b.rc" becomes
    // "velkc --check a.rc b.rc" and optind is 2.
    options.first_script = optind;
    // Help and version need no script, so they leave before the test for one. A mistake in the
    // options has already returned above, even when --help was given too.
    if (options.help || options.version) return 0;
    if (optind >= argc) return wrong("%s", "no script given");
    return 0;
}

void print_velkc_help() {
    console_print(ConsoleStream::OUT, kHelpText);
}

void print_velkc_version() {
    char line[64];
    cli_version_line("velkc", line, sizeof line);
    console_print(ConsoleStream::OUT, line);
}

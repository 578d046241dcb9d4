#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "cli/cli.h"
#include "platform/platform.h"
#include "velkls/server.h"

namespace {

constexpr char kUsage[] = "usage: velkls [--stdio]\n"
                          "A language server for resource scripts: it speaks the language server\n"
                          "protocol on standard input and output. An editor starts it.\n";

// What --help and --version print is the run's result: one that did not
// reach standard output (a closed one among them) fails the run.
int print_info(const char* text) {
    if (cli_print_result(text, stdout)) return 0;
    std::fputs("velkls: cannot write to standard output\n", stderr);
    return 1;
}

int wrong(const char* format, const char* argument) {
    std::fprintf(stderr, format, argument);
    cli_try_help(stderr, "velkls");
    return kStatusWrongCommandLine;
}

} // namespace

int main(int argc, char** argv) {
    // A document compiled in memory must never take the place of a closed stderr.
    if (!ensure_standard_descriptors()) return 1;
    // An editor that went away is seen as a failed write, reported, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool is_option = !options_ended && arg[0] == '-' && arg[1] != '\0';
        if (!is_option) return wrong("velkls: takes no arguments, but was given '%s'\n", arg);
        if (std::strcmp(arg, "--") == 0) {
            options_ended = true;
        } else if (std::strcmp(arg, "--stdio") == 0) {
            continue; // what many editors pass
        } else if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            return print_info(kUsage);
        } else if (std::strcmp(arg, "--version") == 0) {
            char version[64];
            cli_version_line("velkls", version, sizeof version);
            return print_info(version);
        } else {
            return wrong("velkls: unknown option '%s'\n", arg);
        }
    }
    return run_server(STDIN_FILENO, STDOUT_FILENO, stderr);
}

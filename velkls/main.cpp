#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/platform.h"
#include "velkls/server.h"

namespace {

constexpr char kUsage[] = "usage: velkls [--stdio]\n"
                          "A language server for resource scripts: it speaks the language server\n"
                          "protocol on standard input and output. An editor starts it.\n";

} // namespace

int main(int argc, char** argv) {
    // A document compiled in memory must never take the place of a closed stderr.
    if (!ensure_standard_descriptors()) return 1;
    // An editor that went away is seen as a failed write, reported, not as a signal.
    std::signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stdio") == 0) continue; // what many editors pass
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("velkls 1.0.0\n", stdout);
            return 0;
        }
        std::fprintf(stderr, "velkls: unknown option %s\n%s", argv[i], kUsage);
        return 2;
    }
    return run_server(STDIN_FILENO, STDOUT_FILENO, stderr);
}

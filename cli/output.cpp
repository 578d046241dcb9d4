/*
 * Settles whether to use colour and keeps lost output from going unnoticed. A --color word becomes
 * a ColorChoice, which is then weighed against the environment and the stream. The output checks
 * flush first, because a buffered write may fail only then.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "cli/cli.h"

bool cli_take_color(const char* value, ColorChoice& choice) {
    if (std::strcmp(value, "auto") == 0) {
        choice = ColorChoice::AUTO;
    } else if (std::strcmp(value, "always") == 0) {
        choice = ColorChoice::ALWAYS;
    } else if (std::strcmp(value, "never") == 0) {
        choice = ColorChoice::NEVER;
    } else {
        return false;
    }
    return true;
}

bool cli_color_on(ColorChoice choice, std::FILE* stream) {
    switch (choice) {
    case ColorChoice::ALWAYS: return true;
    case ColorChoice::NEVER: return false;
    case ColorChoice::AUTO: break;
    }
    const char* no_color = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as unset.
    if (no_color != nullptr && no_color[0] != '\0') return false;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
    return stream != nullptr && isatty(fileno(stream)) != 0;
}

bool cli_print_result(const char* text, std::FILE* out) {
    errno = 0;
    return std::fputs(text, out) >= 0 && std::fflush(out) == 0 && std::ferror(out) == 0;
}

bool cli_output_failed(std::FILE* out, char* text, size_t size) {
    errno = 0;
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return false;
    // The error flag can stem from an earlier write while this flush succeeds; errno is then still
    // 0 and EIO stands in.
    std::snprintf(text, size, "cannot write the standard output: %s",
                  std::strerror(errno != 0 ? errno : EIO));
    std::clearerr(out);
    return true;
}

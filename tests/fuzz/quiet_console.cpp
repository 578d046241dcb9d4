/*
 * Swaps the console's two streams for silent ones and keeps a running count of the bytes that
 * reach the diagnostics stream.
 */
#include "tests/fuzz/quiet_console.h"

#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

#include "script/console.h"

namespace {

size_t counted_bytes = 0;

ssize_t count_write(void*, const char*, size_t size) {
    counted_bytes += size;
    // Reporting the full size tells stdio that the write succeeded.
    return static_cast<ssize_t>(size);
}

// A stream without a file descriptor: it cannot show up as a leaked one.
std::FILE* open_counting_stream() {
    cookie_io_functions_t functions{};
    functions.write = count_write;
    return fopencookie(nullptr, "w", functions);
}

} // namespace

void silence_console() {
    static std::FILE* const null_out = std::fopen("/dev/null", "w");
    static std::FILE* const counting_err = open_counting_stream();
    if (null_out == nullptr || counting_err == nullptr) {
        std::fputs("fuzz: cannot open the quiet streams\n", stderr);
        std::abort();
    }
    console().out = null_out;
    console().err = counting_err;
}

size_t diagnostic_bytes() {
    // Text still in the stdio buffer has not reached count_write yet.
    std::fflush(console().err);
    return counted_bytes;
}

void reset_diagnostic_bytes() {
    // Flushing first keeps earlier buffered text out of the new count.
    std::fflush(console().err);
    counted_bytes = 0;
}

#include "script/console.h"

#include <cstring>
#include <unistd.h>

namespace {

// At namespace scope, not a function-local static, so that no guard is needed.
Console streams{stdout, stderr};

// The stream written last; the other one holds nothing unwritten.
ConsoleStream last_written = ConsoleStream::ERR;

constexpr size_t kStreamBuffer = 64 * 1024;
char out_buffer[kStreamBuffer];
char err_buffer[kStreamBuffer];

std::FILE* file_of(ConsoleStream stream) {
    return stream == ConsoleStream::OUT ? streams.out : streams.err;
}

void buffer_stream(std::FILE* file, char* buffer) {
    const int mode = isatty(fileno(file)) ? _IOLBF : _IOFBF;
    std::setvbuf(file, buffer, mode, kStreamBuffer);
}

} // namespace

Console& console() {
    return streams;
}

void console_write(ConsoleStream stream, const char* bytes, size_t size) {
    if (stream != last_written) {
        std::fflush(file_of(last_written));
        last_written = stream;
    }
    // The streams are not shared between threads: the lock would only cost.
    fwrite_unlocked(bytes, 1, size, file_of(stream));
}

void console_print(ConsoleStream stream, const char* text) {
    console_write(stream, text, std::strlen(text));
}

void console_flush() {
    std::fflush(streams.out);
    std::fflush(streams.err);
}

void buffer_standard_streams() {
    buffer_stream(stdout, out_buffer);
    buffer_stream(stderr, err_buffer);
}

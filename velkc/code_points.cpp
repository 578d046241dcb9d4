#include "velkc/code_points.h"

#include <cerrno>
#include <unistd.h>

#include "script/utf8.h"

namespace {

// A stretch of the file read ahead; a character never straddles its end
// unless the file ends there.
struct Window {
    int fd;
    int64_t start;
    int64_t size;
    bool at_end; // the file ends with the window
    unsigned char bytes[4096];
};

void fill(Window& w, int64_t from) {
    w.start = from;
    w.size = 0;
    w.at_end = false;
    while (w.size < static_cast<int64_t>(sizeof w.bytes)) {
        const ssize_t got = pread(w.fd, w.bytes + w.size,
                                  sizeof w.bytes - static_cast<size_t>(w.size), from + w.size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            w.at_end = true;
            return;
        }
        w.size += got;
    }
}

// The bytes of the character that begins at `at`: 0 past the end of the file.
int64_t char_length(Window& w, int64_t at) {
    const bool inside = at >= w.start && at < w.start + w.size;
    if (!inside || (at + 4 > w.start + w.size && !w.at_end)) fill(w, at);
    const int64_t left = w.start + w.size - at;
    if (left <= 0) return 0;
    const size_t length =
        utf8_sequence_length(w.bytes + (at - w.start), static_cast<size_t>(left < 4 ? left : 4));
    return length == 0 ? 1 : static_cast<int64_t>(length);
}

} // namespace

void start_column_cache(ColumnCache& cache) {
    cache.fd = -1;
}

CharColumn code_point_column(ColumnCache& cache, int fd, int64_t line_offset, int64_t offset) {
    static Window window; // 4 KiB: not on the stack
    window.fd = fd;
    window.start = 0;
    window.size = 0;
    window.at_end = false;
    int64_t at = line_offset;
    int64_t column = 1;
    // Reports come in the order of the script: go on from the last one on the line.
    if (cache.fd == fd && cache.line_offset == line_offset && cache.offset <= offset) {
        at = cache.offset;
        column = cache.column;
    }
    for (;;) {
        const int64_t length = char_length(window, at);
        if (length == 0 || at + length > offset) {
            cache = ColumnCache{fd, line_offset, at, column, length};
            return CharColumn{column, at, length};
        }
        at += length;
        ++column;
    }
}

#include "script/source_file.h"

#include <cstdint>

namespace {

inline constexpr int kNewline = '\n';

void count_newline(SourceFile& src) {
    if (src.line < INT32_MAX) ++src.line;
}

// Step one of read_char: the next character, its newline counted unless it
// was put back by unread_char after it had been counted once.
int take_char(SourceFile& src) {
    DosTextStream& s = src.stream;
    if (s.put_back_count > 0) {
        const DosPutBack top = dos_pop(s);
        if (top.ch == kNewline && top.counted == 0) count_newline(src);
        return top.ch;
    }
    const int ch = dos_get(s);
    if (ch == kNewline) count_newline(src);
    return ch;
}

// Takes the look-ahead that dos_peek left in the store; it is a '*' or a '/'.
void drop_look_ahead(SourceFile& src) {
    dos_pop(src.stream);
}

} // namespace

void open_source(SourceFile& src) {
    src.line = 1;
    src.open_failed = dos_open(src.stream, src.name) ? 0 : 1;
}

void close_source(SourceFile& src) {
    dos_close(src.stream);
}

int read_char(SourceFile& src) {
    bool in_comment = false;
    for (;;) {
        const int ch = take_char(src);
        if (ch < 0) return -1;
        if (in_comment) {
            if (ch != '*') continue;
            const int next = dos_peek(src.stream);
            // An unterminated comment hands out its last '*'.
            if (next < 0) return '*';
            if (next == '/') {
                drop_look_ahead(src);
                in_comment = false;
            }
            continue;
        }
        if (ch != '/') return ch;
        if (dos_peek(src.stream) != '*') return '/';
        drop_look_ahead(src);
        in_comment = true;
    }
}

void unread_char(SourceFile& src, int ch) {
    DosTextStream& s = src.stream;
    dos_unget(s, ch, s.last_start, 1);
}

SourceMark mark_source(const SourceFile& src) {
    return SourceMark{dos_tell(src.stream), src.line};
}

void rewind_source(SourceFile& src, SourceMark mark) {
    dos_seek(src.stream, mark.position);
    src.line = mark.line;
}

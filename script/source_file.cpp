#include "script/source_file.h"

#include <array>
#include <cstdint>

#include "script/byte_scan.h"

namespace {

inline constexpr int kNewline = '\n';

// Bytes a comment drops without a look: all but '*', the newline and the DOS text bytes.
constexpr std::array<bool, 256> make_comment_bytes() {
    std::array<bool, 256> plain = make_plain_script_bytes();
    plain['/'] = true;
    plain['*'] = false;
    return plain;
}

inline constexpr std::array<bool, 256> kCommentByte = make_comment_bytes();
static_assert(stops_end_runs_of<'*', '\n', kDosCarriageReturn, kDosEndOfText>(kCommentByte),
              "comment_run_length stops where kCommentByte does");
static_assert(kByteScanReach <= kDosBufferReach, "a search may read that far behind the bytes");

// The run of comment bytes that need no look at the start of `bytes`: its length.
int32_t comment_run_length(const uint8_t* bytes) {
    return find_stop<'*', '\n', kDosCarriageReturn, kDosEndOfText>(bytes);
}

// After the newline just taken: the next line begins where reading stands.
void count_newline(SourceFile& src) {
    if (src.line < INT32_MAX) ++src.line;
    src.line_offset = dos_tell(src.stream);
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

// Drops the run of comment bytes that need no look, then takes the character after it.
int skip_comment_text(SourceFile& src) {
    DosTextStream& s = src.stream;
    if (s.put_back_count == 0) s.pos += comment_run_length(s.buf + s.pos);
    return take_char(src);
}

// Takes the look-ahead that dos_peek left in the store; it is a '*' or a '/'.
void drop_look_ahead(SourceFile& src) {
    dos_pop(src.stream);
}

// The rest of read_char once `ch` has been taken: removes the comments from
// there on and returns the first character outside them.
int strip_comments(SourceFile& src, int ch, bool in_comment) {
    for (;; ch = take_char(src)) {
        if (in_comment)
            while (ch >= 0 && kCommentByte[static_cast<unsigned>(ch)])
                ch = skip_comment_text(src);
        if (ch < 0) return -1;
        if (in_comment) {
            if (ch != '*') continue;
            const int next = dos_peek(src.stream);
            // An unterminated comment hands out its last '*'.
            if (next < 0) return '*';
            if (next == '/') {
                drop_look_ahead(src);
                note_comment(src, src.comment_first, dos_last_start(src.stream));
                in_comment = false;
            }
            continue;
        }
        if (ch != '/') return ch;
        DosTextStream& s = src.stream;
        const int64_t first = dos_last_start(s);
        if (s.put_back_count == 0 && s.buf[s.pos] == '*') {
            // The common comment: "/*" and its body in the buffer, without the store.
            ++s.pos;
            in_comment = !skip_comment_in_buffer(src);
            if (in_comment)
                note_comment_start(src, first);
            else
                note_comment(src, first, s.base + s.pos - 1);
            continue;
        }
        if (dos_peek(src.stream) != '*') return '/';
        drop_look_ahead(src);
        note_comment_start(src, first);
        in_comment = true;
    }
}

} // namespace

// The body of a comment whose "/*" has just been taken, as far as it lies in
// the buffer: its newlines (LF or CR LF) are counted, a lone CR is a comment
// byte. True when the closing "*/" was taken too; false, taking nothing of
// it, at a '*' or CR whose next byte lies behind the buffer or is a Ctrl-Z,
// at a Ctrl-Z, at the buffer's end, and while put-back characters wait.
bool skip_comment_in_buffer(SourceFile& src) {
    DosTextStream& s = src.stream;
    if (s.put_back_count != 0) return false;
    int32_t pos = s.pos;
    for (;;) {
        pos += comment_run_length(s.buf + pos);
        const uint8_t b = s.buf[pos];
        // buf[len] is the Ctrl-Z, so a byte behind one before len can be looked at.
        const uint8_t next = pos < s.len ? s.buf[pos + 1] : kDosEndOfText;
        if (b == '*' && next == '/') {
            s.pos = pos + 2;
            return true;
        }
        if (b == '*' && next != kDosEndOfText) {
            ++pos;
            continue;
        }
        if (b == '\n') {
            s.pos = ++pos;
            count_newline(src);
            continue;
        }
        if (b == kDosCarriageReturn && next == '\n') {
            // The LF of a CR LF pair begins at the CR, as the reader tells it.
            s.last_start = s.base + pos;
            pos += 2;
            s.pos = pos;
            s.last_start_pos = pos;
            count_newline(src);
            continue;
        }
        if (b == kDosCarriageReturn && next != kDosEndOfText) {
            ++pos;
            continue;
        }
        s.pos = pos;
        return false;
    }
}

int read_char_in_comment(SourceFile& src) {
    return strip_comments(src, take_char(src), true);
}

namespace {

void start_reading(SourceFile& src) {
    src.comment_first = 0;
    src.line = 1;
    src.line_offset = 0;
    src.symbol = SymbolSpan{};
    src.reread_until = 0;
    src.gate.muted = false;
    src.gate.stopped = false;
    src.gate.end_reported = false;
    src.gate.errors_shown = 0;
}

} // namespace

void open_source(SourceFile& src) {
    start_reading(src);
    src.open_failed = dos_open(src.stream, src.name) ? 0 : 1;
}

void open_source_fd(SourceFile& src, int fd) {
    start_reading(src);
    src.open_failed = dos_attach(src.stream, fd) ? 0 : 1;
    // A descriptor read in part before (a second "-") starts its first line where it stands.
    if (src.open_failed == 0) src.line_offset = dos_tell(src.stream);
}

void close_source(SourceFile& src) {
    dos_close(src.stream);
}

// The rest of read_char: put-back characters, newlines, comments and the
// bytes that the DOS text layer translates.
int read_char_slow(SourceFile& src) {
    DosTextStream& s = src.stream;
    if (s.put_back_count == 0) {
        const int ch = dos_get(s);
        if (ch != '/' && ch != kNewline) return ch;
        if (ch == kNewline) {
            count_newline(src);
            return ch;
        }
        return strip_comments(src, ch, false);
    }
    return strip_comments(src, take_char(src), false);
}

void tell_comment(const SourceFile& src, int64_t first, int64_t last) {
    if (first < src.reread_until) return;
    src.observer.comment(src.observer.state, first, last);
}

void unread_char(SourceFile& src, int ch) {
    DosTextStream& s = src.stream;
    dos_unget(s, ch, dos_last_start(s), 1);
}

// The mark holds the line as it stands: a counted newline still in the put-back
// store is counted again when it is read after a rewind to this mark.
SourceMark mark_source(const SourceFile& src) {
    return SourceMark{dos_tell(src.stream), src.line, src.line_offset};
}

void rewind_source(SourceFile& src, SourceMark mark) {
    if (src.gate.stopped) return;
    const int64_t reached = dos_tell(src.stream);
    if (reached > src.reread_until) src.reread_until = reached;
    dos_seek(src.stream, mark.position);
    src.line = mark.line;
    src.line_offset = mark.line_offset;
}

void stop_reading(SourceFile& src) {
    DosTextStream& s = src.stream;
    s.put_back_count = 0;
    s.pos = s.len;
    s.at_end = true;
    src.gate.stopped = true;
}

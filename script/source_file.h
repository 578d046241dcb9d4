#pragma once
#include <array>
#include <cstdint>

#include "script/dos_text.h"
#include "script/report_sink.h"

// One end of a symbol: a byte's offset in the script, its line, and the offset
// of the first byte of that line. Columns are worked out only for a report.
struct SymbolEdge {
    int64_t offset;
    int64_t line_offset;
    int32_t line;
};

// Where the symbol read last lies: its first and its last byte. An end whose
// line is 0 lies on the begin's line (the scanner's hot paths leave it so).
struct SymbolSpan {
    SymbolEdge begin;
    SymbolEdge end;
};

struct Symbol;
struct ReportPlace;

// Told of every symbol that scan_symbol reads, once: a symbol read again after
// a rewind is not told again. Null by default. `comment`, when set, is told of
// every comment that read_char removes, once, with the offsets of its "/*" and
// of the '/' of its "*/" (a comment that runs into the end of input is not told).
// With `skims`, a string read by a counting pass may be told without its text.
struct SymbolObserver {
    void (*seen)(void* state, const Symbol& sym, const ReportPlace& place);
    void* state;
    void (*comment)(void* state, int64_t first, int64_t last);
    bool skims; // `seen` reads no string's text: a counting pass need not store it
};

// What a compile that recovers after a fault (CompileOptions::recover) keeps
// about its reports. Reports change it through the const source they are given.
struct ReportGate {
    bool recover;        // a fault is reported once, and reading goes on after it
    bool muted;          // reports are dropped: a reading whose reports another makes again
    bool stopped;        // the error limit was passed: the input reads as ended from here
    bool end_reported;   // the end of input has been reported: it is not reported again
    int32_t error_limit; // errors reported before the rest is given up; 0: no limit
    int32_t errors_shown;
};

// One open resource script. The driver owns one record for the whole run and
// reuses it for each script; open_source starts it afresh.
struct SourceFile {
    DosTextStream stream; // the script as DOS text, with the put-back store
    int32_t line;         // line being read; wider than 16 bits so long scripts count on
    int16_t open_failed;  // 1 when open_source could not open the file
    const char* name;     // borrowed; set by the caller before open_source
    int64_t line_offset;  // offset of the first byte of the line being read
    SymbolSpan symbol;    // set by every scan_symbol
    int64_t reread_until; // a rewind went back from here: text before it is read again
    ReportSink sink;      // set by the caller; left empty, reports print as velkrc's
    SymbolObserver observer;
    int64_t comment_first; // where the comment being read began, while an observer wants comments
    mutable ReportGate gate; // left zero, every report is made, as velkrc makes them
    bool section_closed;     // a counting pass read its section's closing pair
};

// A remembered place in an open script, for the counting passes.
struct SourceMark {
    int64_t position; // byte offset of the next character to be read
    int32_t line;
    int64_t line_offset;
};

void open_source(SourceFile& src);
// As open_source, on a descriptor that is already open (a pipe, standard
// input, a file the caller opened); `src` owns it from now on. `name` is still
// set by the caller: it names the script in reports.
void open_source_fd(SourceFile& src, int fd);
void close_source(SourceFile& src);

// Bytes that read_char hands straight out: all but the newline, which is
// counted, the '/' that may open a comment, and the bytes of the DOS text layer.
constexpr std::array<bool, 256> make_plain_script_bytes() {
    std::array<bool, 256> plain{};
    plain.fill(true);
    plain['\n'] = plain['/'] = false;
    plain[kDosCarriageReturn] = plain[kDosEndOfText] = false;
    return plain;
}

inline constexpr std::array<bool, 256> kPlainScriptByte = make_plain_script_bytes();

// read_char for every byte that is not plain, and for put-back characters.
int read_char_slow(SourceFile& src);

// After a "/*" taken straight from the buffer: passes over the comment's body
// as far as it lies in the buffer, counting its newlines. True when its "*/"
// was taken too; false when read_char_in_comment must read on.
bool skip_comment_in_buffer(SourceFile& src);
// read_char from inside a comment that skip_comment_in_buffer left open.
int read_char_in_comment(SourceFile& src);

// Next character with comments removed, 0..255, or -1 at the end of input.
// Inline because it runs once for every byte of every script.
inline int read_char(SourceFile& src) {
    const int plain = dos_get_plain(src.stream, kPlainScriptByte.data());
    if (plain >= 0) return plain;
    return read_char_slow(src);
}
// Counts `newlines` newlines that a caller took straight from the buffer; the
// line after the last of them begins at `line_offset`.
inline void count_newlines(SourceFile& src, int32_t newlines, int64_t line_offset) {
    src.line = src.line > INT32_MAX - newlines ? INT32_MAX : src.line + newlines;
    src.line_offset = line_offset;
}

// The character read_char handed out last, as one end of a symbol.
inline SymbolEdge last_char_edge(const SourceFile& src) {
    return SymbolEdge{dos_last_start(src.stream), src.line_offset, src.line};
}

// Tells the observer of a comment read for the first time.
[[gnu::cold, gnu::noinline]] void tell_comment(const SourceFile& src, int64_t first, int64_t last);
// Where a comment is known whole: tells the observer, if it wants comments.
inline void note_comment(const SourceFile& src, int64_t first, int64_t last) {
    if (src.observer.comment != nullptr) [[unlikely]]
        tell_comment(src, first, last);
}
// Where a comment begins that is read on by read_char_in_comment.
inline void note_comment_start(SourceFile& src, int64_t first) {
    if (src.observer.comment != nullptr) [[unlikely]]
        src.comment_first = first;
}

// Puts back a character just received from read_char; -1 is ignored.
void unread_char(SourceFile& src, int ch);

SourceMark mark_source(const SourceFile& src);
// Does nothing once the reading has been stopped.
void rewind_source(SourceFile& src, SourceMark mark);
// Mutes or unmutes the reports about `src`; a stopped reading stays muted.
inline void set_muted(const SourceFile& src, bool muted) {
    src.gate.muted = muted || src.gate.stopped;
}

// Ends the reading where it stands: from now on every read meets the end of input.
void stop_reading(SourceFile& src);

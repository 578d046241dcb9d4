#pragma once
#include <cstddef>
#include <cstdint>

#include "script/report_sink.h"
#include "script/report_table.h"
#include "script/symbol.h"

// Every report of the reader and the compiler goes through report(): one row
// of the table in report_table.h, a place in the script, and its arguments.
// The driver chooses where reports go by setting SourceFile::sink before it
// opens the script; a sink left empty is the classic one, which prints
// exactly what velkrc prints, on the streams of console().
//
// A sink of one's own:
//
//     void emit(void* state, const Report& report) {
//         char text[kReportTextCapacity];
//         format_report(report, ReportForm::CLEARER, text, sizeof text);
//         ...report.begin.line, report.begin.column, report.severity...
//     }
//     src.sink = ReportSink{emit, &my_state};
//
// Everything a Report points to (texts, symbols) lives only during the call:
// a sink that keeps reports formats or copies what it keeps.

enum class ReportId : int16_t {
#define VELK_REPORT_ID(id, severity, classic_err, classic_out, clearer) id,
    VELK_REPORTS(VELK_REPORT_ID)
#undef VELK_REPORT_ID
};

enum class ReportSeverity : int16_t { ERROR, WARNING, NOTE, RESULT };

struct ReportRow {
    const char* name; // the identifier, "UNKNOWN_CHAR"
    ReportSeverity severity;
    const char* classic_err; // nullptr: nothing on the error stream
    const char* classic_out; // nullptr: nothing on the output stream
    const char* clearer;
};

inline constexpr int kReportCount = 0
#define VELK_REPORT_COUNT(id, severity, classic_err, classic_out, clearer) +1
    VELK_REPORTS(VELK_REPORT_COUNT)
#undef VELK_REPORT_COUNT
    ;

const ReportRow& report_row(ReportId id);
// "error", "warning", "note" or "result".
const char* report_severity_name(ReportSeverity severity);

// One place in a script. Lines and columns count from 1; a column counts
// bytes, a tab included, from the start of its line. `offset` is the byte's
// offset in the script file and `line_offset` that of the first byte of its
// line, so that a printer can show the source line under a report. A CR LF
// pair counts as one line end; the CR is the last byte of its line.
struct SourcePoint {
    int32_t line;
    int32_t column;
    int64_t offset;
    int64_t line_offset;
};

// Where a report points: the first and the last byte of the symbol or the
// character it is about, and the line velkrc names. `classic_line` follows the
// line counter, which has already counted the line feed that ended a word or
// a number: a word that ends its line is named with the next line.
struct ReportPlace {
    SourcePoint begin;
    SourcePoint end;
    int32_t classic_line;
    bool known; // false for reports about no place in the script (a file that cannot be written)
};

enum class ReportArgKind : int16_t { INT, TEXT, CHAR, TYPE, SYMBOL };

struct ReportArg {
    ReportArgKind kind;
    union {
        int32_t number;       // INT, CHAR (0..255), TYPE (a SymbolType)
        const char* text;     // TEXT
        const Symbol* symbol; // SYMBOL
    };
};

inline constexpr int kReportArgMax = 4;

struct Report {
    ReportId id;
    ReportSeverity severity;
    const char* script; // the script's name as the driver gave it
    ReportPlace place;
    bool reread;          // the place lies in text read a second time: see below
    int32_t system_error; // errno of a failed system call behind the report, else 0
    int16_t arg_count;
    const ReportArg* args; // arg_count of them
    // Another place the report is about (a number's first use); known == false when none.
    ReportPlace related;
    const char* fix; // the text that would mend the symbol at `place`, or nullptr
};
// `reread`: every section reads its entries twice, and a report about text
// that both readings meet is made twice, with the same id and place; the
// second has `reread` set. A sink that wants each fault once skips a reread
// report whose id and place.begin.offset it has seen. (Not every reread report
// repeats an earlier one: the first reading looks at less than the second.)

// The classic sink: velkrc's bytes on console().err, then console().out.
void classic_emit(void* state, const Report& report);

enum class ReportForm : int16_t { CLASSIC_ERR, CLASSIC_OUT, CLEARER };

// Holds the formatted text of any report.
inline constexpr size_t kReportTextCapacity = 1200;

// Writes the report's text in `form` to `out`, cut to capacity - 1 bytes and
// followed by a NUL; returns the text's length. A character argument of 0
// writes a NUL byte inside the text, as velkrc prints it: use the length.
size_t format_report(const Report& report, ReportForm form, char* out, size_t capacity);
// The same for a format of one's own over the report's arguments.
size_t format_report_text(const Report& report, const char* format, char* out, size_t capacity);

// Places. The symbol read last, the character read last (for the scanner),
// the place where reading stands (the end of input), and no place at all.
ReportPlace symbol_place(const SourceFile& src);
ReportPlace span_place(const SourceFile& src, const SymbolSpan& span);
ReportPlace char_place(const SourceFile& src);
ReportPlace input_place(const SourceFile& src);
ReportPlace no_place(const SourceFile& src);

// Argument conversions for report().
struct ReportChar {
    int ch;
};
inline ReportArg report_arg(int value) {
    ReportArg arg{ReportArgKind::INT, {}};
    arg.number = value;
    return arg;
}
inline ReportArg report_arg(const char* text) {
    ReportArg arg{ReportArgKind::TEXT, {}};
    arg.text = text;
    return arg;
}
inline ReportArg report_arg(ReportChar c) {
    ReportArg arg{ReportArgKind::CHAR, {}};
    arg.number = c.ch;
    return arg;
}
inline ReportArg report_arg(SymbolType type) {
    ReportArg arg{ReportArgKind::TYPE, {}};
    arg.number = static_cast<int32_t>(type);
    return arg;
}
inline ReportArg report_arg(const Symbol& sym) {
    ReportArg arg{ReportArgKind::SYMBOL, {}};
    arg.symbol = &sym;
    return arg;
}

// Hands a report to `sink`.
void emit_report(const ReportSink& sink, Report& report);
// Builds the report from the table and the arguments, marks it reread when
// its place lies in text `src` reads a second time, and hands it to src.sink.
void report_args(const SourceFile& src, ReportId id, const ReportPlace& place, int32_t system_error,
                 const ReportArg* args, int count);

// What a report may carry besides its arguments (Report::related, Report::fix).
struct ReportExtra {
    ReportPlace related;
    const char* fix;
};

void report_args_extra(const SourceFile& src, ReportId id, const ReportPlace& place,
                       const ReportExtra& extra, const ReportArg* args, int count);

template <class... Args>
void report(const SourceFile& src, ReportId id, const ReportPlace& place, const Args&... args) {
    static_assert(sizeof...(Args) <= kReportArgMax);
    const ReportArg list[sizeof...(Args) + 1] = {report_arg(args)..., ReportArg{}};
    report_args(src, id, place, 0, list, static_cast<int>(sizeof...(Args)));
}

// A report with another place beside it (a duplicate's first use).
template <class... Args>
void report_related(const SourceFile& src, ReportId id, const ReportPlace& place,
                    const ReportPlace& related, const Args&... args) {
    static_assert(sizeof...(Args) <= kReportArgMax);
    const ReportArg list[sizeof...(Args) + 1] = {report_arg(args)..., ReportArg{}};
    report_args_extra(src, id, place, ReportExtra{related, nullptr}, list,
                      static_cast<int>(sizeof...(Args)));
}

// A report that proposes `fix` in place of the symbol at `place`.
template <class... Args>
void report_fixed(const SourceFile& src, ReportId id, const ReportPlace& place, const char* fix,
                  const Args&... args) {
    static_assert(sizeof...(Args) <= kReportArgMax);
    const ReportArg list[sizeof...(Args) + 1] = {report_arg(args)..., ReportArg{}};
    ReportExtra extra{};
    extra.fix = fix;
    report_args_extra(src, id, place, extra, list, static_cast<int>(sizeof...(Args)));
}

// The same for a report that follows a failed system call (its errno).
template <class... Args>
void report_failure(const SourceFile& src, ReportId id, const ReportPlace& place,
                    int32_t system_error, const Args&... args) {
    static_assert(sizeof...(Args) <= kReportArgMax);
    const ReportArg list[sizeof...(Args) + 1] = {report_arg(args)..., ReportArg{}};
    report_args(src, id, place, system_error, list, static_cast<int>(sizeof...(Args)));
}

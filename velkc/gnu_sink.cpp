#include "velkc/gnu_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "cli/cli.h"
#include "compiler/output_target.h"
#include "script/console.h"

namespace {

// The colours compilers use: the place in bold, errors bold red, warnings
// bold magenta, notes bold cyan, the caret bold green.
constexpr char kBold[] = "\033[1m";
constexpr char kRed[] = "\033[1;31m";
constexpr char kMagenta[] = "\033[1;35m";
constexpr char kCyan[] = "\033[1;36m";
constexpr char kGreen[] = "\033[1;32m";
constexpr char kReset[] = "\033[0m";

static_assert(sizeof VelkcSink::shown_line == kShownLineMax);

// A report is gathered here and written to the error stream in one piece:
// a write per part of it would cost more than the rest of the report.
struct ReportLine {
    size_t used;
    char bytes[16 * 1024];
};
ReportLine report_line;

void flush_report_line() {
    if (report_line.used == 0) return;
    console_write(ConsoleStream::ERR, report_line.bytes, report_line.used);
    report_line.used = 0;
}

void err(const char* text, size_t size) {
    if (report_line.used + size > sizeof report_line.bytes) {
        flush_report_line();
        if (size > sizeof report_line.bytes) {
            console_write(ConsoleStream::ERR, text, size);
            return;
        }
    }
    std::memcpy(report_line.bytes + report_line.used, text, size);
    report_line.used += size;
}

void err(const char* text) {
    err(text, std::strlen(text));
}

void err(char ch) {
    if (report_line.used == sizeof report_line.bytes) flush_report_line();
    report_line.bytes[report_line.used++] = ch;
}

// The script's name, measured once for all its reports.
void err_script(const char* script) {
    static const char* measured = nullptr;
    static size_t length = 0;
    if (script != measured) {
        measured = script;
        length = std::strlen(script);
    }
    err(script, length);
}

void err_number(int64_t value) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* first = end;
    // Two digits a step: a column of a long line has seven or eight.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                                     "25262728293031323334353637383940414243444546474849"
                                     "50515253545556575859606162636465666768697071727374"
                                     "75767778798081828384858687888990919293949596979899";
    uint64_t left = value < 0 ? 0u : static_cast<uint64_t>(value);
    while (left >= 100u) {
        const auto pair = static_cast<size_t>(left % 100u) * 2;
        left /= 100u;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    }
    if (left >= 10u) {
        *--first = kPairs[left * 2 + 1];
        *--first = kPairs[left * 2];
    } else {
        *--first = static_cast<char>('0' + left);
    }
    err(first, static_cast<size_t>(end - first));
}

const char* severity_colour(ReportSeverity severity) {
    switch (severity) {
    case ReportSeverity::ERROR: return kRed;
    case ReportSeverity::WARNING: return kMagenta;
    default: return kCyan;
    }
}

void severity_word(bool color, ReportSeverity severity) {
    if (color) err(severity_colour(severity));
    err(report_severity_name(severity));
    err(':');
    if (color) err(kReset);
    err(' ');
}

// The report's text, and the reason of the system call behind it.
void report_text(const Report& report) {
    if (sizeof report_line.bytes - report_line.used < kReportTextCapacity) flush_report_line();
    report_line.used += format_report(report, ReportForm::CLEARER,
                                      report_line.bytes + report_line.used, kReportTextCapacity);
    if (report.system_error != 0) {
        err(": ");
        err(output_failure_text(report.system_error));
    }
    err('\n');
}

// Reads the line that begins at `offset` into `line`; returns its length,
// without its line end.
int read_line(int fd, int64_t offset, char* line) {
    int length = 0;
    while (length < kShownLineMax) {
        const ssize_t got =
            pread(fd, line + length, static_cast<size_t>(kShownLineMax - length), offset + length);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        const void* end = std::memchr(line + length, '\n', static_cast<size_t>(got));
        if (end != nullptr) {
            length = static_cast<int>(static_cast<const char*>(end) - line);
            break;
        }
        length += static_cast<int>(got);
    }
    return cli_shown_line_length(line, length);
}

// The source line, then a caret under the place's first character and tildes
// under the rest of it, lined up by the columns the characters before it take.
void show_source(VelkcSink& sink, const ReportPlace& place) {
    if (sink.src == nullptr || sink.src->stream.fd < 0 || place.begin.line < 1) return;
    if (sink.shown_line_offset != place.begin.line_offset) {
        sink.shown_length =
            read_line(sink.src->stream.fd, place.begin.line_offset, sink.shown_line);
        sink.shown_line_offset = place.begin.line_offset;
    }
    const char* line = sink.shown_line;
    const int length = sink.shown_length;
    // Two columns a byte at most, and a caret past the line's end.
    static char marks[2 * kShownLineMax + 2];
    const int64_t end_column = place.end.line == place.begin.line ? place.end.column : 0;
    int caret = 0;
    const int used = cli_place_marks(line, length, place.begin.column, end_column, marks, caret);
    if (used == 0) return;
    err(line, static_cast<size_t>(length));
    err('\n');
    err(marks, static_cast<size_t>(caret));
    if (sink.color) err(kGreen);
    err(marks + caret, static_cast<size_t>(used - caret));
    if (sink.color) err(kReset);
    err('\n');
}

// SCRIPT:LINE:COLUMN: of a place, in bold on a terminal.
void err_place(const VelkcSink& sink, const char* script, const ReportPlace& place) {
    if (sink.color) err(kBold);
    err_script(script);
    err(':');
    err_number(place.begin.line);
    err(':');
    err_number(place.begin.column);
    err(':');
    if (sink.color) err(kReset);
    err(' ');
}

// The note at a report's second place: a duplicate's first use.
void show_related(VelkcSink& sink, const Report& report) {
    err_place(sink, report.script, report.related);
    severity_word(sink.color, ReportSeverity::NOTE);
    err("first used here\n");
    show_source(sink, report.related);
}

void emit_gnu(VelkcSink& sink, const Report& report) {
    if (report.severity == ReportSeverity::RESULT) {
        // What --highest prints, exactly as velkrc prints it.
        char text[kReportTextCapacity];
        const size_t size = format_report(report, ReportForm::CLASSIC_OUT, text, sizeof text);
        console_write(ConsoleStream::OUT, text, size);
        return;
    }
    if (!report.place.known) {
        if (sink.color) err(kBold);
        err("velkc:");
        if (sink.color) err(kReset);
        err(' ');
        severity_word(sink.color, report.severity);
        report_text(report);
        flush_report_line();
        return;
    }
    err_place(sink, report.script, report.place);
    severity_word(sink.color, report.severity);
    report_text(report);
    show_source(sink, report.place);
    if (report.related.known) show_related(sink, report);
    flush_report_line();
}

uint64_t report_key(const Report& report) {
    const auto offset = static_cast<uint64_t>(report.place.known ? report.place.begin.offset : -1);
    return offset << 8 | static_cast<uint64_t>(report.id);
}

uint64_t* remembered_slot(VelkcSink& sink, uint64_t key) {
    if (!sink.remembered_clear) {
        // Cleared at the first report of a script: a clean script costs nothing.
        std::memset(sink.remembered, 0, sizeof sink.remembered);
        sink.remembered_clear = true;
    }
    // The table is never more than half full, so the probe always ends.
    auto index = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15u) >> 40) % kRememberedSlots;
    for (;; index = (index + 1) % kRememberedSlots) {
        uint64_t& slot = sink.remembered[index];
        if (slot == 0 || slot == key + 1) return &slot;
    }
}

// True when the report was made before; remembers it otherwise, while there is room.
bool seen_before(VelkcSink& sink, const Report& report) {
    const uint64_t key = report_key(report);
    uint64_t* slot = remembered_slot(sink, key);
    if (*slot != 0) return true;
    if (sink.remembered_count < kRememberedReports) {
        *slot = key + 1;
        ++sink.remembered_count;
    }
    return false;
}

// The report's text as the GNU line has it, into the run's log.
void log_result(VelkcSink& sink, const Report& report) {
    char text[kReportTextCapacity + 256];
    size_t size = format_report(report, ReportForm::CLEARER, text, kReportTextCapacity);
    if (report.system_error != 0) {
        const int length = std::snprintf(text + size, sizeof text - size, ": %s",
                                         output_failure_text(report.system_error));
        if (length > 0) size = std::min(size + static_cast<size_t>(length), sizeof text - 1);
    }
    const int fd = sink.src != nullptr ? sink.src->stream.fd : -1;
    add_sarif_result(*sink.sarif, report, fd, text, size);
}

void emit(void* state, const Report& report) {
    auto& sink = *static_cast<VelkcSink*>(state);
    // The classic form's compile reads a section twice and repeats what the
    // first reading reported: its log takes each report once. velkc's own
    // forms come from a compile that makes each once. A result (--highest)
    // comes from a single reading.
    const bool repeat = !sink.gnu && sink.sarif != nullptr &&
                        report.severity != ReportSeverity::RESULT && seen_before(sink, report) &&
                        report.reread;
    if (!repeat && sink.sarif != nullptr) log_result(sink, report);
    if (report.severity == ReportSeverity::ERROR) ++sink.errors;
    if (report.severity == ReportSeverity::WARNING) ++sink.warnings;
    if (sink.gnu) {
        if (sink.lines || report.severity == ReportSeverity::RESULT) emit_gnu(sink, report);
    } else if (report.id != ReportId::DUPLICATE_OUTPUT) { // velkrc has no words for it
        classic_emit(nullptr, report);
    }
}

// Where velkc's own reports go.
struct ErrorRoute {
    SarifLog* log;
    DiagnosticForm form;
};
ErrorRoute error_route{nullptr, DiagnosticForm::GNU};

void print_error_line(bool color, const char* text) {
    if (color) err(kBold);
    err("velkc:");
    if (color) err(kReset);
    err(' ');
    severity_word(color, ReportSeverity::ERROR);
    err(text);
    err('\n');
    flush_report_line();
}

} // namespace

void start_sink(VelkcSink& sink, const SourceFile* src, DiagnosticForm form, bool color,
                SarifLog* sarif) {
    sink.src = src;
    sink.gnu = form != DiagnosticForm::CLASSIC;
    sink.lines = form == DiagnosticForm::GNU;
    sink.color = color;
    sink.sarif = sarif;
    sink.errors = 0;
    sink.warnings = 0;
    sink.remembered_count = 0;
    sink.remembered_clear = false;
    sink.shown_line_offset = -1;
    sink.shown_length = 0;
}

ReportSink velkc_report_sink(VelkcSink& sink) {
    return ReportSink{emit, &sink};
}

void route_velkc_errors(SarifLog* log, DiagnosticForm form) {
    error_route = ErrorRoute{log, form};
}

void print_velkc_error(bool color, const char* text) {
    if (error_route.form != DiagnosticForm::SARIF) print_error_line(color, text);
    if (error_route.log != nullptr) add_sarif_failure(*error_route.log, text, false);
}

void print_velkc_script_error(bool color, const char* text) {
    if (error_route.form == DiagnosticForm::GNU) print_error_line(color, text);
    if (error_route.log != nullptr) add_sarif_failure(*error_route.log, text, true);
}

void print_velkc_report(bool color, ReportId id, const char* text) {
    if (error_route.form == DiagnosticForm::GNU) print_error_line(color, text);
    if (error_route.log != nullptr) add_sarif_placeless(*error_route.log, id, text);
}

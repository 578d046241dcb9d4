/*
 * Checks a symbol against the type a reader expected, and returns the number of errors to add: 0
 * when a misspelled keyword could be corrected, else 1 with a report. The print functions need no
 * source: each fills a bare Report with arguments from its own frame and formats it before
 * returning.
 */
#include "script/console.h"
#include "script/near_keyword.h"
#include "script/report.h"
#include "script/symbol.h"

namespace {

// A report of `id` made outside any script, for the classic printers.
Report bare_report(ReportId id) {
    Report r{};
    r.id = id;
    r.severity = report_row(id).severity;
    r.place.known = false;
    return r;
}

} // namespace

ErrorCount report_end_of_input(const SourceFile& src) {
    report(src, ReportId::UNEXPECTED_END, input_place(src));
    return 1;
}

ErrorCount report_mismatch(const SourceFile& src, Symbol& sym, SymbolType expected,
                           ReportId mismatch) {
    // Once corrected, `sym` already has the expected type, so the caller can go on as if it had
    // matched.
    if (correct_keyword(src, sym, &expected, 1)) return 0;
    report(src, mismatch, symbol_place(src), expected, src.line, sym);
    return 1;
}

ErrorCount report_expected(const SourceFile& src, Symbol& sym, SymbolType expected) {
    return report_mismatch(src, sym, expected, ReportId::EXPECTED_SYMBOL);
}

void print_expected(SymbolType expected, int32_t line) {
    Report r = bare_report(ReportId::EXPECTED_SYMBOL);
    const ReportArg args[] = {report_arg(expected), report_arg(line)};
    r.args = args;
    r.arg_count = 2;
    classic_emit(nullptr, r);
}

void print_symbol(const Symbol& sym) {
    Report r = bare_report(ReportId::UNKNOWN_SECTION);
    const ReportArg args[] = {report_arg(0), report_arg(sym)};
    r.args = args;
    r.arg_count = 2;
    char text[kReportTextCapacity];
    // Only the CLASSIC_OUT text is formatted here, so nothing goes to `err`.
    const size_t size = format_report(r, ReportForm::CLASSIC_OUT, text, sizeof text);
    console_write(ConsoleStream::OUT, text, size);
}

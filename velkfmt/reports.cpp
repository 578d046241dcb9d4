/*
 * Prints what is wrong with a script, in the form velkc uses. print_reports gathers all reports of
 * one script in a string, each with its place, severity and text, and show_source adds the source
 * line and its marks where the place is known. The string then goes to the error stream in one
 * write. print_velkfmt_error serves failures that have no place in a script.
 */
#include "velkfmt/reports.h"

#include <algorithm>
#include <string>

#include "cli/cli.h"
#include "script/console.h"
#include "script/report.h"

namespace {

const char* severity_name(int16_t severity) {
    return report_severity_name(static_cast<ReportSeverity>(severity));
}

// The line that begins at `offset`, as velkc shows it.
std::string_view source_line(std::string_view text, int64_t offset) {
    // An offset equal to the size is allowed: it is an empty last line.
    if (offset < 0 || static_cast<size_t>(offset) > text.size()) return {};
    std::string_view line = text.substr(static_cast<size_t>(offset));
    // Cut before the search for the newline, so a huge line is not scanned to its end and the
    // length fits the int casts.
    line = line.substr(0, std::min(line.size(), static_cast<size_t>(kShownLineMax)));
    // find gives npos when there is no newline, and min then keeps the whole piece.
    line = line.substr(0, std::min(line.find('\n'), line.size()));
    return line.substr(
        0, static_cast<size_t>(cli_shown_line_length(line.data(), static_cast<int>(line.size()))));
}

// The source line, then a caret under the place as velkc marks it.
void show_source(std::string& out, std::string_view text, const LayoutReport& r) {
    if (r.line < 1) return;
    const std::string_view line = source_line(text, r.line_offset);
    const auto length = static_cast<int>(line.size());
    // Static, so each call overwrites the marks of the one before; they are copied into `out`
    // before returning. Calls from two threads would clash.
    static char marks[2 * kShownLineMax + 2];
    int caret = 0;
    const int used = cli_place_marks(line.data(), length, r.column, r.end_column, marks, caret);
    // Without marks the source line is left out as well.
    if (used == 0) return;
    out.append(line);
    out.push_back('\n');
    out.append(marks, static_cast<size_t>(used));
    out.push_back('\n');
}

} // namespace

void print_reports(const char* name, std::string_view text, const ScriptPieces& pieces) {
    std::string out;
    for (const LayoutReport& r : pieces.reports) {
        // A report without a known place names the program instead: "velkfmt: " in place of, say,
        // "menu.txt:3:5: ".
        if (!r.known) {
            out += "velkfmt: ";
        } else {
            out += name;
            out += ':' + std::to_string(r.line) + ':' + std::to_string(r.column) + ": ";
        }
        out += severity_name(r.severity);
        out += ": ";
        out += r.text;
        out += '\n';
        if (r.known) show_source(out, text, r);
    }
    console_write(ConsoleStream::ERR, out.data(), out.size());
}

void print_velkfmt_error(const char* text) {
    console_print(ConsoleStream::ERR, "velkfmt: error: ");
    console_print(ConsoleStream::ERR, text);
    console_print(ConsoleStream::ERR, "\n");
}

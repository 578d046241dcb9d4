#include "velkfmt/reports.h"

#include <string>

#include "script/console.h"
#include "script/report.h"

namespace {

// A source line is shown up to this many bytes, as velkc shows it.
constexpr size_t kShownLineMax = 4096;

const char* severity_name(int16_t severity) {
    return report_severity_name(static_cast<ReportSeverity>(severity));
}

// The line that begins at `offset`, without its line end; Ctrl-Z ends the input.
std::string_view source_line(std::string_view text, int64_t offset) {
    if (offset < 0 || static_cast<size_t>(offset) > text.size()) return {};
    std::string_view line = text.substr(static_cast<size_t>(offset));
    line = line.substr(0, std::min(line.size(), kShownLineMax));
    line = line.substr(0, std::min(line.find('\n'), line.size()));
    line = line.substr(0, std::min(line.find('\x1a'), line.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

void show_source(std::string& out, std::string_view text, const LayoutReport& r) {
    if (r.line < 1) return;
    const std::string_view line = source_line(text, r.line_offset);
    const auto length = static_cast<int64_t>(line.size());
    if (r.column < 1 || r.column > length + 1) return;
    out.append(line);
    out.push_back('\n');
    for (int64_t i = 0; i + 1 < r.column; ++i)
        out.push_back(line[static_cast<size_t>(i)] == '\t' ? '\t' : ' ');
    out.push_back('^');
    const int64_t last = r.end_column < length ? r.end_column : length;
    for (int64_t i = r.column; i < last; ++i)
        out.push_back('~');
    out.push_back('\n');
}

} // namespace

void print_reports(const char* name, std::string_view text, const ScriptPieces& pieces) {
    std::string out;
    for (const LayoutReport& r : pieces.reports) {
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

#include "velkfmt/reports.h"

#include <string>

#include "script/console.h"
#include "script/display_width.h"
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

// Blanks under the characters before the place, then a caret under its first
// character and tildes under the rest of it, by the columns each character
// takes on a terminal, as velkc marks a place.
void put_marks(std::string& out, std::string_view line, int64_t from, int64_t to, bool symbol,
               int64_t& stop) {
    int64_t used = 0;
    for (int64_t i = from; i < to;) {
        int size = 1;
        const auto left = static_cast<int>(static_cast<int64_t>(line.size()) - i);
        int columns = character_columns(line.data() + i, left, size);
        if (i + size > to && !symbol) break;
        if (symbol && used == 0 && columns == 0) columns = 1;
        for (int k = 0; k < columns; ++k, ++used)
            out.push_back(!symbol     ? (line[static_cast<size_t>(i)] == '\t' ? '\t' : ' ')
                          : used == 0 ? '^'
                                      : '~');
        i += size;
        stop = i;
    }
    if (symbol && used == 0) out.push_back('^');
}

void show_source(std::string& out, std::string_view text, const LayoutReport& r) {
    if (r.line < 1) return;
    const std::string_view line = source_line(text, r.line_offset);
    const auto length = static_cast<int64_t>(line.size());
    if (r.column < 1 || r.column > length + 1) return;
    out.append(line);
    out.push_back('\n');
    int64_t start = 0;
    put_marks(out, line, 0, r.column - 1, false, start);
    int64_t last = r.column;
    if (r.end_column > r.column) last = r.end_column < length ? r.end_column : length;
    int64_t ignored = 0;
    if (start < length)
        put_marks(out, line, start, last, true, ignored);
    else
        out.push_back('^');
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

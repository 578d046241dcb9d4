#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <unordered_set>

#include "compiler/compile_script.h"
#include "compiler/output_target.h"
#include "layout/layout.h"
#include "platform/platform.h"
#include "script/console.h"
#include "script/report.h"
#include "script/source_file.h"

namespace {

// What the reader and the compiler tell while the script compiles.
struct Gathered {
    std::vector<Piece> symbols;
    std::vector<Piece> comments;
    std::vector<int64_t> strays;
    std::vector<int64_t> broken; // opening quotes of strings cut off by a line feed
    std::unordered_set<uint64_t> seen;
    ScriptPieces* out;
};

Piece make_piece(PieceKind kind, SymbolType type, int64_t first, int64_t last) {
    return Piece{kind, type, false, first, last, -1};
}

void seen_symbol(void* state, const Symbol& sym, const ReportPlace& place) {
    auto& g = *static_cast<Gathered*>(state);
    g.symbols.push_back(
        make_piece(PieceKind::SYMBOL, sym.type, place.begin.offset, place.end.offset));
}

void seen_comment(void* state, int64_t first, int64_t last) {
    auto& g = *static_cast<Gathered*>(state);
    g.comments.push_back(make_piece(PieceKind::COMMENT, SymbolType::NULL_, first, last));
}

void gather_report(void* state, const Report& report) {
    auto& g = *static_cast<Gathered*>(state);
    if (report.severity == ReportSeverity::RESULT) return;
    const int64_t offset = report.place.known ? report.place.begin.offset : -1;
    const uint64_t key = static_cast<uint64_t>(offset) << 8 | static_cast<uint64_t>(report.id);
    // The second reading of a section repeats what the first reported.
    if (!g.seen.insert(key).second && report.reread) return;
    if (report.id == ReportId::UNKNOWN_CHAR) g.strays.push_back(offset);
    if (report.id == ReportId::STRING_NEWLINE) g.broken.push_back(offset);
    if (report.severity == ReportSeverity::ERROR) ++g.out->errors;
    char text[kReportTextCapacity];
    const size_t length = format_report(report, ReportForm::CLEARER, text, sizeof text);
    const ReportPlace& place = report.place;
    LayoutReport kept{static_cast<int16_t>(report.severity),
                      place.known,
                      place.begin.line,
                      place.begin.column,
                      place.begin.line_offset,
                      place.end.line == place.begin.line ? place.end.column : 0,
                      std::string(text, length)};
    g.out->reports.push_back(std::move(kept));
}

// The text in an anonymous file the reader can seek in.
int text_file(std::string_view text) {
    const int fd = open_temp_file();
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Nothing the compile prints reaches the caller's streams.
std::FILE* quiet_stream() {
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    return quiet;
}

bool is_blank(std::string_view text, int64_t at) {
    const char c = text[static_cast<size_t>(at)];
    if (c == ' ' || c == '\t' || c == '\n') return true;
    return c == '\r' && static_cast<size_t>(at) + 1 < text.size() &&
           text[static_cast<size_t>(at) + 1] == '\n';
}

// A string cut off by a line feed owns the rest of its line: whatever stands
// there (comments, dropped escapes) is read as part of it.
void extend_broken(std::string_view text, Piece& p) {
    size_t end = text.find('\n', static_cast<size_t>(p.last) + 1);
    if (end == std::string_view::npos) end = text.size();
    if (end > 0 && text[end - 1] == '\r' && end < text.size()) --end;
    p.broken = true;
    if (static_cast<int64_t>(end) - 1 > p.last) p.last = static_cast<int64_t>(end) - 1;
}

// Puts symbols, comments and strays in one list in script order, the
// comments inside symbols aside, and notes the bytes a number dropped.
void merge_pieces(std::string_view text, Gathered& g, ScriptPieces& out) {
    std::sort(g.strays.begin(), g.strays.end());
    g.strays.erase(std::unique(g.strays.begin(), g.strays.end()), g.strays.end());
    std::sort(g.broken.begin(), g.broken.end());
    for (Piece& s : g.symbols)
        if (s.type == SymbolType::STRING &&
            std::binary_search(g.broken.begin(), g.broken.end(), s.first))
            extend_broken(text, s);
    std::vector<Piece> all;
    all.reserve(g.symbols.size() + g.comments.size() + g.strays.size());
    all.insert(all.end(), g.symbols.begin(), g.symbols.end());
    all.insert(all.end(), g.comments.begin(), g.comments.end());
    for (const int64_t at : g.strays)
        if (at >= 0) all.push_back(make_piece(PieceKind::STRAY, SymbolType::NULL_, at, at));
    std::stable_sort(all.begin(), all.end(),
                     [](const Piece& a, const Piece& b) { return a.first < b.first; });
    int64_t covered = -1; // last byte of the symbol seen last
    int64_t last_symbol = -1;
    for (const Piece& p : all) {
        if (out.tail >= 0 && p.first >= out.tail) break;
        if (p.kind != PieceKind::SYMBOL && p.first <= covered) {
            if (p.kind == PieceKind::COMMENT) {
                out.inner.push_back(p.first);
                out.inner.push_back(p.last);
            }
            continue;
        }
        // The bytes between the last piece and this one: blanks, or a byte a number dropped.
        const int64_t from = out.pieces.empty() ? 0 : out.pieces.back().last + 1;
        for (int64_t at = from; at < p.first; ++at)
            if (!is_blank(text, at) && last_symbol >= 0)
                out.pieces[static_cast<size_t>(last_symbol)].lost = at;
        if (p.kind == PieceKind::SYMBOL) {
            covered = p.last;
            last_symbol = static_cast<int64_t>(out.pieces.size());
        }
        out.pieces.push_back(p);
    }
}

} // namespace

bool read_pieces(std::string_view text, const char* name, ScriptPieces& out) {
    out = ScriptPieces{{}, {}, {}, 0, -1};
    const int fd = text_file(text);
    if (fd < 0) return false;
    Gathered g{{}, {}, {}, {}, {}, &out};
    // Holds a stream buffer of 64 KiB: kept off the stack.
    static SourceFile src{};
    src.name = name;
    src.sink = ReportSink{gather_report, &g};
    src.observer = SymbolObserver{seen_symbol, &g, seen_comment};
    const Console console_before = console();
    const OutputTarget target_before = output_target();
    if (std::FILE* quiet = quiet_stream(); quiet != nullptr) console() = Console{quiet, quiet};
    output_target() = discard_output_target();
    open_source_fd(src, fd);
    const ErrorCount errors =
        src.open_failed == 0 ? compile_script(src, CompileOptions{false, nullptr}) : 1;
    if (src.open_failed == 0) close_source(src);
    output_target() = target_before;
    console() = console_before;
    src.sink = ReportSink{};
    src.observer = SymbolObserver{};
    if (src.open_failed != 0) return false;
    if (errors > out.errors) out.errors = errors;
    // Without an error the compile stopped at the frame's final `end`, the last symbol it read.
    if (out.errors == 0 && !g.symbols.empty() && g.symbols.back().type == SymbolType::END)
        out.tail = g.symbols.back().last + 1;
    if (out.errors == 0 && out.tail < 0) out.errors = 1;
    merge_pieces(text, g, out);
    return true;
}

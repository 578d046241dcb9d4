#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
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
    // Offsets fit: read_pieces takes no longer text.
    return Piece{static_cast<int32_t>(first), static_cast<int32_t>(last), -1, type, kind, false};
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
    // velkc's note at a second place: a duplicate number's first use.
    const ReportPlace& related = report.related;
    if (related.known)
        g.out->reports.push_back(LayoutReport{
            static_cast<int16_t>(ReportSeverity::NOTE), true, related.begin.line,
            related.begin.column, related.begin.line_offset,
            related.end.line == related.begin.line ? related.end.column : 0, "first used here"});
}

// Nothing the compile prints reaches the caller's streams.
std::FILE* quiet_stream() {
    static std::FILE* quiet = std::fopen("/dev/null", "w");
    return quiet;
}

inline bool is_blank(std::string_view text, int64_t at) {
    const char c = text[static_cast<size_t>(at)];
    if (c == ' ' || c == '\t' || c == '\n') return true;
    return c == '\r' && static_cast<size_t>(at) + 1 < text.size() &&
           text[static_cast<size_t>(at) + 1] == '\n';
}

// Notes the byte a number dropped, where one lies between two pieces.
inline void note_lost(std::string_view text, ScriptPieces& out, int64_t last_symbol, int64_t from,
                      int64_t to) {
    for (int64_t at = from; at < to; ++at)
        if (!is_blank(text, at) && last_symbol >= 0)
            out.pieces[static_cast<size_t>(last_symbol)].lost = static_cast<int32_t>(at);
}

// A string cut off by a line feed owns the rest of its line: whatever stands
// there (comments, dropped escapes) is read as part of it. Its line ends at
// the first line feed outside the comments the reader told of, which may hold
// line feeds of their own.
void extend_broken(std::string_view text, const std::vector<Piece>& comments, Piece& p) {
    size_t end = static_cast<size_t>(p.last) + 1;
    for (;;) {
        end = text.find('\n', end);
        if (end == std::string_view::npos) break;
        // The comment that begins last before the line feed, behind the string's last byte.
        auto after = std::upper_bound(comments.begin(), comments.end(), static_cast<int64_t>(end),
                                      [](int64_t at, const Piece& c) { return at < c.first; });
        if (after == comments.begin()) break;
        const Piece& c = *(after - 1);
        if (c.first <= p.last || c.last < static_cast<int64_t>(end)) break;
        end = static_cast<size_t>(c.last) + 1;
    }
    if (end == std::string_view::npos) end = text.size();
    if (end > 0 && text[end - 1] == '\r' && end < text.size()) --end;
    p.broken = true;
    if (static_cast<int64_t>(end) - 1 > p.last) p.last = static_cast<int32_t>(end - 1);
}

// Puts symbols, comments and strays in one list in script order, the
// comments inside symbols aside, and notes the bytes a number dropped. The
// list is built where the symbols stand, so that no second copy is made.
void merge_pieces(std::string_view text, Gathered& g, ScriptPieces& out) {
    std::sort(g.strays.begin(), g.strays.end());
    g.strays.erase(std::unique(g.strays.begin(), g.strays.end()), g.strays.end());
    std::sort(g.broken.begin(), g.broken.end());
    if (!g.broken.empty())
        for (Piece& s : g.symbols)
            if (s.type == SymbolType::STRING &&
                std::binary_search(g.broken.begin(), g.broken.end(), s.first))
                extend_broken(text, g.comments, s);
    std::vector<Piece>& all = out.pieces;
    all = std::move(g.symbols);
    // From the back, each list in script order: the largest first lands last.
    size_t s = all.size();
    size_t c = g.comments.size();
    size_t t = g.strays.size();
    all.resize(s + c + t);
    for (size_t at = all.size(); c + t > 0;) {
        const int64_t symbol = s > 0 ? all[s - 1].first : -2;
        const int64_t comment = c > 0 ? g.comments[c - 1].first : -2;
        const int64_t stray = t > 0 ? g.strays[t - 1] : -2;
        if (symbol >= comment && symbol >= stray)
            all[--at] = all[--s];
        else if (comment >= stray)
            all[--at] = g.comments[--c];
        else {
            --t;
            all[--at] = make_piece(PieceKind::STRAY, SymbolType::NULL_, stray, stray);
        }
    }
    // Forward: drop what lies inside a symbol or behind the final `end`, note dropped bytes.
    size_t kept = 0;
    int64_t covered = -1; // last byte of the symbol seen last
    int64_t last_symbol = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        const Piece p = all[i];
        if (p.first < 0) continue; // a stray without a place
        if (out.tail >= 0 && p.first >= out.tail) break;
        if (p.kind != PieceKind::SYMBOL && p.first <= covered) {
            if (p.kind == PieceKind::COMMENT) {
                out.inner.push_back(p.first);
                out.inner.push_back(p.last);
            }
            continue;
        }
        note_lost(text, out, last_symbol, kept == 0 ? 0 : all[kept - 1].last + 1, p.first);
        if (p.kind == PieceKind::SYMBOL) {
            covered = p.last;
            last_symbol = static_cast<int64_t>(kept);
        }
        all[kept++] = p;
    }
    all.resize(kept);
}

// The copy of `given` the reader takes over, at the start of the script.
int reread_file(int given) {
    const int fd = fcntl(given, F_DUPFD_CLOEXEC, 0);
    if (fd >= 0 && lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Every place the compile told lies inside `text`: the file it read was the text.
bool fits(std::string_view text, const ScriptPieces& out) {
    const auto size = static_cast<int64_t>(text.size());
    if (out.tail > size) return false;
    for (const Piece& p : out.pieces)
        if (p.first < 0 || p.last >= size || p.lost >= size) return false;
    for (const int64_t at : out.inner)
        if (at < 0 || at >= size) return false;
    return true;
}

} // namespace

bool read_pieces(std::string_view text, const char* name, ScriptPieces& out, int given) {
    out = ScriptPieces{{}, {}, {}, 0, -1};
    if (static_cast<int64_t>(text.size()) > kLayoutTextMax) return false;
    const int fd = given >= 0 ? reread_file(given)
                              : fill_temp_file(open_temp_file(), text.data(), text.size());
    if (fd < 0) return false;
    Gathered g{{}, {}, {}, {}, {}, &out};
    // About one symbol for every 24 bytes of a script.
    g.symbols.reserve(text.size() / 24 + 16);
    // Holds a stream buffer of 64 KiB: kept off the stack.
    static SourceFile src{};
    src.name = name;
    src.sink = ReportSink{gather_report, &g};
    src.observer = SymbolObserver{seen_symbol, &g, seen_comment, true};
    const Console console_before = console();
    const OutputTarget target_before = output_target();
    if (std::FILE* quiet = quiet_stream(); quiet != nullptr) console() = Console{quiet, quiet};
    output_target() = discard_output_target();
    open_source_fd(src, fd);
    // Recovering as velkc does, so that a script's faults are reported as velkc reports them.
    CompileOptions options{false, nullptr};
    options.recover = true;
    options.max_errors = kDefaultMaxErrors;
    const ErrorCount errors = src.open_failed == 0 ? compile_script(src, options) : 1;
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
    return fits(text, out);
}

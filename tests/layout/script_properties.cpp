/*
 * Tests a layout by comparing a script with its laid-out form, both as pieces and as compiled.
 * Each text is read into pieces and compiled; the results are then compared in turn, and the first
 * difference ends the check with a message. For a compile, the shared output target is replaced by
 * one that hands out temporary files, and a report sink gathers the warnings. That target and the
 * static source file are shared state, so two compiles must not run at once.
 */
#include "tests/layout/script_properties.h"

#include <algorithm>
#include <cerrno>
#include <set>
#include <unistd.h>
#include <utility>
#include <vector>

#include "compiler/compile_script.h"
#include "compiler/output_target.h"
#include "layout/layout.h"
#include "platform/platform.h"
#include "script/report.h"
#include "script/source_file.h"

namespace {

struct Captured {
    std::vector<std::pair<std::string, int>> files; // name and a copy of its descriptor
};

OutputOpened capture_open(void* context, const OutputRequest& request) {
    auto& captured = *static_cast<Captured*>(context);
    const int fd = open_temp_file();
    if (fd < 0) return OutputOpened{-1, 0, errno};
    // The copy refers to the same open file, so the output can still be read once the descriptor
    // handed out here is closed.
    captured.files.emplace_back(request.name, dup(fd));
    return OutputOpened{fd, 0, 0};
}

void nothing_to_finish(void*, int16_t, const OutputStats*) {}

struct Warnings {
    std::vector<std::string> texts;
    std::set<std::pair<int, int64_t>> seen;
    int errors = 0;
};

void gather(void* state, const Report& report) {
    auto& w = *static_cast<Warnings*>(state);
    const int64_t offset = report.place.known ? report.place.begin.offset : -1;
    // A report is dropped only if it is marked as reread and its id and offset were seen before; a
    // repeat without the mark is kept. Reports without a known place share the offset -1.
    if (!w.seen.insert({static_cast<int>(report.id), offset}).second && report.reread) return;
    if (report.severity == ReportSeverity::ERROR) ++w.errors;
    if (report.severity != ReportSeverity::WARNING) return;
    char text[kReportTextCapacity];
    w.texts.emplace_back(text, format_report(report, ReportForm::CLEARER, text, sizeof text));
}

// The copy shares its file position with the descriptor that was written through, so reading goes
// by explicit offsets from 0 and does not depend on where the writing stopped.
std::string read_back(int fd) {
    std::string bytes;
    char block[4096];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, block, sizeof block, at);
        if (got <= 0) break;
        bytes.append(block, static_cast<size_t>(got));
        at += got;
    }
    return bytes;
}

// Every output file of a compile, in the order opened, and the warnings.
struct Compiled {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> warnings;
    int errors;
};

Compiled compile(const std::string& script) {
    // The error count starts at 1, so that an early return counts as a failed compile and not as
    // one without output.
    Compiled result{{}, {}, 1};
    const int fd = open_temp_file();
    if (fd < 0 || write(fd, script.data(), script.size()) != static_cast<ssize_t>(script.size()) ||
        lseek(fd, 0, SEEK_SET) != 0)
        return result;
    static SourceFile src{};
    Captured captured;
    Warnings warnings;
    src.name = "script";
    src.sink = ReportSink{gather, &warnings};
    // The target and the sink point to locals of this call, while the output target and src
    // outlive it. Both are therefore put back before the return.
    const OutputTarget before = output_target();
    output_target() = OutputTarget{&captured, capture_open, nothing_to_finish};
    open_source_fd(src, fd);
    const ErrorCount errors = compile_script(src, CompileOptions{false, nullptr});
    close_source(src);
    output_target() = before;
    src.sink = ReportSink{};
    for (auto& [name, copy] : captured.files) {
        result.files.emplace_back(name, read_back(copy));
        close(copy);
    }
    result.warnings = std::move(warnings.texts);
    // The compiler's own count comes first; if it is 0 but the sink saw two errors, the result is
    // 2.
    result.errors = errors > 0 ? errors : warnings.errors;
    return result;
}

// Relies on the order of the enumeration: keywords must stand from BEGIN to its end, and other
// symbols before it.
bool is_keyword(SymbolType type) {
    return static_cast<int>(type) >= static_cast<int>(SymbolType::BEGIN);
}

std::vector<std::string> symbol_bytes(const std::string& text, const ScriptPieces& pieces) {
    std::vector<std::string> symbols;
    for (const Piece& p : pieces.pieces) {
        if (p.kind != PieceKind::SYMBOL) continue;
        std::string bytes =
            text.substr(static_cast<size_t>(p.first), static_cast<size_t>(p.last - p.first + 1));
        // Only keywords are compared without regard to case; a change of case in any other symbol
        // shows as a difference.
        if (is_keyword(p.type))
            for (char& c : bytes)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        symbols.push_back(std::move(bytes));
    }
    return symbols;
}

// Every comment the reader told of, in the script and after its end.
std::vector<std::string> comment_bytes(const std::string& text, const ScriptPieces& pieces) {
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const Piece& p : pieces.pieces)
        if (p.kind == PieceKind::COMMENT) spans.emplace_back(p.first, p.last);
    // The inner list is flat, with first and last offsets in turn: 5, 9, 20, 24 stands for the
    // spans 5 to 9 and 20 to 24. Last offsets are inclusive, hence the + 1 when the bytes are cut
    // out.
    for (size_t i = 0; i + 1 < pieces.inner.size(); i += 2)
        spans.emplace_back(pieces.inner[i], pieces.inner[i + 1]);
    // The spans come from two lists; sorting brings them into the order of the text.
    std::sort(spans.begin(), spans.end());
    std::vector<std::string> comments;
    for (const auto& [first, last] : spans)
        comments.push_back(
            text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)));
    // The text behind the final `end` is kept whole: its comments with it.
    comments.push_back(text.substr(static_cast<size_t>(pieces.tail)));
    return comments;
}

// A tail of blanks and line ends alone counts as none, so a layout may change it; any other tail
// must stay the same to the byte, its blanks included.
std::string blank_normalized_tail(const std::string& tail) {
    return tail.find_first_not_of(" \t\r\n") == std::string::npos ? "" : tail;
}

} // namespace

std::string layout_property_failure(const std::string& script, bool* checked) {
    if (checked != nullptr) *checked = false;
    ScriptPieces before;
    if (!read_pieces(script, "script", before)) return "the script could not be read";
    // Returns "" with `checked` still false, which lets a caller tell a skipped script from one
    // that passed.
    if (before.errors > 0) return "";
    if (checked != nullptr) *checked = true;
    const Compiled compiled = compile(script);
    if (compiled.errors > 0) return "the compile found an error that the layout's reading did not";
    const std::string laid_out = lay_out(script, before);
    ScriptPieces after;
    if (!read_pieces(laid_out, "script", after) || after.errors > 0)
        return "the laid-out text has an error:\n" + laid_out;
    const Compiled again = compile(laid_out);
    if (again.files != compiled.files) return "the output files differ:\n" + laid_out;
    if (again.warnings != compiled.warnings) return "the warnings differ:\n" + laid_out;
    if (lay_out(laid_out, after) != laid_out) return "laying it out again changes it:\n" + laid_out;
    if (symbol_bytes(script, before) != symbol_bytes(laid_out, after))
        return "the symbols differ:\n" + laid_out;
    std::vector<std::string> comments_before = comment_bytes(script, before);
    std::vector<std::string> comments_after = comment_bytes(laid_out, after);
    // The last element is the tail, which comment_bytes() adds even when it is empty, so back()
    // always has an element to give.
    comments_before.back() = blank_normalized_tail(comments_before.back());
    comments_after.back() = blank_normalized_tail(comments_after.back());
    if (comments_before != comments_after) return "the comments differ:\n" + laid_out;
    return "";
}

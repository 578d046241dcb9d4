#include "compiler/compile_script.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "compiler/output_target.h"
#include "script/near_keyword.h"
#include "script/report.h"
#include "script/symbol.h"

int16_t largest_mode = 0;

namespace {

// Above this many errors a script is given up between two sections.
constexpr ErrorCount kErrorLimit = 20;

// Reports a section keyword that names no section.
void report_unknown_section(const SourceFile& src, const Symbol& sym) {
    report(src, ReportId::UNKNOWN_SECTION, symbol_place(src), src.line, sym);
}

// Tells the listener of the section just compiled.
void tell_section(const SourceFile& src, SectionRun& run, SectionKind kind) {
    const CompileListener* listener = run.options->listener;
    if (listener == nullptr || listener->section == nullptr) return;
    run.event.kind = kind;
    run.event.end = symbol_place(src);
    listener->section(listener->state, run.event);
}

ErrorCount compile_kind(SourceFile& src, SectionRun& run, SectionKind kind) {
    switch (kind) {
    case SectionKind::MESSAGE: return compile_message_section(src, run);
    case SectionKind::MENU: return compile_menu_section(src, run);
    case SectionKind::COLOR: return compile_color_section(src, run);
    }
    return 0;
}

// A section's run, its keyword the symbol read last.
void start_run(const SourceFile& src, SectionRun& run, const CompileOptions& options,
               const ReportPlace& head) {
    run.options = &options;
    run.event = SectionEvent{};
    run.event.begin = head;
    run.event.keyword = symbol_place(src);
    run.output[0] = '\0';
    run.event.output = run.output;
    run.skip_body = false;
    run.left_symbol = false;
    run.frame_symbol = nullptr;
}

// One section: `sym` holds the symbol in the place of its `begin`, which
// serves as the head whatever it is. Adds the section's errors to `errors`;
// false when the input ended before the section keyword.
bool compile_section(SourceFile& src, Symbol& sym, ErrorCount& errors,
                     const CompileOptions& options) {
    const ReportPlace head = symbol_place(src);
    if (sym.type != SymbolType::BEGIN) {
        report(src, ReportId::EXPECTED_SYMBOL, head, SymbolType::BEGIN, src.line, sym);
        errors = add_errors(errors, 1);
    }
    if (get_symbol(src, sym) != 0) {
        errors = add_errors(errors, 1);
        return false;
    }
    SectionKind kind;
    switch (sym.type) {
    case SymbolType::MESSAGE: kind = SectionKind::MESSAGE; break;
    case SymbolType::MENU: kind = SectionKind::MENU; break;
    case SymbolType::COLOR: kind = SectionKind::COLOR; break;
    default:
        report_unknown_section(src, sym);
        errors = add_errors(errors, 1);
        return true;
    }
    SectionRun run;
    start_run(src, run, options, head);
    errors = add_errors(errors, compile_kind(src, run, kind));
    tell_section(src, run, kind);
    return true;
}

ErrorCount compile_frame(SourceFile& src, const CompileOptions& options) {
    Symbol sym{};
    if (expect_symbol(src, sym, SymbolType::BEGIN) != 0) return 1;
    if (get_symbol(src, sym) != 0) return 1;
    ErrorCount errors = 0;
    for (;;) {
        if (!compile_section(src, sym, errors, options)) return errors;
        if (get_symbol(src, sym) != 0) return add_errors(errors, 1);
        // The outer `end` is recognised only here, right after a section.
        if (sym.type == SymbolType::END) return errors;
        // Tested only between sections, so a count passing the limit in the
        // last section still ends at the final `end` without the abort.
        if (errors > kErrorLimit) {
            report(src, ReportId::TOO_MANY_ERRORS, symbol_place(src), int{kErrorLimit});
            return errors;
        }
    }
}

// The recovering frame. It reads what the classic frame reads; after a fault
// it reports once and goes on at the next place where a section can start.

bool kind_of(SymbolType type, SectionKind& kind) {
    switch (type) {
    case SymbolType::MESSAGE: kind = SectionKind::MESSAGE; return true;
    case SymbolType::MENU: kind = SectionKind::MENU; return true;
    case SymbolType::COLOR: kind = SectionKind::COLOR; return true;
    default: return false;
    }
}

constexpr SymbolType kSectionKeywords[] = {SymbolType::MESSAGE, SymbolType::MENU,
                                           SymbolType::COLOR};
constexpr SymbolType kHeadKeywords[] = {SymbolType::BEGIN, SymbolType::END};

// Where passing over a section that cannot be compiled ended.
enum class SkipEnd : int16_t {
    CLOSED,  // behind its closing `end KIND`
    SECTION, // behind the next section's `begin KIND`: `kind` is that section's
    SCRIPT,  // behind an `end` that the input ends after: the script's own
    INPUT,   // the input ended first, and that was reported
};

struct Skip {
    SkipEnd end;
    SectionKind kind;
};

// Passes over symbols up to a section's closing line or the next section's
// head. What lies on the way is not compiled, so it is not reported either.
// `before`: the type of the symbol read last, which may be the `end` of a pair.
Skip skip_section(SourceFile& src, Symbol& sym, SymbolType before) {
    set_muted(src, true);
    Skip skip{SkipEnd::INPUT, SectionKind::MESSAGE};
    for (;;) {
        if (scan_symbol(src, sym) != 0) {
            skip.end = before == SymbolType::END ? SkipEnd::SCRIPT : SkipEnd::INPUT;
            break;
        }
        if ((before == SymbolType::END || before == SymbolType::BEGIN) &&
            kind_of(sym.type, skip.kind)) {
            skip.end = before == SymbolType::END ? SkipEnd::CLOSED : SkipEnd::SECTION;
            break;
        }
        before = sym.type;
    }
    set_muted(src, false);
    if (skip.end == SkipEnd::INPUT) report(src, ReportId::UNEXPECTED_END, input_place(src));
    return skip;
}

// What the head of a section turned out to be.
enum class Head : int16_t {
    SECTION,  // `kind` is the section's kind, its keyword the symbol read last
    SKIPPED,  // it named no section and was passed over; `skip` says up to where
    END,      // the script's own `end`
    INPUT,    // the input ended
    COMPILED, // a section was compiled up to its end
    LEFT,     // a section was compiled and left the symbol behind it in `sym`
};

struct HeadRead {
    Head head;
    SectionKind kind;
    Skip skip;
};

// A section keyword that names no section: reported, then the section is
// passed over. When its closing line names a kind, it is compiled as that
// kind after all, from the symbol behind the keyword.
HeadRead unknown_section(SourceFile& src, Symbol& sym, bool reported) {
    if (!reported) report_unknown_section(src, sym);
    const SourceMark mark = mark_source(src);
    const SymbolSpan keyword_span = src.symbol;
    const Skip skip = skip_section(src, sym, sym.type);
    if (skip.end == SkipEnd::CLOSED && !src.gate.stopped) {
        rewind_source(src, mark);
        src.symbol = keyword_span; // the section's keyword, as if just read
        return HeadRead{Head::SECTION, skip.kind, skip};
    }
    return HeadRead{Head::SKIPPED, skip.kind, skip};
}

// Reads a section's head from `sym`, the symbol in the place of its `begin`.
// `reported`: a fault of this head has been reported already.
HeadRead read_head(SourceFile& src, Symbol& sym, bool reported) {
    SectionKind kind = SectionKind::MESSAGE;
    if (kind_of(sym.type, kind)) {
        // Its `begin` was left out: the keyword opens the section.
        if (!reported)
            report(src, ReportId::EXPECTED_SYMBOL, symbol_place(src), SymbolType::BEGIN, src.line,
                   sym);
        return HeadRead{Head::SECTION, kind, {}};
    }
    if (sym.type != SymbolType::BEGIN &&
        !correct_keyword(src, sym, kHeadKeywords, std::size(kHeadKeywords))) {
        if (!reported)
            report(src, ReportId::EXPECTED_SYMBOL, symbol_place(src), SymbolType::BEGIN, src.line,
                   sym);
        if (sym.type == SymbolType::END) return HeadRead{Head::END, kind, {}};
        reported = true;
    }
    if (sym.type == SymbolType::END) return HeadRead{Head::END, kind, {}};
    for (;;) {
        if (get_symbol(src, sym) != 0) return HeadRead{Head::INPUT, kind, {}};
        if (kind_of(sym.type, kind) ||
            (correct_keyword(src, sym, kSectionKeywords, std::size(kSectionKeywords)) &&
             kind_of(sym.type, kind)))
            return HeadRead{Head::SECTION, kind, {}};
        if (!reported) return unknown_section(src, sym, false);
        // After a word that stood for no `begin`: a `begin` or `end` is a head of its own.
        if (sym.type == SymbolType::END) return HeadRead{Head::END, kind, {}};
        if (sym.type != SymbolType::BEGIN) return unknown_section(src, sym, true);
    }
}

// Compiles sections from the head just read, as long as one that cannot be
// compiled leads straight into the next; returns what came of the last head.
HeadRead compile_sections(SourceFile& src, Symbol& sym, HeadRead head, ErrorCount& errors,
                          const CompileOptions& options, const ReportPlace& head_place) {
    ReportPlace begin = head_place;
    for (;;) {
        if (head.head == Head::SKIPPED && head.skip.end == SkipEnd::SECTION) {
            head = HeadRead{Head::SECTION, head.skip.kind, {}};
            begin = symbol_place(src);
        }
        if (head.head != Head::SECTION) return head;
        SectionRun run;
        start_run(src, run, options, begin);
        run.frame_symbol = &sym;
        errors = add_errors(errors, compile_kind(src, run, head.kind));
        tell_section(src, run, head.kind);
        if (!run.skip_body) return HeadRead{run.left_symbol ? Head::LEFT : Head::COMPILED, {}, {}};
        head = HeadRead{Head::SKIPPED, head.kind, skip_section(src, sym, run.skip_from)};
    }
}

ErrorCount compile_frame_recovering(SourceFile& src, const CompileOptions& options) {
    static constexpr SymbolType kBegin[] = {SymbolType::BEGIN};
    Symbol sym{};
    if (get_symbol(src, sym) != 0) return 1;
    ErrorCount errors = 0;
    bool reported = false;
    if (sym.type == SymbolType::BEGIN || correct_keyword(src, sym, kBegin, 1)) {
        if (get_symbol(src, sym) != 0) return 1;
    } else {
        // No outer `begin`: the symbol read is the first section's head.
        report(src, ReportId::EXPECTED_SYMBOL, symbol_place(src), SymbolType::BEGIN, src.line, sym);
        errors = 1;
        reported = true;
    }
    for (;;) {
        const ReportPlace head_place = symbol_place(src);
        const HeadRead read = read_head(src, sym, reported);
        reported = false;
        const HeadRead last = compile_sections(src, sym, read, errors, options, head_place);
        switch (last.head) {
        case Head::END: return errors;
        case Head::INPUT: return add_errors(errors, 1);
        case Head::SKIPPED:
            if (last.skip.end == SkipEnd::SCRIPT) return errors;
            if (last.skip.end == SkipEnd::INPUT) return add_errors(errors, 1);
            break;
        default: break;
        }
        // A section that read the symbol behind it has left it in `sym`.
        if (last.head != Head::LEFT && get_symbol(src, sym) != 0) return add_errors(errors, 1);
        if (sym.type == SymbolType::END) return errors;
    }
}

} // namespace

ErrorCount compile_script(SourceFile& src, const CompileOptions& options) {
    // Every output is checked against the script, so that none overwrites it.
    set_output_script(&src);
    const SymbolObserver observer_before = src.observer;
    if (options.listener != nullptr && options.listener->symbol != nullptr)
        src.observer =
            SymbolObserver{options.listener->symbol, options.listener->state, nullptr, false};
    src.gate.recover = options.recover;
    src.gate.error_limit = options.recover ? options.max_errors : 0;
    const ErrorCount errors =
        options.recover ? compile_frame_recovering(src, options) : compile_frame(src, options);
    src.gate.recover = false;
    src.observer = observer_before;
    set_output_script(nullptr);
    return errors;
}

ErrorCount compile_script(SourceFile& src) {
    return compile_script(src, CompileOptions{largest_mode != 0, nullptr});
}

void leave_closing_symbol(SectionRun& run, const Symbol& sym) {
    if (run.frame_symbol == nullptr) return;
    if (sym.type != SymbolType::BEGIN && sym.type != SymbolType::END) return;
    *run.frame_symbol = sym;
    run.left_symbol = true;
}

void note_section_output(const SourceFile& src, SectionRun& run, const char* name) {
    if (run.options->listener == nullptr) return;
    std::snprintf(run.output, sizeof run.output, "%s", name);
    run.event.has_output = true;
    run.event.output_place = symbol_place(src);
}

namespace {

// A section run of velkrc's: the process-wide largest_mode, no listener.
struct ClassicRun {
    CompileOptions options{largest_mode != 0, nullptr};
    SectionRun run{&options, SectionEvent{}, {}};
};

} // namespace

ErrorCount compile_messages(SourceFile& src) {
    ClassicRun classic;
    return compile_message_section(src, classic.run);
}

ErrorCount compile_menus(SourceFile& src) {
    ClassicRun classic;
    return compile_menu_section(src, classic.run);
}

ErrorCount compile_colors(SourceFile& src) {
    ClassicRun classic;
    return compile_color_section(src, classic.run);
}

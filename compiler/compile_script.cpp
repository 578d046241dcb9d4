#include "compiler/compile_script.h"

#include <cstdio>
#include <cstring>

#include "compiler/output_target.h"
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
    run.options = &options;
    run.event = SectionEvent{};
    run.event.begin = head;
    run.event.keyword = symbol_place(src);
    run.output[0] = '\0';
    run.event.output = run.output;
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
            report(src, ReportId::TOO_MANY_ERRORS, symbol_place(src));
            return errors;
        }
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
    const ErrorCount errors = compile_frame(src, options);
    src.observer = observer_before;
    set_output_script(nullptr);
    return errors;
}

ErrorCount compile_script(SourceFile& src) {
    return compile_script(src, CompileOptions{largest_mode != 0, nullptr});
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

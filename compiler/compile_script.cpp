#include "compiler/compile_script.h"

#include <cstdio>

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

// One section: `sym` holds the symbol in the place of its `begin`, which
// serves as the head whatever it is. Adds the section's errors to `errors`;
// false when the input ended before the section keyword.
bool compile_section(SourceFile& src, Symbol& sym, ErrorCount& errors) {
    if (sym.type != SymbolType::BEGIN) {
        report(src, ReportId::EXPECTED_SYMBOL, symbol_place(src), SymbolType::BEGIN, src.line, sym);
        errors = add_errors(errors, 1);
    }
    if (get_symbol(src, sym) != 0) {
        errors = add_errors(errors, 1);
        return false;
    }
    switch (sym.type) {
    case SymbolType::MESSAGE: errors = add_errors(errors, compile_messages(src)); break;
    case SymbolType::MENU: errors = add_errors(errors, compile_menus(src)); break;
    case SymbolType::COLOR: errors = add_errors(errors, compile_colors(src)); break;
    default:
        report_unknown_section(src, sym);
        errors = add_errors(errors, 1);
        break;
    }
    return true;
}

ErrorCount compile_frame(SourceFile& src) {
    Symbol sym{};
    if (expect_symbol(src, sym, SymbolType::BEGIN) != 0) return 1;
    if (get_symbol(src, sym) != 0) return 1;
    ErrorCount errors = 0;
    for (;;) {
        if (!compile_section(src, sym, errors)) return errors;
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

ErrorCount compile_script(SourceFile& src) {
    // Every output is checked against the script, so that none overwrites it.
    set_output_script(&src);
    const ErrorCount errors = compile_frame(src);
    set_output_script(nullptr);
    return errors;
}

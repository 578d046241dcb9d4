#include <cstdio>

#include "compiler/compile_script.h"
#include "compiler/menu_section.h"
#include "script/report.h"
#include "script/symbol.h"

namespace {

// The scanner's own result for a failed entry: its error count, negated.
int16_t failed_entry(ErrorCount errors) {
    return static_cast<int16_t>(-errors);
}

// Reads symbols up to and including one of `type`; 1 when the input ran out
// first. The texts on the way are skimmed: only the numbers count here.
ErrorCount skip_to(SourceFile& src, Symbol& sym, SymbolType type) {
    do {
        if (skim_get_symbol(src, sym) != 0) return 1;
    } while (sym.type != type);
    return 0;
}

int16_t scan_main_menu(SourceFile& src, Symbol& sym) {
    ErrorCount errors = skim_expect_string(src, sym, ReportId::EXPECTED_SYMBOL);
    errors = add_errors(errors, expect_symbol(src, sym, SymbolType::NUM));
    if (errors != 0) return failed_entry(errors);
    const int16_t number = sym.value;
    // The items are not examined: the menu's own `end` closes the entry.
    if (skip_to(src, sym, SymbolType::END) != 0) return failed_entry(add_errors(errors, 1));
    return number;
}

int16_t scan_line_in(SourceFile& src, Symbol& sym) {
    ErrorCount errors = expect_symbol(src, sym, SymbolType::NUM);
    if (errors != 0) return failed_entry(errors);
    const int16_t number = sym.value;
    if (skip_to(src, sym, SymbolType::FORMAT) != 0) return failed_entry(add_errors(errors, 1));
    // The format text, of whatever type it turns out to be.
    errors = add_errors(errors, skim_get_symbol(src, sym));
    if (errors != 0) return failed_entry(errors);
    return number;
}

} // namespace

int16_t scan_menu_entry(SourceFile& src) {
    // Not zeroed: every field read here is set by the scan that precedes it.
    Symbol sym;
    if (get_symbol(src, sym) != 0) return -1;
    switch (sym.type) {
    case SymbolType::MAINMENU: return scan_main_menu(src, sym);
    case SymbolType::LINEIN: return scan_line_in(src, sym);
    case SymbolType::END:
        // A missing `menu` is reported and changes nothing: the section has ended.
        src.section_closed = expect_symbol(src, sym, SymbolType::MENU) == 0;
        return -1;
    default: return -1;
    }
}

int16_t count_menus(SourceFile& src, IndexedFile& file) {
    // Start below 0 so that a section whose only number is 0 still passes the count.
    return count_entries(src, file, scan_menu_entry, -1);
}

ErrorCount read_menu_head(SourceFile& src, char* name, int capacity) {
    Symbol sym{};
    ErrorCount errors = expect_symbol(src, sym, SymbolType::OUTPUT);
    errors = add_errors(errors, expect_symbol(src, sym, SymbolType::UKSTRING));
    if (errors != 0) {
        report(src, ReportId::MENU_ABORTED, symbol_place(src));
        return errors;
    }
    std::snprintf(name, static_cast<size_t>(capacity), "%s", sym.text);
    return 0;
}

void report_highest_menus(SourceFile& src) {
    CompileOptions options{true, nullptr};
    SectionRun run{&options, SectionEvent{}, {}};
    report_highest_menus(src, run);
}

void report_highest_menus(SourceFile& src, SectionRun& run) {
    char name[kSymbolTextMax + 1];
    if (read_menu_head(src, name, static_cast<int>(sizeof name)) != 0) return;
    note_section_output(src, run, name);
    int16_t highest = 0;
    for (int16_t number = scan_menu_entry(src); number >= 0; number = scan_menu_entry(src)) {
        if (number > highest) highest = number;
    }
    report(src, ReportId::HIGHEST_MENU, symbol_place(src), highest);
}

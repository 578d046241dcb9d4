#include <cstdio>

#include "script/console.h"
#include "script/diagnostics.h"
#include "script/symbol.h"

namespace {

ErrorCount report_end_of_input() {
    std::fputs(kMsgUnexpectedEnd, console().err);
    return 1;
}

} // namespace

ErrorCount get_symbol(SourceFile& src, Symbol& sym) {
    if (scan_symbol(src, sym) != 0) return report_end_of_input();
    return 0;
}

ErrorCount expect_symbol(SourceFile& src, Symbol& sym, SymbolType expected) {
    if (scan_symbol(src, sym) != 0) return report_end_of_input();
    if (sym.type == expected) return 0;
    print_expected(expected, src.line);
    return 1;
}

void print_expected(SymbolType expected, int32_t line) {
    std::FILE* err = console().err;
    std::fputs(kMsgExpectedSymbol, err);
    // Types without a printed name leave "is" and "on" joined.
    if (const char* name = symbol_type_name(expected)) std::fprintf(err, kFmtTypeName, name);
    std::fprintf(err, kMsgOnLine, static_cast<int>(line));
}

void print_symbol(const Symbol& sym) {
    std::FILE* out = console().out;
    std::fputs(kMsgSymbolIs, out);
    if (const char* name = symbol_type_name(sym.type)) {
        switch (sym.type) {
        case SymbolType::NUM: std::fprintf(out, kFmtTypeValue, name, sym.value); break;
        case SymbolType::STRING:
        case SymbolType::UKSTRING: std::fprintf(out, kFmtTypeText, name, sym.text); break;
        default: std::fprintf(out, kFmtTypeName, name); break;
        }
    }
    std::fputs(kMsgEndOfLine, out);
}

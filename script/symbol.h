#pragma once
#include <cstdint>

#include "script/error_count.h"
#include "script/source_file.h"

// The one table of symbol types: enumerator, printed name (nullptr: none),
// keyword (nullptr: none) and the keyword's row in keyword_table (0: none).
// Keyword rows 15 and 16 run against the numbering: wincol is looked up first.
#define VELK_SYMBOL_TYPES(X)                                                                       \
    X(NULL_, "NULL", nullptr, 0)                                                                   \
    X(UNKNOWN, "UNKNOWN", nullptr, 0)                                                              \
    X(NUM, "NUM", nullptr, 0)                                                                      \
    X(STRING, "STRING", nullptr, 0)                                                                \
    X(UKSTRING, "UKSTRING", nullptr, 0)                                                            \
    X(BEGIN, "BEGIN", "begin", 1)                                                                  \
    X(END, "END", "end", 2)                                                                        \
    X(OUTPUT, "OUTPUT", "output", 3)                                                               \
    X(MESSAGE, "MESSAGE", "message", 4)                                                            \
    X(MENU, "MENU", "menu", 5)                                                                     \
    X(MAINMENU, "MAINMENU", "mainmenu", 6)                                                         \
    X(MENUITEM, "MENUITEM", "menuitem", 7)                                                         \
    X(LINEIN, "LINEIN", "linein", 8)                                                               \
    X(PROMPT, "PROMPT", "prompt", 9)                                                               \
    X(DEFAULT, "DEFAULT", "default", 10)                                                           \
    X(FORMAT, "FORMAT", "format", 11)                                                              \
    X(PALETTERGB, nullptr, "palettergb", 12)                                                       \
    X(RGB, nullptr, "rgb", 13)                                                                     \
    X(COLOR, nullptr, "color", 14)                                                                 \
    X(VELKCOL, nullptr, "velkcol", 16)                                                             \
    X(WINCOL, nullptr, "wincol", 15)

// NULL_ carries a trailing underscore because NULL is the C library's macro.
enum class SymbolType : int16_t {
#define VELK_ENUMERATOR(name, printed, keyword, row) name,
    VELK_SYMBOL_TYPES(VELK_ENUMERATOR)
#undef VELK_ENUMERATOR
};

inline constexpr int kSymbolTypeCount = 21;
inline constexpr int kKeywordCount = 16;
inline constexpr int kSymbolTextMax = 512; // characters kept, without the NUL

// One scanned symbol, filled in place in a record the caller owns. `value` is
// set only by a NUM and `text` is left alone at the end of input: callers rely
// on both keeping what an earlier symbol put there.
struct Symbol {
    SymbolType type;
    int16_t value;
    char text[kSymbolTextMax + 1];
};

struct KeywordRow {
    const char* keyword;
    SymbolType type;
};

extern const KeywordRow keyword_table[kKeywordCount];

// Printed name of a type ("NUM"), or nullptr for types without one.
const char* symbol_type_name(SymbolType type);

// Scanner: 0 when a symbol was read, 1 at the end of input (type NULL_).
int16_t scan_symbol(SourceFile& src, Symbol& sym);
// As scan_symbol for a caller that reads nothing of a string but its type and
// place, as a counting pass: the string's text may be left unstored, and
// `sym.text` holds anything then. Reports and positions are those of scan_symbol.
int16_t skim_symbol(SourceFile& src, Symbol& sym);
int16_t read_string(SourceFile& src, char* text, int capacity);
int read_hex_escape(SourceFile& src);
int read_octal_escape(SourceFile& src);
void lookup_keyword(Symbol& sym);

enum class ReportId : int16_t;

// The reports of the expectations below, out of line so that an expectation
// met, as it is for most symbols, costs the caller no more than the scan.
[[gnu::cold, gnu::noinline]] ErrorCount report_end_of_input(const SourceFile& src);
// While a compile recovers, a bare word that misspells the expected keyword
// is reported with "did you mean", becomes that keyword, and counts 0.
[[gnu::cold, gnu::noinline]] ErrorCount report_mismatch(const SourceFile& src, Symbol& sym,
                                                        SymbolType expected, ReportId mismatch);

// Expectation: 0, or 1 after the diagnostic has been reported.
inline ErrorCount get_symbol(SourceFile& src, Symbol& sym) {
    if (scan_symbol(src, sym) != 0) [[unlikely]]
        return report_end_of_input(src);
    return 0;
}

// The same where a mismatch is read on without counting it: the mismatch is
// reported as `mismatch`, a row whose text is the expected-symbol line.
inline ErrorCount expect_symbol_as(SourceFile& src, Symbol& sym, SymbolType expected,
                                   ReportId mismatch) {
    if (scan_symbol(src, sym) != 0) [[unlikely]]
        return report_end_of_input(src);
    if (sym.type == expected) [[likely]]
        return 0;
    return report_mismatch(src, sym, expected, mismatch);
}

// expect_symbol_as with the expected-symbol report, out of line for the
// header, which does not know the report rows.
[[gnu::cold, gnu::noinline]] ErrorCount report_expected(const SourceFile& src, Symbol& sym,
                                                        SymbolType expected);

inline ErrorCount expect_symbol(SourceFile& src, Symbol& sym, SymbolType expected) {
    if (scan_symbol(src, sym) != 0) [[unlikely]]
        return report_end_of_input(src);
    if (sym.type == expected) [[likely]]
        return 0;
    return report_expected(src, sym, expected);
}

// get_symbol with skim_symbol, where a string's text is not read.
inline ErrorCount skim_get_symbol(SourceFile& src, Symbol& sym) {
    if (skim_symbol(src, sym) != 0) [[unlikely]]
        return report_end_of_input(src);
    return 0;
}

// expect_symbol_as for a STRING whose text is not read: a mismatch, which
// reports the symbol, is no string, so its text is there.
inline ErrorCount skim_expect_string(SourceFile& src, Symbol& sym, ReportId mismatch) {
    if (skim_symbol(src, sym) != 0) [[unlikely]]
        return report_end_of_input(src);
    if (sym.type == SymbolType::STRING) [[likely]]
        return 0;
    return report_mismatch(src, sym, SymbolType::STRING, mismatch);
}

// The classic lines, as the classic sink prints them: the expected-symbol
// line on the error stream, the "Symbol is" line on the output stream.
void print_expected(SymbolType expected, int32_t line);
void print_symbol(const Symbol& sym);

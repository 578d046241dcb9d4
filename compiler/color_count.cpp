#include "compiler/color_file.h"
#include "compiler/color_section.h"
#include "script/near_keyword.h"
#include "script/report.h"

namespace {

struct ColorTally {
    int32_t colors;
    int32_t velkcols;
    bool too_many; // a count has passed the header's limit and was reported
};

// A number position consumes one symbol whatever its type; a wrong one is
// reported by expect_symbol and costs the section nothing.
void skip_numbers(SourceFile& src, Symbol& sym, int count) {
    for (int i = 0; i < count; ++i)
        (void)expect_symbol_as(src, sym, SymbolType::NUM, ReportId::EXPECTED_VALUE);
}

// Counts one statement when its keyword has been read, so a report names its line.
void add_statement(ColorTally& tally, int32_t& count, ReportId too_many, const SourceFile& src) {
    if (count < velkrc::format::kMaxColorStatements) {
        ++count;
        return;
    }
    if (tally.too_many) return;
    report(src, too_many, symbol_place(src), src.line);
    tally.too_many = true;
}

// The rest of a color statement; false when its RGB type keyword is missing.
bool skip_color_statement(SourceFile& src, Symbol& sym) {
    skip_numbers(src, sym, 1);
    if (get_symbol(src, sym) != 0) return false;
    static constexpr SymbolType kTypes[] = {SymbolType::PALETTERGB, SymbolType::RGB,
                                            SymbolType::WINCOL};
    switch (sym.type) {
    case SymbolType::PALETTERGB:
    case SymbolType::RGB: skip_numbers(src, sym, 3); return true;
    case SymbolType::WINCOL: skip_numbers(src, sym, 1); return true;
    default:
        // A recovering compile reads a misspelled type as the type it stands for.
        if (!correct_keyword(src, sym, kTypes, 3)) return false;
        skip_numbers(src, sym, sym.type == SymbolType::WINCOL ? 1 : 3);
        return true;
    }
}

} // namespace

ColorCount count_colors(SourceFile& src, int16_t& colors, int16_t& velkcols) {
    const SourceMark mark = mark_source(src);
    ColorTally tally{0, 0, false};
    Symbol sym{};
    // Both stay -1 unless the pass succeeds.
    colors = -1;
    velkcols = -1;
    for (;;) {
        if (get_symbol(src, sym) != 0) return ColorCount::FAILED;
        switch (sym.type) {
        case SymbolType::COLOR:
            add_statement(tally, tally.colors, ReportId::COLOR_TOO_MANY, src);
            if (!skip_color_statement(src, sym)) return ColorCount::FAILED;
            break;
        case SymbolType::VELKCOL:
            add_statement(tally, tally.velkcols, ReportId::VELKCOL_TOO_MANY, src);
            skip_numbers(src, sym, 2);
            break;
        case SymbolType::END:
            if (expect_symbol(src, sym, SymbolType::COLOR) != 0) return ColorCount::FAILED;
            // Not rewound: the script reads on behind the rejected section.
            if (tally.too_many) return ColorCount::TOO_MANY;
            rewind_source(src, mark);
            // Both are at most kMaxColorStatements, so they fit.
            colors = static_cast<int16_t>(tally.colors);
            velkcols = static_cast<int16_t>(tally.velkcols);
            return ColorCount::COUNTED;
        default: return ColorCount::FAILED;
        }
    }
}

/*
 * Finds the keyword that a bare word misspells, so that a recovering compile can read on with it.
 * correct_keyword asks misspelled_keyword for the single nearest choice, which measures each
 * keyword's text with edit_distance. When none is near enough, or two are equally near, the symbol
 * stays as it was.
 */
#include "script/near_keyword.h"

#include <algorithm>

#include "script/report.h"

int edit_distance(std::string_view a, std::string_view b, int limit) {
    const size_t n = a.size(), m = b.size();
    // Each edit changes the length by at most one, so a larger difference already exceeds the
    // limit.
    if ((n > m ? n - m : m - n) > static_cast<size_t>(limit)) return limit + 1;
    if (n > kNearWordMax || m > kNearWordMax) return limit + 1;
    // Three rows of the optimal string alignment table.
    int rows[3][kNearWordMax + 1];
    int* before = rows[0];
    int* prev = rows[1];
    int* row = rows[2];
    for (size_t j = 0; j <= m; ++j)
        prev[j] = static_cast<int>(j);
    for (size_t i = 1; i <= n; ++i) {
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + cost});
            // A swap of neighbours: for "meun" and "menu" at i = j = 4, before[2] is 0, so the
            // distance is 1 instead of 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        // Rotates the three rows without copying; after the last round `prev` holds the row of the
        // whole of `a`.
        int* const oldest = before;
        before = prev;
        prev = row;
        row = oldest;
    }
    return std::min(prev[m], limit + 1);
}

const char* keyword_text(SymbolType type) {
    for (const KeywordRow& row : keyword_table)
        if (row.type == type) return row.keyword;
    return nullptr;
}

SymbolType misspelled_keyword(const char* word, const SymbolType* choices, int count) {
    SymbolType best = SymbolType::NULL_;
    int best_distance = kMisspellingMax + 1;
    bool tie = false;
    for (int i = 0; i < count; ++i) {
        const char* keyword = keyword_text(choices[i]);
        if (keyword == nullptr) continue;
        const int d = edit_distance(word, keyword, kMisspellingMax);
        if (d == 0 || d > kMisspellingMax) continue;
        if (d < best_distance) {
            best = choices[i];
            best_distance = d;
            // A nearer keyword cancels an earlier tie: distances 2, 2, 1 pick the third, while 1,
            // 1 pick none.
            tie = false;
        } else if (d == best_distance) {
            tie = true;
        }
    }
    return tie ? SymbolType::NULL_ : best;
}

bool correct_keyword(const SourceFile& src, Symbol& sym, const SymbolType* choices, int count) {
    if (!src.gate.recover || sym.type != SymbolType::UKSTRING) return false;
    const SymbolType keyword = misspelled_keyword(sym.text, choices, count);
    if (keyword == SymbolType::NULL_) return false;
    const char* text = keyword_text(keyword);
    report_fixed(src, ReportId::MISSPELLED_KEYWORD, symbol_place(src), text, sym.text, text);
    // Only the type changes; `sym.text` keeps the word as it was written.
    sym.type = keyword;
    return true;
}

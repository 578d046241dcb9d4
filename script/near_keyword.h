#pragma once
#include <string_view>

#include "script/symbol.h"

// Words one slip away from a keyword, for "did you mean" and quick fixes.

// Letters that must change, go or come (a swap of two neighbours counts one)
// to turn `a` into `b`; stops counting at limit + 1. Either word longer than
// kNearWordMax bytes is never near: the answer is then limit + 1.
inline constexpr int kNearWordMax = 64;
int edit_distance(std::string_view a, std::string_view b, int limit);

// A misspelling is one or two edits off its keyword.
inline constexpr int kMisspellingMax = 2;

// The keyword of `choices` that `word` misspells: one or two edits away and
// nearer than every other choice. NULL_ when none is, or two are as near.
SymbolType misspelled_keyword(const char* word, const SymbolType* choices, int count);

// The keyword's text ("menuitem"), or nullptr for a type that is no keyword.
const char* keyword_text(SymbolType type);

// While a compile recovers (SourceFile::gate.recover): when `sym` is a bare
// word that misspells one of `choices`, reports it with "did you mean" and
// turns `sym` into that keyword, so that reading goes on as if it had been
// written; true then. False, reporting nothing, otherwise.
bool correct_keyword(const SourceFile& src, Symbol& sym, const SymbolType* choices, int count);

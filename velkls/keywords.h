#pragma once
#include <string_view>

// The keywords of the script language with the form each stands in, one line,
// for hovers and completion.
struct KeywordForm {
    const char* keyword;
    const char* form;
};

inline constexpr int kKeywordFormCount = 16;
extern const KeywordForm keyword_forms[kKeywordFormCount];

// The form of a keyword (lower case), or nullptr for a word that is none.
const char* keyword_form(std::string_view word);

// Letters that must change, go or come (a swap of two neighbours counts one)
// to turn `a` into `b`; stops counting at limit + 1.
int edit_distance(std::string_view a, std::string_view b, int limit);

#pragma once
#include <string_view>

#include "script/near_keyword.h" // edit_distance, shared with the compiler's "did you mean"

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

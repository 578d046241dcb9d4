#include "script/symbol.h"

// Names and keywords of the symbol types, generated from the one table in
// symbol.h so that they cannot drift apart from the enumeration.

namespace {

struct SymbolTypeInfo {
    const char* printed;
    const char* keyword;
    int row;
};

constexpr SymbolTypeInfo kTypeInfo[] = {
#define VELK_TYPE_INFO(name, printed, keyword, row) {printed, keyword, row},
    VELK_SYMBOL_TYPES(VELK_TYPE_INFO)
#undef VELK_TYPE_INFO
};

static_assert(sizeof kTypeInfo / sizeof kTypeInfo[0] == kSymbolTypeCount);

// The keyword row numbered `row` (1-based) of the type table.
constexpr KeywordRow keyword_row(int row) {
    for (int i = 0; i < kSymbolTypeCount; ++i)
        if (kTypeInfo[i].row == row)
            return KeywordRow{kTypeInfo[i].keyword, static_cast<SymbolType>(i)};
    return KeywordRow{nullptr, SymbolType::NULL_};
}

constexpr bool every_row_once() {
    int rows = 0;
    for (int i = 0; i < kSymbolTypeCount; ++i) {
        if (kTypeInfo[i].row == 0) continue;
        ++rows;
        if (kTypeInfo[i].keyword == nullptr || keyword_row(kTypeInfo[i].row).type != SymbolType(i))
            return false;
    }
    return rows == kKeywordCount;
}

static_assert(every_row_once(), "each keyword needs its own row from 1 to kKeywordCount");

} // namespace

const KeywordRow keyword_table[kKeywordCount] = {
    keyword_row(1),  keyword_row(2),  keyword_row(3),  keyword_row(4),
    keyword_row(5),  keyword_row(6),  keyword_row(7),  keyword_row(8),
    keyword_row(9),  keyword_row(10), keyword_row(11), keyword_row(12),
    keyword_row(13), keyword_row(14), keyword_row(15), keyword_row(16),
};

const char* symbol_type_name(SymbolType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kSymbolTypeCount) return nullptr;
    return kTypeInfo[index].printed;
}

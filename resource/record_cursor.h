#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/menu_layout.h"

namespace velkrc {

// Reads the fields of one record without ever passing `end`: a take_ call
// that would leaves the cursor where it was and returns false.
struct RecordCursor {
    const uint8_t* bytes;
    size_t at;
    size_t end;
};

inline bool take_u8(RecordCursor& cur, uint8_t& value) {
    if (cur.at >= cur.end) return false;
    value = cur.bytes[cur.at];
    cur.at += 1;
    return true;
}

// A length byte L, then L bytes: the text and its closing zero, with no zero
// before that. The view excludes the closing zero.
inline bool take_counted_text(RecordCursor& cur, std::string_view& text) {
    if (cur.at >= cur.end) return false;
    const size_t length = cur.bytes[cur.at];
    const size_t first = cur.at + format::kCountedLengthSize;
    if (length == 0 || length > cur.end - first) return false;
    const size_t zero = first + length - 1;
    for (size_t i = first; i < zero; ++i) {
        if (cur.bytes[i] == 0) return false;
    }
    if (cur.bytes[zero] != 0) return false;
    text = std::string_view(reinterpret_cast<const char*>(cur.bytes + first), length - 1);
    cur.at = zero + 1;
    return true;
}

} // namespace velkrc

/*
 * Packs menu records field by field, without padding, into a caller's buffer that must already
 * have room for the largest record, as no encoder checks its size.
 */
#include "compiler/menu_record.h"

#include <algorithm>
#include <cstring>

bool make_counted_text(CountedText& out, const char* text) {
    const size_t length = std::strlen(text);
    // Leaves room in `out.text` for the zero byte written behind the kept characters.
    const size_t kept = std::min(length, velkrc::format::kMenuTextMax);
    std::memcpy(out.text, text, kept);
    out.text[kept] = '\0';
    // kept + 1 is at most 255, so the length byte holds it exactly.
    out.length = static_cast<uint8_t>(kept + 1);
    return kept == length;
}

size_t encode_counted_text(const CountedText& text, unsigned char* out) {
    out[0] = text.length;
    // The length counts the terminating zero byte, which is copied with the text.
    std::memcpy(out + 1, text.text, text.length);
    // A four-letter text has length 5 and takes 6 bytes; an empty one takes 2.
    return 1u + text.length;
}

size_t encode_main_menu_head(const MainMenuRecord& record, unsigned char* out) {
    size_t size = encode_counted_text(record.title, out);
    // The count must stay last: the menu section patches it at the returned size minus one.
    out[size++] = record.item_count;
    return size;
}

size_t encode_menu_item(const MenuItemRecord& item, unsigned char* out) {
    size_t size = encode_counted_text(item.text, out);
    out[size++] = item.value;
    return size;
}

size_t encode_line_in(const LineInRecord& record, unsigned char* out) {
    size_t size = encode_counted_text(record.prompt, out);
    out[size++] = record.first;
    out[size++] = record.second;
    // Where this text starts depends on the prompt: offset 8 after a four-letter one.
    size += encode_counted_text(record.default_text, out + size);
    size += encode_counted_text(record.format, out + size);
    return size;
}

#pragma once
#include <cstddef>
#include <cstdint>

#include "format/menu_layout.h"

// The records of a menu file's data area, as the section builds them (layout
// in format/menu_layout.h). Every one-byte field holds the low 8 bits of a
// 16-bit value, and a text is stored counted and NUL-terminated.

// Length byte (text length + 1), the text, then one zero byte.
struct CountedText {
    uint8_t length;
    char text[velkrc::format::kMenuTextMax + 1];
};

// A main menu's title and item count; its items follow it in the data area.
struct MainMenuRecord {
    CountedText title;
    uint8_t item_count;
};

struct MenuItemRecord {
    CountedText text;
    uint8_t value;
};

struct LineInRecord {
    CountedText prompt;
    uint8_t first;
    uint8_t second;
    CountedText default_text;
    CountedText format;
};

// Fills `out` from a NUL-terminated text; false when the text was longer than
// kMenuTextMax and only its first kMenuTextMax characters were kept.
bool make_counted_text(CountedText& out, const char* text);

// Encoders write the record's bytes to `out` and return their count.
size_t encode_counted_text(const CountedText& text, unsigned char* out);
size_t encode_main_menu_head(const MainMenuRecord& record, unsigned char* out);
size_t encode_menu_item(const MenuItemRecord& item, unsigned char* out);
size_t encode_line_in(const LineInRecord& record, unsigned char* out);

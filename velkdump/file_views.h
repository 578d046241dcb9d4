#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource/color_file.h"
#include "resource/menu_file.h"
#include "resource/resource_file.h"

// What the previews and the page show of a file, taken from the loader's views.

// A menu file's entry: its number and its record, one of the two sorts.
struct MenuEntry {
    uint16_t number;
    std::optional<velkrc::MainMenuView> menu;
    std::optional<velkrc::LineInputView> input;
};

// The entries in the order of their records, numbered as velkdump numbers
// them; false, with the reason in `error`, when no script yields the index.
bool menu_entries(const velkrc::ResourceFile& file, std::vector<MenuEntry>& entries,
                  std::string& error);

// A text as a screen shows it: with the escapes of a quoted text but without
// the quotes, so that every byte is printable ASCII and takes one column.
std::string shown_text(std::string_view text);

// A line input's field as a screen shows it: the default text, padded with
// blanks to the longer of it and the format text (at least one column).
std::string field_text(const velkrc::LineInputView& input);

// "message file", "menu file" or "color file".
const char* file_kind_title(velkrc::FileKind kind);

// The statement's line as velkdump prints it, without its indent and line feed.
std::string color_statement(const velkrc::ColorView& color);
std::string velkcol_statement(const velkrc::VelkColorView& velkcol);

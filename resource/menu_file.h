#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "resource/resource_file.h"

// Menu records, as main menus or line inputs. A record's sort is decided when
// the file is loaded (see MenuForm).

struct MenuItemView {
    std::string_view text;
    uint8_t value; // the low 8 bits of the value in the script
};

struct MainMenuView {
    std::string_view title;
    std::vector<MenuItemView> items;
};

struct LineInputView {
    std::string_view prompt;
    uint8_t first;  // low 8 bits of the first number
    uint8_t second; // low 8 bits of the second number
    std::string_view default_text;
    std::string_view format;
};

// False when the file is no menu file, the number has no record, or its record
// is of the other sort. See indexed_file.h for slots that hold 0.
bool menu_main_menu(const ResourceFile& file, uint16_t number, MainMenuView& menu);
bool menu_line_input(const ResourceFile& file, uint16_t number, LineInputView& input);

// The same by record (data-area order); false when the record is of the other sort.
bool record_main_menu(const ResourceFile& file, size_t record, MainMenuView& menu);
bool record_line_input(const ResourceFile& file, size_t record, LineInputView& input);

#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "resource/indexed_file.h"
#include "resource/resource_file.h"

// Menu records, as main menus or line inputs. A record's sort is decided when
// the file is loaded (see MenuForm); texts exclude their closing zero byte.
namespace velkrc {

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

// The record of an entry of find_entry() or entries(); nothing when the file
// is no menu file, the entry's record is not in it, or the record is of the
// other sort.
std::optional<MainMenuView> main_menu(const ResourceFile& file, const Entry& entry);
std::optional<LineInputView> line_input(const ResourceFile& file, const Entry& entry);

// As an application reads the file: the record the number's slot points at,
// so an unused number below the slot count reads the first record. Nothing
// when the file is no menu file, the number has no slot, the data area is
// empty, or the record is of the other sort.
std::optional<MainMenuView> main_menu_by_slot(const ResourceFile& file, uint16_t number);
std::optional<LineInputView> line_input_by_slot(const ResourceFile& file, uint16_t number);

} // namespace velkrc

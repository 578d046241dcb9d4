/*
 * Turns loaded records into pieces of text that a view can lay out. The color statements come from
 * the script's own statement writers and the entry numbers from record_numbers, so a view agrees
 * with the script.
 */
#include "velkdump/file_views.h"

#include <algorithm>

#include "script/script_text.h"
#include "velkdump/dump_sections.h"
#include "velkdump/entry_numbers.h"

namespace {

// A statement line without the indent and the line feed around it.
std::string statement_of(const std::string& line) {
    const size_t indent = line.find_first_not_of(' ');
    // For "  velkcol 1 2\n" the indent is 2, and 14 - 1 - 2 leaves the 11 characters of the
    // statement.
    return line.substr(indent, line.size() - 1 - indent);
}

} // namespace

bool menu_entries(const velkrc::ResourceFile& file, std::vector<MenuEntry>& entries,
                  std::string& error) {
    std::vector<uint16_t> numbers;
    if (!record_numbers(file, numbers, error)) return false;
    // Cleared only after the numbers are known, so a failure leaves the caller's entries as they
    // were.
    entries.clear();
    for (size_t i = 0; i < numbers.size(); ++i) {
        const velkrc::Entry entry{numbers[i], static_cast<uint32_t>(i), false};
        entries.push_back(
            MenuEntry{numbers[i], velkrc::main_menu(file, entry), velkrc::line_input(file, entry)});
    }
    return true;
}

std::string shown_text(std::string_view text) {
    std::string quoted;
    append_quoted(quoted, text);
    return quoted.substr(1, quoted.size() - 2);
}

std::string field_text(const velkrc::LineInputView& input) {
    std::string field = shown_text(input.default_text);
    // Both widths are taken after escaping. A default of "ab" with a five-character format gets
    // three blanks; two empty texts give one blank.
    const size_t width = std::max<size_t>({field.size(), shown_text(input.format).size(), 1});
    field.append(width - field.size(), ' ');
    return field;
}

const char* file_kind_title(velkrc::FileKind kind) {
    switch (kind) {
    case velkrc::FileKind::message: return "message file";
    case velkrc::FileKind::menu: return "menu file";
    case velkrc::FileKind::color: return "color file";
    }
    return "file";
}

std::string color_statement(const velkrc::ColorView& color) {
    std::string line;
    append_color_statement(line, color);
    return statement_of(line);
}

std::string velkcol_statement(const velkrc::VelkColorView& velkcol) {
    std::string line;
    append_velkcol_statement(line, velkcol);
    return statement_of(line);
}

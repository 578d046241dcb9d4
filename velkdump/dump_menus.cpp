/*
 * Writes a menu file as one menu section. record_numbers first gives each record its entry number
 * or refuses the file; then the records are taken in data-area order, each read as a main menu or,
 * failing that, as a line input. Only a finished section reaches the script.
 */
#include <vector>

#include "resource/menu_file.h"
#include "script/script_text.h"
#include "velkdump/dump_sections.h"
#include "velkdump/entry_numbers.h"

namespace {

void append_main_menu(std::string& section, const velkrc::MainMenuView& menu, uint16_t number) {
    section += "  mainmenu ";
    append_quoted(section, menu.title);
    append_number(section, number);
    section += " begin\n";
    // A menu without items still gets its begin and end, with nothing between them.
    for (const velkrc::MenuItemView& item : menu.items) {
        section += "    menuitem ";
        append_quoted(section, item.text);
        append_number(section, item.value);
        section += '\n';
    }
    section += "  end\n";
}

void append_line_input(std::string& section, const velkrc::LineInputView& input, uint16_t number) {
    section += "  linein";
    append_number(section, number);
    section += " prompt ";
    append_quoted(section, input.prompt);
    append_number(section, input.first);
    append_number(section, input.second);
    section += " default ";
    append_quoted(section, input.default_text);
    section += " format ";
    append_quoted(section, input.format);
    section += '\n';
}

} // namespace

bool dump_menu_section(const velkrc::ResourceFile& file, const std::string& word,
                       std::string& script, std::string& error) {
    std::vector<uint16_t> numbers;
    if (!record_numbers(file, numbers, error)) return false;
    std::string section = "begin menu\n  output " + word + "\n";
    for (size_t i = 0; i < numbers.size(); ++i) {
        // numbers is indexed by record, so i is both the record to read and the place of its
        // number: with numbers {3, 1}, the first pass pairs entry 3 with record 0.
        const velkrc::Entry entry{numbers[i], static_cast<uint32_t>(i), false};
        // Records stand in data-area order: the first record is the first entry.
        if (i == 0) section += unsure_number_comment(file, "  ");
        // Every record the loader accepts is one of the two.
        if (const auto menu = velkrc::main_menu(file, entry)) {
            append_main_menu(section, *menu, numbers[i]);
        } else if (const auto input = velkrc::line_input(file, entry)) {
            append_line_input(section, *input, numbers[i]);
        }
    }
    section += "end menu\n";
    script += section;
    return true;
}

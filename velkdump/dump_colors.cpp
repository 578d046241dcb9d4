/*
 * Turns the records of a color file into the text of one color section. dump_color_section walks
 * the color records and then the velkcol records, passing each to the helper that appends its
 * statement line. The section is built in a local string and joins the script in one step.
 */
#include "resource/color_file.h"
#include "script/script_text.h"
#include "velkdump/dump_sections.h"

namespace {

const char* rgb_type_word(velkrc::RgbType type) {
    switch (type) {
    case velkrc::RgbType::palette_rgb: return "palettergb";
    case velkrc::RgbType::rgb: return "rgb";
    case velkrc::RgbType::wincol: return "wincol";
    }
    return "rgb";
}

} // namespace

void append_color_statement(std::string& section, const velkrc::ColorView& color) {
    section += "  color";
    append_number(section, color.number);
    section += ' ';
    section += rgb_type_word(color.type);
    append_number(section, color.first);
    // A wincol record has one value after its type word; the other two types print all three.
    if (color.type != velkrc::RgbType::wincol) {
        append_number(section, color.second);
        append_number(section, color.third);
    }
    section += '\n';
}

void append_velkcol_statement(std::string& section, const velkrc::VelkColorView& velkcol) {
    section += "  velkcol";
    append_number(section, velkcol.first);
    append_number(section, velkcol.second);
    section += '\n';
}

// Every color file the loader accepts has a script: velkrc places records at
// exact offsets for all counts the header can hold.
bool dump_color_section(const velkrc::ResourceFile& file, const std::string& word,
                        std::string& script, std::string&) {
    std::string section = "begin color\n  output " + word + "\n";
    // The index climbs until color_record returns an empty optional, so a file without color
    // records adds no line.
    for (size_t i = 0; const auto color = velkrc::color_record(file, i); ++i)
        append_color_statement(section, *color);
    for (size_t j = 0; const auto velkcol = velkrc::velkcol_record(file, j); ++j)
        append_velkcol_statement(section, *velkcol);
    section += "end color\n";
    script += section;
    return true;
}

/*
 * Shows a loaded file as plain text. preview_file writes a heading line and then goes by the
 * file's kind: messages as script lines, menu entries as character boxes or as prompts with
 * fields, color records as statements with swatches. All of it gathers in a local string that
 * joins out only on success. Widths are byte counts, which works because shown_text leaves one
 * printable character per column.
 */
#include "velkdump/preview.h"

#include <algorithm>
#include <vector>

#include "format/color_value.h"
#include "resource/color_file.h"
#include "velkdump/dump_sections.h"
#include "velkdump/file_views.h"

namespace {

inline constexpr char kIndent[] = "  ";

void append_padded(std::string& out, const std::string& text, size_t width) {
    out += text;
    // The min keeps the unsigned subtraction from wrapping round: a text longer than width gets no
    // blanks and is not cut.
    out.append(width - std::min(width, text.size()), ' ');
}

void append_rule(std::string& out, size_t width) {
    out += kIndent;
    out += '+';
    // The two extra dashes match the blanks that append_box_line puts inside its bars: at width 10
    // both lines are 16 columns long, indent included.
    out.append(width + 2, '-');
    out += "+\n";
}

void append_box_line(std::string& out, const std::string& text, size_t width) {
    out += kIndent;
    out += "| ";
    append_padded(out, text, width);
    out += " |\n";
}

// A box: the title, a rule, then each item with its value at the right.
void append_main_menu(std::string& out, const velkrc::MainMenuView& menu, uint16_t number) {
    const std::string title = shown_text(menu.title);
    std::vector<std::string> texts;
    std::vector<std::string> values;
    size_t text_width = 0;
    size_t value_width = 0;
    for (const velkrc::MenuItemView& item : menu.items) {
        texts.push_back(shown_text(item.text));
        values.push_back(std::to_string(item.value));
        text_width = std::max(text_width, texts.back().size());
        value_width = std::max(value_width, values.back().size());
    }
    // The 1 keeps a blank between the longest text and the longest value. Texts of up to 8
    // characters and values of up to 3 need 8 + 1 + 3 = 12 columns; a title of 15 widens the box
    // to 15.
    const size_t width = std::max(title.size(), texts.empty() ? 0 : text_width + 1 + value_width);
    out += kIndent;
    out += "mainmenu " + std::to_string(number) + "\n";
    append_rule(out, width);
    append_box_line(out, title, width);
    // Without items the closing rule follows the title directly, and this one would double it.
    if (!texts.empty()) append_rule(out, width);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string line = texts[i];
        // width covers the longest text and value plus one, so this cannot go below 1: at width
        // 12, "Open" and "5" get 7 blanks between them.
        line.append(width - texts[i].size() - values[i].size(), ' ');
        append_box_line(out, line + values[i], width);
    }
    append_rule(out, width);
}

// The numbers and the format, then the prompt and its field in brackets.
void append_line_input(std::string& out, const velkrc::LineInputView& input, uint16_t number) {
    out += kIndent;
    out += "linein " + std::to_string(number) + ": numbers " + std::to_string(input.first) +
           " and " + std::to_string(input.second) + ", format \"" + shown_text(input.format) +
           "\"\n";
    out += kIndent;
    out += shown_text(input.prompt);
    out += " [" + field_text(input) + "]\n";
}

bool preview_menus(const velkrc::ResourceFile& file, std::string& out, std::string& error) {
    std::vector<MenuEntry> entries;
    if (!menu_entries(file, entries, error)) return false;
    for (const MenuEntry& entry : entries) {
        if (entry.menu) append_main_menu(out, *entry.menu, entry.number);
        if (entry.input) append_line_input(out, *entry.input, entry.number);
    }
    return true;
}

// Each statement; the swatches stand in one column behind the longest
// statement that has one.
void preview_colors(const velkrc::ResourceFile& file, ColorDepth depth, std::string& out) {
    // A first pass measures the statements, since the swatch column must be known before the first
    // line is written.
    size_t width = 0;
    for (size_t i = 0; const auto color = velkrc::color_record(file, i); ++i) {
        velkrc::format::Rgb8 rgb{};
        if (velkrc::format::record_color(*color, rgb))
            width = std::max(width, color_statement(*color).size());
    }
    for (size_t i = 0; const auto color = velkrc::color_record(file, i); ++i) {
        out += kIndent;
        velkrc::format::Rgb8 rgb{};
        if (velkrc::format::record_color(*color, rgb)) {
            // With a width of 20, a statement of 17 characters gets 5 blanks, and the longest one
            // gets 2.
            append_padded(out, color_statement(*color), width + 2);
            append_swatch(out, rgb, depth);
        } else {
            out += color_statement(*color);
        }
        out += '\n';
    }
    for (size_t j = 0; const auto velkcol = velkrc::velkcol_record(file, j); ++j) {
        out += kIndent;
        out += velkcol_statement(*velkcol);
        out += '\n';
    }
}

} // namespace

bool preview_file(const velkrc::ResourceFile& file, std::string_view shown_name, ColorDepth depth,
                  std::string& out, std::string& error) {
    std::string text(shown_name);
    text += ": ";
    text += file_kind_title(file.kind);
    text += '\n';
    switch (file.kind) {
    case velkrc::FileKind::message:
        if (!dump_message_entries(file, text, error)) return false;
        break;
    case velkrc::FileKind::menu:
        if (!preview_menus(file, text, error)) return false;
        break;
    case velkrc::FileKind::color: preview_colors(file, depth, text); break;
    }
    out += text;
    return true;
}

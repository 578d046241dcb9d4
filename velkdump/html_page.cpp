/*
 * Builds one HTML page out of loaded files. html_file makes the section for one file in a local
 * string and appends it to the caller's body only when it is complete; html_page then sets the
 * collected body between the head and the closing tags. Messages appear as script lines, menu
 * entries as boxes or as prompts with fields, and color records as table rows. Text taken from a
 * file goes through append_escaped on the way, so that a < or & in it shows as a character instead
 * of becoming markup.
 */
#include "velkdump/html_page.h"

#include <vector>

#include "format/color_value.h"
#include "resource/color_file.h"
#include "velkdump/dump_sections.h"
#include "velkdump/file_views.h"
#include "velkdump/swatch.h"

namespace {

// Every swatch is a block of 48 by 24 pixels of its colour alone.
inline constexpr char kStyle[] =
    R"(body { font-family: sans-serif; margin: 16px; background: #ffffff; color: #000000; }
h1 { font-size: 1.3em; }
h2 { font-size: 1.1em; margin: 24px 0 8px; }
code, pre, .field { font-family: monospace; }
table.colors { border-collapse: collapse; }
table.colors td { padding: 4px 16px 4px 0; vertical-align: middle; }
.swatch { display: block; width: 48px; height: 24px; }
.entry { margin: 8px 0; }
.box { display: inline-block; border: 2px solid #000000; min-width: 12em; }
.box .title { font-weight: bold; padding: 4px 8px; border-bottom: 1px solid #000000; }
.box ol { list-style: none; margin: 0; padding: 4px 8px; }
.box li { display: flex; justify-content: space-between; gap: 2em; }
.field { border: 1px solid #000000; padding: 0 4px; white-space: pre; }
)";

// The replacements suit element text and double-quoted attribute values. A single quote passes
// unchanged, so the result does not fit inside a single-quoted attribute.
void append_escaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// A script's text as the screen shows it, safe in the page.
void append_text(std::string& out, std::string_view text) {
    // The script's escapes go in first, while a quote in the text is still a quote. In the other
    // order shown_text would meet the HTML entity in its place and could not escape it.
    append_escaped(out, shown_text(text));
}

void append_main_menu(std::string& out, const velkrc::MainMenuView& menu, uint16_t number) {
    out += "<div class=\"entry mainmenu\"><div class=\"number\">mainmenu " +
           std::to_string(number) + "</div>\n<div class=\"box\"><div class=\"title\">";
    append_text(out, menu.title);
    out += "</div>\n";
    // The list is opened and closed under the same test, so a menu without items has neither tag;
    // change both together.
    if (!menu.items.empty()) out += "<ol>\n";
    for (const velkrc::MenuItemView& item : menu.items) {
        out += "<li><span class=\"text\">";
        append_text(out, item.text);
        out += "</span> <span class=\"value\">" + std::to_string(item.value) + "</span></li>\n";
    }
    if (!menu.items.empty()) out += "</ol>";
    out += "</div></div>\n";
}

void append_line_input(std::string& out, const velkrc::LineInputView& input, uint16_t number) {
    out += "<div class=\"entry linein\"><div class=\"number\">linein " + std::to_string(number) +
           ": numbers " + std::to_string(input.first) + " and " + std::to_string(input.second) +
           ", format <code>&quot;";
    append_text(out, input.format);
    out += "&quot;</code></div>\n<span class=\"prompt\">";
    append_text(out, input.prompt);
    out += "</span> <span class=\"field\">";
    // field_text has already applied the script's escapes and the padding, so only the HTML
    // escapes are added; append_text would apply the script's escapes twice. The padding blanks
    // stay visible because the field style sets white-space to pre.
    append_escaped(out, field_text(input));
    out += "</span></div>\n";
}

bool menus_part(const velkrc::ResourceFile& file, std::string& out, std::string& error) {
    std::vector<MenuEntry> entries;
    // This fails before anything is appended, so out never holds part of a menu file's entries.
    if (!menu_entries(file, entries, error)) return false;
    for (const MenuEntry& entry : entries) {
        if (entry.menu) append_main_menu(out, *entry.menu, entry.number);
        if (entry.input) append_line_input(out, *entry.input, entry.number);
    }
    return true;
}

// One row of the table: the statement, its swatch, and what the swatch shows.
void append_color_row(std::string& out, const velkrc::ColorView& color) {
    out += "<tr><td><code>";
    append_escaped(out, color_statement(color));
    out += "</code></td><td>";
    velkrc::format::Rgb8 rgb{};
    std::string hex;
    // Each branch begins inside the second cell and ends inside the third, which the line after
    // the branches closes. A new branch must do the same, or the row loses its three columns.
    // Without a colour, the record's type selects the reason shown.
    if (velkrc::format::record_color(color, rgb)) {
        append_hex_color(hex, rgb);
        out +=
            "<span class=\"swatch\" style=\"background-color: " + hex + "\"></span></td><td>" + hex;
    } else if (color.type == velkrc::RgbType::wincol) {
        out += "</td><td>an index, not a colour";
    } else {
        out += "</td><td>no colour: a level lies outside its range";
    }
    out += "</td></tr>\n";
}

void colors_part(const velkrc::ResourceFile& file, std::string& out) {
    out += "<table class=\"colors\">\n";
    for (size_t i = 0; const auto color = velkrc::color_record(file, i); ++i)
        append_color_row(out, *color);
    for (size_t j = 0; const auto velkcol = velkrc::velkcol_record(file, j); ++j) {
        out += "<tr><td><code>";
        append_escaped(out, velkcol_statement(*velkcol));
        // A velkcol statement has no swatch and no note; the two empty cells keep its row as wide
        // as the color rows.
        out += "</code></td><td></td><td></td></tr>\n";
    }
    out += "</table>\n";
}

} // namespace

bool html_file(const velkrc::ResourceFile& file, std::string_view shown_name, std::string& body,
               std::string& error) {
    std::string part = "<section>\n<h2>";
    append_escaped(part, shown_name);
    part += ": ";
    part += file_kind_title(file.kind);
    part += "</h2>\n";
    switch (file.kind) {
    case velkrc::FileKind::message: {
        std::string lines;
        // The lines are gathered apart from part because they are plain script text, with quotes
        // around each message, and must be escaped before they join the markup.
        if (!dump_message_entries(file, lines, error)) return false;
        part += "<pre>";
        append_escaped(part, lines);
        part += "</pre>\n";
        break;
    }
    case velkrc::FileKind::menu:
        if (!menus_part(file, part, error)) return false;
        break;
    case velkrc::FileKind::color: colors_part(file, part); break;
    }
    part += "</section>\n";
    body += part;
    return true;
}

std::string html_page(std::string_view title, const std::string& body) {
    // The policy keeps the page from loading anything or running a script.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                       "'none'; style-src 'unsafe-inline'\">\n<title>";
    append_escaped(page, title);
    page += "</title>\n<style>\n";
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<h1>";
    append_escaped(page, title);
    page += "</h1>\n";
    // body is already markup made by html_file, so it goes in as it is; escaping it would show its
    // tags as text. The title is plain text and is escaped in both places it appears.
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

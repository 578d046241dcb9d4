#include "velkls/outline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "script/script_text.h"
#include "velkls/colors.h"

namespace {

constexpr size_t kMenuTextMax = 254; // a menu text keeps no more
constexpr size_t kDetailMax = 60;    // of a text shown beside an outline name

OutlineBuilder& of(void* state) {
    return *static_cast<OutlineBuilder*>(state);
}

size_t first_byte(const ReportPlace& p) {
    return p.known ? static_cast<size_t>(p.begin.offset) : 0;
}

size_t past_last_byte(const ReportPlace& p) {
    // A place ends on its last byte, so one is added to get a half-open range: offsets 10 to 14
    // become 10 and 15. An unknown place gives 0, which part() raises to the start.
    return p.known ? static_cast<size_t>(p.end.offset) + 1 : 0;
}

// A text as a script would write it: quoted, escapes where they are needed.
std::string quoted(const char* text) {
    std::string out;
    append_quoted(out, text);
    return out;
}

std::string short_quoted(const char* text) {
    std::string q = quoted(text);
    // The result is exactly kDetailMax bytes: the first 56 of the quoted form, then three dots and
    // a new closing quote for the one cut off.
    if (q.size() > kDetailMax) q = q.substr(0, kDetailMax - 4) + "...\"";
    return q;
}

// Bytes a counted menu text takes in its record: length byte, text, zero byte.
size_t counted_bytes(const char* text) {
    // A text of 4 bytes takes 6; one of 300 bytes is counted as 254 and takes 256.
    return 1 + std::min(std::strlen(text), kMenuTextMax) + 1;
}

std::string bytes(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Offsets are kept in 32 bits: a document is far smaller than 4 GiB.
uint32_t at32(size_t offset) {
    return static_cast<uint32_t>(offset);
}

Part part(PartKind kind, size_t start, size_t end, const ReportPlace& name, int16_t number) {
    Part p{kind,
           false,
           number,
           at32(start),
           at32(std::max(start, end)),
           at32(first_byte(name)),
           at32(past_last_byte(name)),
           0,
           {},
           {},
           {},
           {}};
    return p;
}

PartText keep(OutlineBuilder& b, std::string_view text) {
    const PartText t{at32(b.out->texts.size()), at32(text.size())};
    b.out->texts.append(text);
    return t;
}

// short_quoted(text), made where it is kept.
PartText keep_short_quoted(OutlineBuilder& b, const char* text) {
    std::string& texts = b.out->texts;
    const size_t at = texts.size();
    append_quoted(texts, text);
    if (texts.size() - at > kDetailMax) {
        texts.resize(at + kDetailMax - 4);
        texts += "...\"";
    }
    return PartText{at32(at), at32(texts.size() - at)};
}

// Does the part need its texts? Texts cost most of the outline's time.
bool wants_texts(const OutlineBuilder& b, const Part& p) {
    // Both ends count, so a cursor right behind the last byte still gets the texts.
    return b.focus == kWholeOutline || (p.start <= b.focus && b.focus <= p.end);
}

// Folding needs the sections and main menus alone.
bool folds_only(const OutlineBuilder& b) {
    return b.focus == kFoldsOnly;
}

void on_section(void* state, const SectionEvent& e) {
    OutlineBuilder& b = of(state);
    static const PartKind kinds[] = {PartKind::MessageSection, PartKind::MenuSection,
                                     PartKind::ColorSection};
    static const char* const names[] = {"message section", "menu section", "color section"};
    const auto k = static_cast<size_t>(e.kind);
    const ReportPlace& name = e.has_output ? e.output_place : e.keyword;
    Part p = part(kinds[k], first_byte(e.begin), past_last_byte(e.end), name, 0);
    p.name = keep(b, e.has_output ? e.output : "(no output)");
    p.detail = keep(b, names[k]);
    p.closed = e.closed;
    p.children = std::move(b.entries);
    b.entries.clear();
    b.out->sections.push_back(std::move(p));
}

void on_message(void* state, const MessageEvent& e) {
    OutlineBuilder& b = of(state);
    if (folds_only(b)) return;
    Part p = part(PartKind::Message, first_byte(e.number_place), past_last_byte(e.text_place),
                  e.number_place, e.number);
    p.record_bytes = e.stored ? e.record_bytes : 0;
    if (!wants_texts(b, p)) {
        b.entries.push_back(std::move(p));
        return;
    }
    const std::string name = std::to_string(e.number);
    p.name = keep(b, name);
    p.detail = keep_short_quoted(b, e.text);
    // The whole outline shows no hover: only a hover's own request needs it.
    if (b.focus == kWholeOutline) {
        b.entries.push_back(std::move(p));
        return;
    }
    std::string hover = "message " + name + ": " + quoted(e.text) + "\n";
    if (e.stored)
        hover += "the text stores " + bytes(std::strlen(e.text) + 1) +
                 " (its closing zero byte included); the record takes " + bytes(e.record_bytes);
    else
        hover += "not stored: the number lies outside the index, or the data area is full";
    p.hover = keep(b, hover);
    b.entries.push_back(std::move(p));
}

void on_menu_item(void* state, const MenuItemEvent& e) {
    OutlineBuilder& b = of(state);
    Part p = part(PartKind::MenuItem, first_byte(e.keyword), past_last_byte(e.value_place),
                  e.text_place, e.value);
    p.name = keep(b, quoted(e.text));
    p.detail = keep(b, "value " + std::to_string(e.stored_value));
    p.record_bytes = e.stored ? at32(counted_bytes(e.text) + 1) : 0; // its text and value byte
    b.items.push_back(std::move(p));
}

void on_main_menu(void* state, const MainMenuEvent& e) {
    OutlineBuilder& b = of(state);
    Part p = part(PartKind::MainMenu, first_byte(e.keyword), past_last_byte(e.end), e.number_place,
                  e.number);
    const std::string name = std::to_string(e.number);
    p.name = keep(b, name);
    p.detail = keep(b, short_quoted(e.title) + ", " + std::to_string(e.items) +
                           (e.items == 1 ? " item" : " items"));
    size_t record = counted_bytes(e.title) + 1; // the title and the item count
    for (const Part& item : b.items)
        record += item.record_bytes;
    p.record_bytes = e.stored ? at32(record) : 0;
    std::string hover = "main menu " + name + ": " + quoted(e.title) + ", " +
                        std::to_string(e.items) + (e.items == 1 ? " item\n" : " items\n");
    hover += e.stored ? "the title stores " + bytes(std::strlen(e.title) + 1) +
                            " (its closing zero byte included); the record takes " + bytes(record)
                      : "not stored";
    p.hover = keep(b, hover);
    p.children = std::move(b.items);
    b.items.clear();
    b.entries.push_back(std::move(p));
}

void on_line_in(void* state, const LineInEvent& e) {
    OutlineBuilder& b = of(state);
    if (folds_only(b)) return;
    Part p = part(PartKind::LineInput, first_byte(e.keyword), past_last_byte(e.end), e.number_place,
                  e.number);
    const std::string name = std::to_string(e.number);
    p.name = keep(b, name);
    p.detail = keep(b, short_quoted(e.prompt));
    const size_t record =
        counted_bytes(e.prompt) + 2 + counted_bytes(e.default_text) + counted_bytes(e.format);
    p.record_bytes = e.stored ? at32(record) : 0;
    std::string hover = "line input " + name + ": prompt " + quoted(e.prompt) + ", numbers " +
                        std::to_string(e.first & 0xFF) + " and " + std::to_string(e.second & 0xFF) +
                        ", default " + quoted(e.default_text) + ", format " + quoted(e.format) +
                        "\n";
    hover += e.stored ? "the prompt stores " + bytes(std::strlen(e.prompt) + 1) +
                            " (its closing zero byte included); the record takes " + bytes(record)
                      : "not stored";
    p.hover = keep(b, hover);
    b.entries.push_back(std::move(p));
}

void on_color(void* state, const ColorEvent& e) {
    OutlineBuilder& b = of(state);
    if (folds_only(b)) return;
    const size_t last = e.rgb_type == 4 ? 0 : 2;
    Part p = part(PartKind::Color, first_byte(e.keyword), past_last_byte(e.value_places[last]),
                  e.number_place, e.number);
    p.record_bytes = 10;
    if (!wants_texts(b, p)) {
        b.entries.push_back(std::move(p));
        return;
    }
    const char* type = e.rgb_type == 1 ? "palettergb" : e.rgb_type == 2 ? "rgb" : "wincol";
    const std::string name = "color " + std::to_string(e.number);
    std::string detail = type;
    for (size_t i = 0; i <= last; ++i) {
        detail += ' ';
        detail += std::to_string(e.values[i]);
    }
    p.name = keep(b, name);
    p.detail = keep(b, detail);
    p.hover = keep(b, color_hover_text(e));
    b.entries.push_back(std::move(p));
}

void on_velkcol(void* state, const VelkcolEvent& e) {
    OutlineBuilder& b = of(state);
    if (folds_only(b)) return;
    Part p = part(PartKind::Velkcol, first_byte(e.keyword), past_last_byte(e.second_place),
                  e.first_place, e.first);
    p.record_bytes = 4;
    if (!wants_texts(b, p)) {
        b.entries.push_back(std::move(p));
        return;
    }
    const std::string name = "velkcol " + std::to_string(e.first) + " " + std::to_string(e.second);
    p.name = keep(b, name);
    p.hover = keep(b, name + "\nvelkcol record " + std::to_string(e.index) + ": 4 bytes");
    b.entries.push_back(std::move(p));
}

void on_symbol(void* state, const Symbol& sym, const ReportPlace& place) {
    // Only the requests about one place (hover, completion) look at symbols.
    if (!place.known || of(state).focus >= kFoldsOnly) return;
    of(state).out->symbols.push_back(SymbolMark{static_cast<uint32_t>(place.begin.offset),
                                                static_cast<uint32_t>(place.end.offset + 1),
                                                static_cast<int16_t>(sym.type)});
}

} // namespace

CompileListener outline_listener(OutlineBuilder& builder) {
    // The order must match the fields of CompileListener. The listener keeps a bare pointer, so
    // the builder must outlive it, and `out` must be set before events arrive.
    return CompileListener{&builder,   on_section, on_message, on_main_menu, on_menu_item,
                           on_line_in, on_color,   on_velkcol, on_symbol};
}

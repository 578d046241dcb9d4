#include "velkls/features.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "script/symbol.h"
#include "velkls/keywords.h"

namespace {

// LSP SymbolKind values.
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolEnum = 10;
constexpr int kSymbolEnumMember = 22;
constexpr int kSymbolString = 15;
constexpr int kSymbolField = 8;
constexpr int kSymbolConstant = 14;

// LSP CompletionItemKind values.
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionValue = 12;

Json position_json(Position p) {
    return Json{{"line", p.line}, {"character", p.character}};
}

Json range_json(const FeatureContext& ctx, const TextDocument& doc, size_t from, size_t to) {
    return Json{{"start", position_json(position_of(doc, from, ctx.encoding))},
                {"end", position_json(position_of(doc, to, ctx.encoding))}};
}

int symbol_kind(PartKind kind) {
    switch (kind) {
    case PartKind::MessageSection:
    case PartKind::MenuSection:
    case PartKind::ColorSection: return kSymbolNamespace;
    case PartKind::Message: return kSymbolString;
    case PartKind::MainMenu: return kSymbolEnum;
    case PartKind::MenuItem: return kSymbolEnumMember;
    case PartKind::LineInput: return kSymbolField;
    case PartKind::Color:
    case PartKind::Velkcol: return kSymbolConstant;
    }
    return kSymbolConstant;
}

// Text that a client must be able to show: invalid UTF-8 would break the reply.
std::string shown(const std::string& s) {
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text as a JSON string can hold it: bytes that are not UTF-8 replaced.
std::string shown_text(const std::string& s) {
    const Json parsed = Json::parse(shown(s), nullptr, false);
    return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

const Part* innermost(const std::vector<Part>& parts, size_t offset) {
    for (const Part& p : parts) {
        if (offset < p.start || offset > p.end) continue;
        const Part* inner = innermost(p.children, offset);
        return inner != nullptr ? inner : &p;
    }
    return nullptr;
}

// The section the cursor stands in; one left open runs on to the end of the text.
const Part* section_at(const Analysis& a, size_t offset) {
    for (const Part& p : a.sections)
        if (offset > p.start && (offset < p.end || (!p.closed && &p == &a.sections.back())))
            return &p;
    return nullptr;
}

Json plain_text(const std::string& value) {
    return Json{{"kind", "plaintext"}, {"value", value}};
}

int16_t type_of(SymbolType t) {
    return static_cast<int16_t>(t);
}

bool is_keyword(int16_t type) {
    return type >= type_of(SymbolType::BEGIN) && type <= type_of(SymbolType::WINCOL);
}

bool is_word(int16_t type) {
    return type == type_of(SymbolType::UKSTRING) || is_keyword(type);
}

const char* keyword_of(int16_t type) {
    for (const KeywordRow& row : keyword_table)
        if (static_cast<int16_t>(row.type) == type) return row.keyword;
    return "";
}

// The symbol whose bytes hold `offset`, or that ends right at it.
const SymbolMark* symbol_at(const Analysis& a, size_t offset) {
    const auto it = std::lower_bound(a.symbols.begin(), a.symbols.end(), offset,
                                     [](const SymbolMark& m, size_t at) { return m.end < at; });
    if (it == a.symbols.end() || it->start > offset) return nullptr;
    return &*it;
}

// Index of the last symbol that ends at or before `offset`, -1 for none.
int64_t last_symbol_before(const Analysis& a, size_t offset) {
    const auto it = std::upper_bound(a.symbols.begin(), a.symbols.end(), offset,
                                     [](size_t at, const SymbolMark& m) { return at < m.end; });
    return static_cast<int64_t>(it - a.symbols.begin()) - 1;
}

int16_t next_free_number(const Part& section) {
    int32_t highest = 0;
    for (const Part& p : section.children)
        highest = std::max<int32_t>(highest, p.number);
    // 32766 is the highest number a file can index.
    return static_cast<int16_t>(std::min<int32_t>(highest + 1, 32766));
}

// Does this `end` close a main menu's items, so that the next entry may follow?
bool closes_main_menu(const Part& section, const SymbolMark& end) {
    for (const Part& p : section.children)
        if (p.kind == PartKind::MainMenu && p.end == end.end) return true;
    return false;
}

void add_keywords(Json& items, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        items.push_back(
            Json{{"label", w}, {"kind", kCompletionKeyword}, {"detail", keyword_form(w)}});
    }
}

} // namespace

namespace {

void put_position(JsonOut& out, Position p) {
    put_raw(out, "{\"line\":");
    put_int(out, p.line);
    put_raw(out, ",\"character\":");
    put_int(out, p.character);
    put_raw(out, "}");
}

void put_range(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc, size_t from,
               size_t to) {
    put_raw(out, "{\"start\":");
    put_position(out, position_of(doc, from, ctx.encoding));
    put_raw(out, ",\"end\":");
    put_position(out, position_of(doc, to, ctx.encoding));
    put_raw(out, "}");
}

void put_symbol(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                const Part& part) {
    put_raw(out, "{");
    put_key(out, "name", true);
    // A client rejects an empty name.
    put_string(out, part.name.empty() ? std::string_view("(no name)") : part.name);
    put_key(out, "kind");
    put_int(out, symbol_kind(part.kind));
    put_key(out, "range");
    put_range(out, ctx, doc, part.start, std::max(part.start, part.end));
    put_key(out, "selectionRange");
    put_range(out, ctx, doc, part.name_start, part.name_end);
    if (!part.detail.empty()) {
        put_key(out, "detail");
        put_string(out, part.detail);
    }
    if (!part.children.empty()) {
        put_key(out, "children");
        put_raw(out, "[");
        for (size_t i = 0; i < part.children.size(); ++i) {
            if (i > 0) put_raw(out, ",");
            put_symbol(out, ctx, doc, part.children[i]);
        }
        put_raw(out, "]");
    }
    put_raw(out, "}");
}

} // namespace

void write_document_symbols(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                            const Analysis& a) {
    put_raw(out, "[");
    for (size_t i = 0; i < a.sections.size(); ++i) {
        if (i > 0) put_raw(out, ",");
        put_symbol(out, ctx, doc, a.sections[i]);
    }
    put_raw(out, "]");
}

void write_folding_ranges(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                          const Analysis& a) {
    bool first = true;
    put_raw(out, "[");
    auto add = [&](const Part& p) {
        const Position from = position_of(doc, p.start, ctx.encoding);
        const Position to = position_of(doc, p.end, ctx.encoding);
        if (to.line <= from.line) return;
        put_raw(out, first ? "{\"startLine\":" : ",{\"startLine\":");
        first = false;
        put_int(out, from.line);
        put_raw(out, ",\"endLine\":");
        put_int(out, to.line);
        put_raw(out, "}");
    };
    for (const Part& section : a.sections) {
        add(section);
        for (const Part& entry : section.children)
            if (entry.kind == PartKind::MainMenu) add(entry);
    }
    put_raw(out, "]");
}

Json hover(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a, size_t offset) {
    auto reply = [&](const std::string& text, size_t from, size_t to) {
        return Json{{"contents", plain_text(shown_text(text))},
                    {"range", range_json(ctx, doc, from, to)}};
    };
    for (const OutputName& name : a.outputs)
        if (offset >= name.start && offset < name.end && !name.stats_line.empty())
            return reply(name.stats_line, name.start, name.end);
    for (const Part& section : a.sections) {
        if (offset < section.start || offset > section.end) continue;
        if (offset >= section.name_start && offset < section.name_end &&
            section.name != "(no output)")
            return reply(section.name + ": not written, for the faults of its section",
                         section.name_start, section.name_end);
        const Part* p = innermost(section.children, offset);
        if (p != nullptr && !p->hover.empty() && offset >= p->name_start && offset < p->name_end)
            return reply(p->hover, p->name_start, p->name_end);
        // A color statement's colour shows on its numbers too; its keywords keep their forms.
        if (p != nullptr && p->kind == PartKind::Color && !p->hover.empty() && offset < p->end) {
            const SymbolMark* sym = symbol_at(a, offset);
            if (sym == nullptr || !is_keyword(sym->type)) return reply(p->hover, p->start, p->end);
        }
    }
    const SymbolMark* sym = symbol_at(a, offset);
    if (sym == nullptr || !is_keyword(sym->type)) return Json();
    const char* form = keyword_form(keyword_of(sym->type));
    if (form == nullptr) return Json();
    return reply(form, sym->start, sym->end);
}

Json completion(const FeatureContext&, const TextDocument&, const Analysis& a, size_t offset) {
    Json items = Json::array();
    auto done = [&]() { return Json{{"isIncomplete", false}, {"items", items}}; };
    // The symbols before the cursor, past the word being typed there.
    int64_t prev = last_symbol_before(a, offset);
    if (prev >= 0 && a.symbols[static_cast<size_t>(prev)].end == offset &&
        is_word(a.symbols[static_cast<size_t>(prev)].type))
        --prev;
    const int16_t before = prev >= 0 ? a.symbols[static_cast<size_t>(prev)].type : -1;
    const int16_t before2 = prev >= 1 ? a.symbols[static_cast<size_t>(prev - 1)].type : -1;
    const Part* section = section_at(a, offset);
    if (prev < 0) {
        add_keywords(items, {"begin"});
        return done();
    }
    if (section == nullptr) {
        // Between sections: a section's head, or the script's end; behind a head, its kind.
        if (before == type_of(SymbolType::BEGIN) && prev >= 1)
            add_keywords(items, {"message", "menu", "color"});
        else
            add_keywords(items, {"begin", "end"});
        return done();
    }
    // Behind the section's own begin stands its kind.
    if (before == type_of(SymbolType::BEGIN) &&
        a.symbols[static_cast<size_t>(prev)].start == section->start) {
        add_keywords(items, {"message", "menu", "color"});
        return done();
    }
    const Part* inner = innermost(section->children, offset);
    const bool in_main_menu = inner != nullptr && (inner->kind == PartKind::MainMenu ||
                                                   inner->kind == PartKind::MenuItem);
    if (before == type_of(SymbolType::END) && !in_main_menu &&
        !closes_main_menu(*section, a.symbols[static_cast<size_t>(prev)])) {
        if (section->kind == PartKind::MessageSection) add_keywords(items, {"message"});
        if (section->kind == PartKind::MenuSection) add_keywords(items, {"menu"});
        if (section->kind == PartKind::ColorSection) add_keywords(items, {"color"});
        return done();
    }
    if (before == type_of(SymbolType::MESSAGE) || before == type_of(SymbolType::MENU) ||
        (before == type_of(SymbolType::COLOR) && before2 == type_of(SymbolType::BEGIN))) {
        add_keywords(items, {"output"});
        return done();
    }
    if (before == type_of(SymbolType::OUTPUT)) return done(); // a file name
    bool want_number = false;
    switch (section->kind) {
    case PartKind::MessageSection:
        // An entry starts behind the output name or behind a text.
        if (before == type_of(SymbolType::UKSTRING) || before == type_of(SymbolType::STRING)) {
            add_keywords(items, {"end"});
            want_number = true;
        }
        break;
    case PartKind::MenuSection:
        if (before == type_of(SymbolType::LINEIN))
            want_number = true;
        else if (before == type_of(SymbolType::STRING) && before2 == type_of(SymbolType::MAINMENU))
            want_number = true;
        else if (in_main_menu)
            add_keywords(items, {"menuitem", "end"});
        else if (inner != nullptr && inner->kind == PartKind::LineInput && offset > inner->start &&
                 offset < inner->end)
            add_keywords(items, {"prompt", "default", "format"});
        else
            add_keywords(items, {"mainmenu", "linein", "end"});
        break;
    case PartKind::ColorSection:
        if (before == type_of(SymbolType::NUM) && before2 == type_of(SymbolType::COLOR))
            add_keywords(items, {"rgb", "palettergb", "wincol"});
        else if (before != type_of(SymbolType::COLOR) && before != type_of(SymbolType::VELKCOL))
            add_keywords(items, {"color", "velkcol", "end"});
        break;
    default: break;
    }
    if (want_number) {
        const std::string number = std::to_string(next_free_number(*section));
        items.push_back(Json{{"label", number},
                             {"kind", kCompletionValue},
                             {"detail", "the next free number of this section"},
                             {"sortText", "0"}});
    }
    return done();
}

Json code_actions(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                  size_t from, size_t to) {
    Json list = Json::array();
    for (const Diagnostic& d : a.diagnostics) {
        if (d.end < from || d.start > to) continue;
        for (const Fix& fix : fixes_for(doc.text, uri_path(doc.uri), d)) {
            Json edit = {{"range", range_json(ctx, doc, fix.start, fix.end)},
                         {"newText", fix.text}};
            Json diag = {{"range", range_json(ctx, doc, d.start, d.end)},
                         {"severity", d.severity},
                         {"code", d.code},
                         {"source", "velkc"},
                         {"message", d.message}};
            list.push_back(Json{{"title", fix.title},
                                {"kind", "quickfix"},
                                {"diagnostics", Json::array({diag})},
                                {"isPreferred", true},
                                {"edit", {{"changes", {{doc.uri, Json::array({edit})}}}}}});
        }
    }
    return list;
}

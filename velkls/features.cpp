#include "velkls/features.h"

#include <algorithm>
#include <cctype>
#include <string_view>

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

Json symbol_json(const FeatureContext& ctx, const TextDocument& doc, const Part& part) {
    std::string name = part.name.empty() ? std::string("(no name)") : part.name;
    // The name is shown as it stands; the JSON quoting above keeps bad bytes out.
    Json parsed = Json::parse(shown(name), nullptr, false);
    Json sym = {
        {"name", parsed.is_string() ? parsed : Json("?")},
        {"kind", symbol_kind(part.kind)},
        {"range", range_json(ctx, doc, part.start, std::max(part.start, part.end))},
        {"selectionRange", range_json(ctx, doc, part.name_start, part.name_end)},
    };
    if (!part.detail.empty()) {
        Json detail = Json::parse(shown(part.detail), nullptr, false);
        if (detail.is_string()) sym["detail"] = detail;
    }
    if (!part.children.empty()) {
        Json children = Json::array();
        for (const Part& child : part.children)
            children.push_back(symbol_json(ctx, doc, child));
        sym["children"] = std::move(children);
    }
    return sym;
}

const Part* innermost(const std::vector<Part>& parts, size_t offset) {
    for (const Part& p : parts) {
        if (offset < p.start || offset > p.end) continue;
        const Part* inner = innermost(p.children, offset);
        return inner != nullptr ? inner : &p;
    }
    return nullptr;
}

const Part* section_at(const Analysis& a, size_t offset) {
    for (const Part& p : a.sections)
        if (offset > p.start && offset <= p.end) return &p;
    return nullptr;
}

bool is_word_byte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// The word around `offset`, lower-cased; empty when there is none.
std::string word_at(const std::string& text, size_t offset, size_t& from, size_t& to) {
    from = to = std::min(offset, text.size());
    while (from > 0 && is_word_byte(text[from - 1]))
        --from;
    while (to < text.size() && is_word_byte(text[to]))
        ++to;
    std::string word = text.substr(from, to - from);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// The text as a JSON string can hold it: bytes that are not UTF-8 replaced.
std::string shown_text(const std::string& s) {
    const Json parsed = Json::parse(shown(s), nullptr, false);
    return parsed.is_string() ? parsed.get<std::string>() : std::string();
}

Json markdown(const std::string& value) {
    return Json{{"kind", "plaintext"}, {"value", value}};
}

// The word before `offset` on the way back over blanks and the word being typed.
std::string previous_word(const std::string& text, size_t offset) {
    size_t i = std::min(offset, text.size());
    while (i > 0 && is_word_byte(text[i - 1]))
        --i;
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])) != 0)
        --i;
    size_t end = i;
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1])) == 0)
        --i;
    std::string word = text.substr(i, end - i);
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// True when only blanks stand between the line's start and the word at `offset`.
bool starts_line(const std::string& text, size_t offset) {
    size_t i = std::min(offset, text.size());
    while (i > 0 && is_word_byte(text[i - 1]))
        --i;
    while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t'))
        --i;
    return i == 0 || text[i - 1] == '\n' || text[i - 1] == '\r';
}

int16_t next_free_number(const Part& section) {
    int32_t highest = 0;
    for (const Part& p : section.children)
        highest = std::max<int32_t>(highest, p.number);
    return static_cast<int16_t>(std::min<int32_t>(highest + 1, 32767));
}

void add_keywords(Json& items, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        items.push_back(
            Json{{"label", w}, {"kind", kCompletionKeyword}, {"detail", keyword_form(w)}});
    }
}

} // namespace

Json document_symbols(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a) {
    Json list = Json::array();
    for (const Part& section : a.sections)
        list.push_back(symbol_json(ctx, doc, section));
    return list;
}

Json folding_ranges(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a) {
    Json list = Json::array();
    auto add = [&](const Part& p) {
        const Position from = position_of(doc, p.start, ctx.encoding);
        const Position to = position_of(doc, p.end, ctx.encoding);
        if (to.line > from.line)
            list.push_back(Json{{"startLine", from.line}, {"endLine", to.line}});
    };
    for (const Part& section : a.sections) {
        add(section);
        for (const Part& entry : section.children)
            if (entry.kind == PartKind::MainMenu) add(entry);
    }
    return list;
}

Json hover(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a, size_t offset) {
    for (const OutputName& name : a.outputs) {
        if (offset < name.start || offset >= name.end || name.stats_line.empty()) continue;
        return Json{{"contents", markdown(shown_text(name.stats_line))},
                    {"range", range_json(ctx, doc, name.start, name.end)}};
    }
    const Part* part = innermost(a.sections, offset);
    for (const Part* p = part; p != nullptr;) {
        if (!p->hover.empty() && offset >= p->name_start && offset <= p->name_end &&
            p->name_end > p->name_start) {
            Json text = Json::parse(shown(p->hover), nullptr, false);
            return Json{{"contents", markdown(text.is_string() ? text.get<std::string>() : "")},
                        {"range", range_json(ctx, doc, p->name_start, p->name_end)}};
        }
        // The section's output name lies inside the section, outside its entries.
        const Part* section = section_at(a, offset);
        p = p != section ? section : nullptr;
    }
    size_t from = 0, to = 0;
    const std::string word = word_at(doc.text, offset, from, to);
    const char* form = keyword_form(word);
    if (form == nullptr) return Json();
    return Json{{"contents", markdown(form)}, {"range", range_json(ctx, doc, from, to)}};
}

Json completion(const FeatureContext&, const TextDocument& doc, const Analysis& a, size_t offset) {
    Json items = Json::array();
    const std::string before = previous_word(doc.text, offset);
    const Part* section = section_at(a, offset);
    if (before == "begin" && section == nullptr) {
        add_keywords(items, {"message", "menu", "color"});
        return Json{{"isIncomplete", false}, {"items", items}};
    }
    if (before == "end" && section != nullptr) {
        if (section->kind == PartKind::MessageSection) add_keywords(items, {"message"});
        if (section->kind == PartKind::MenuSection) add_keywords(items, {"menu"});
        if (section->kind == PartKind::ColorSection) add_keywords(items, {"color"});
        return Json{{"isIncomplete", false}, {"items", items}};
    }
    if (section == nullptr) {
        add_keywords(items, {"begin", "end"});
        return Json{{"isIncomplete", false}, {"items", items}};
    }
    const Part* inner = innermost(section->children, offset);
    bool want_number = false;
    switch (section->kind) {
    case PartKind::MessageSection:
        add_keywords(items, {"output", "end"});
        want_number = starts_line(doc.text, offset);
        break;
    case PartKind::MenuSection:
        if (inner != nullptr && inner->kind == PartKind::MainMenu)
            add_keywords(items, {"menuitem", "end"});
        else if (inner != nullptr && inner->kind == PartKind::LineInput)
            add_keywords(items, {"prompt", "default", "format"});
        else
            add_keywords(items, {"output", "mainmenu", "linein", "end"});
        want_number = before == "linein";
        break;
    case PartKind::ColorSection:
        if (before == "color") break;
        add_keywords(items, {"output", "color", "velkcol", "end"});
        if (inner != nullptr && inner->kind == PartKind::Color)
            add_keywords(items, {"rgb", "palettergb", "wincol"});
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
    return Json{{"isIncomplete", false}, {"items", items}};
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

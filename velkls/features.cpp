#include "velkls/features.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <tuple>

#include "script/symbol.h"
#include "velkls/json_positions.h"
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

// A range of offsets that come in about the order of the text.
struct RangeWriter {
    const FeatureContext& ctx;
    const TextDocument& doc;
    size_t line;         // where the last offset was found
    std::string scratch; // one symbol's JSON, put whole
};

void append_position(std::string& to, Position p) {
    to += "{\"line\":";
    append_json_int(to, p.line);
    to += ",\"character\":";
    append_json_int(to, p.character);
    to += '}';
}

void append_range(std::string& to, RangeWriter& w, size_t from, size_t end) {
    to += "{\"start\":";
    append_position(to, position_near(w.doc, from, w.ctx.encoding, w.line));
    to += ",\"end\":";
    append_position(to, position_near(w.doc, end, w.ctx.encoding, w.line));
    to += '}';
}

// Where the outline goes: the reply's text, or a count of its bytes. One
// template writes both, so that the count is the text's.
struct TextSink {
    JsonOut& out;
    // Pieces are made here, and join the reply's text a buffer at a time.
    static constexpr size_t kBuffer = 16 * 1024;
    char buffer[kBuffer];
    size_t used = 0;
    void flush() {
        put_raw(out, std::string_view(buffer, used));
        used = 0;
    }
    // Room for n more bytes; false when n is more than the buffer holds.
    bool room(size_t n) {
        if (used + n > kBuffer) flush();
        return n <= kBuffer;
    }
    void lit(std::string_view s) {
        if (!room(s.size())) {
            put_raw(out, s);
            return;
        }
        std::memcpy(buffer + used, s.data(), s.size());
        used += s.size();
    }
    void integer(int64_t v) {
        room(24);
        char digits[24];
        char* end = digits + sizeof digits;
        char* at = end;
        uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        do {
            *--at = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0) *--at = '-';
        const auto n = static_cast<size_t>(end - at);
        std::memcpy(buffer + used, at, n);
        used += n;
    }
    void str(std::string_view s) {
        if (!room(json_string_bound(s))) {
            put_string(out, s);
            return;
        }
        used = static_cast<size_t>(write_json_string(buffer + used, s) - buffer);
    }
    void done() { flush(); }
};

struct CountSink {
    JsonOut& out;
    void lit(std::string_view s) { out.counted += s.size(); }
    void integer(int64_t v) { out.counted += json_int_size(v); }
    void str(std::string_view s) { out.counted += json_string_size(s); }
    void done() {}
};

template <typename Sink>
void emit_position(Sink& s, Position p) {
    s.lit("{\"line\":");
    s.integer(p.line);
    s.lit(",\"character\":");
    s.integer(p.character);
    s.lit("}");
}

template <typename Sink>
void emit_range(Sink& s, RangeWriter& w, size_t from, size_t end) {
    s.lit("{\"start\":");
    emit_position(s, position_near(w.doc, from, w.ctx.encoding, w.line));
    s.lit(",\"end\":");
    emit_position(s, position_near(w.doc, end, w.ctx.encoding, w.line));
    s.lit("}");
}

template <typename Sink>
void emit_symbol(Sink& s, RangeWriter& w, const Analysis& a, const Part& part) {
    s.lit("{\"name\":");
    // A client rejects an empty name.
    const std::string_view name = text_of(a, part.name);
    s.str(name.empty() ? std::string_view("(no name)") : name);
    s.lit(",\"kind\":");
    s.integer(symbol_kind(part.kind));
    s.lit(",\"range\":");
    emit_range(s, w, part.start, std::max(part.start, part.end));
    s.lit(",\"selectionRange\":");
    emit_range(s, w, part.name_start, part.name_end);
    if (part.detail.size > 0) {
        s.lit(",\"detail\":");
        s.str(text_of(a, part.detail));
    }
    if (!part.children.empty()) {
        s.lit(",\"children\":[");
        for (size_t i = 0; i < part.children.size(); ++i) {
            if (i > 0) s.lit(",");
            emit_symbol(s, w, a, part.children[i]);
        }
        s.lit("]");
    }
    s.lit("}");
}

template <typename Sink>
void emit_symbols(Sink& s, RangeWriter& w, const Analysis& a) {
    s.lit("[");
    for (size_t i = 0; i < a.sections.size(); ++i) {
        if (i > 0) s.lit(",");
        emit_symbol(s, w, a, a.sections[i]);
    }
    s.lit("]");
    s.done();
}

} // namespace

// The count of a large outline is shared among threads, a run of sections
// each: the sections are independent, and the count reads what it shares.
size_t count_symbols(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a) {
    constexpr size_t kThreads = 4;
    const size_t n = a.sections.size();
    auto count_run = [&](size_t from, size_t to) {
        JsonOut out = json_counter();
        CountSink count{out};
        RangeWriter w{ctx, doc, 0, {}};
        for (size_t i = from; i < to; ++i)
            emit_symbol(count, w, a, a.sections[i]);
        return out.counted;
    };
    // "[", "]" and the commas between the sections.
    size_t total = 2 + (n > 0 ? n - 1 : 0);
    if (n < kThreads || doc.text.size() < (size_t{1} << 20)) return total + count_run(0, n);
    size_t counted[kThreads] = {};
    std::vector<std::thread> threads;
    const size_t step = (n + kThreads - 1) / kThreads;
    for (size_t t = 1; t < kThreads; ++t)
        threads.emplace_back(
            [&, t] { counted[t] = count_run(std::min(n, t * step), std::min(n, (t + 1) * step)); });
    counted[0] = count_run(0, std::min(n, step));
    for (std::thread& thread : threads)
        thread.join();
    for (const size_t c : counted)
        total += c;
    return total;
}

void write_document_symbols(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                            const Analysis& a) {
    if (out.counting) {
        out.counted += count_symbols(ctx, doc, a);
        return;
    }
    RangeWriter w{ctx, doc, 0, {}};
    TextSink text{out, {}, 0};
    emit_symbols(text, w, a);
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
                    {"range", range_json(doc, from, to, ctx.encoding)}};
    };
    for (const OutputName& name : a.outputs)
        if (offset >= name.start && offset < name.end && !name.stats_line.empty())
            return reply(name.stats_line, name.start, name.end);
    for (const Part& section : a.sections) {
        if (offset < section.start || offset > section.end) continue;
        if (offset >= section.name_start && offset < section.name_end &&
            text_of(a, section.name) != "(no output)")
            return reply(std::string(text_of(a, section.name)) +
                             ": not written, for the faults of its section",
                         section.name_start, section.name_end);
        const Part* p = innermost(section.children, offset);
        if (p != nullptr && p->hover.size > 0 && offset >= p->name_start && offset < p->name_end)
            return reply(std::string(text_of(a, p->hover)), p->name_start, p->name_end);
        // A color statement's colour shows on its numbers too; its keywords keep their forms.
        if (p != nullptr && p->kind == PartKind::Color && p->hover.size > 0 && offset < p->end) {
            const SymbolMark* sym = symbol_at(a, offset);
            if (sym == nullptr || !is_keyword(sym->type))
                return reply(std::string(text_of(a, p->hover)), p->start, p->end);
        }
    }
    const SymbolMark* sym = symbol_at(a, offset);
    if (sym == nullptr || !is_keyword(sym->type)) return Json();
    const char* form = keyword_form(keyword_of(sym->type));
    if (form == nullptr) return Json();
    return reply(form, sym->start, sym->end);
}

namespace {

// Is the offset inside a comment? Comments do not nest, and one starts at any
// "/*", inside a text too.
bool in_comment(const std::string& text, size_t offset) {
    for (size_t at = 0;;) {
        const size_t open = text.find("/*", at);
        if (open == std::string::npos || open >= offset) return false;
        const size_t close = text.find("*/", open + 2);
        if (close == std::string::npos || offset < close + 2) return true;
        at = close + 2;
    }
}

// Is the offset inside a text: behind its opening quote, and before its
// closing one or, for a text left open, up to its line's end?
bool in_string(const Analysis& a, size_t offset) {
    const SymbolMark* sym = symbol_at(a, offset);
    if (sym == nullptr || sym->type != type_of(SymbolType::STRING) || offset <= sym->start)
        return false;
    if (offset < sym->end) return true;
    for (const Diagnostic& d : a.diagnostics)
        if (d.start == sym->start && d.code == "STRING_NEWLINE") return true;
    return false;
}

// What stands next in a menu section, from the symbols before the cursor
// (type_back(0) the last): a main menu's items begin behind its number; a
// line input's number, prompt text and two numbers, and default text are
// followed by one keyword each; texts and numbers stand elsewhere.
enum class MenuNext { EntryOrItem, Begin, Prompt, Default, Format, Value };

template <typename TypeBack>
MenuNext menu_next(const TypeBack& type_back) {
    const auto is = [&](int k, SymbolType t) { return type_back(k) == type_of(t); };
    if (is(0, SymbolType::NUM) && is(1, SymbolType::STRING) && is(2, SymbolType::MAINMENU))
        return MenuNext::Begin;
    if (is(0, SymbolType::NUM) && is(1, SymbolType::LINEIN)) return MenuNext::Prompt;
    if (is(0, SymbolType::NUM) && is(1, SymbolType::NUM) && is(2, SymbolType::STRING) &&
        is(3, SymbolType::PROMPT))
        return MenuNext::Default;
    if (is(0, SymbolType::STRING) && is(1, SymbolType::DEFAULT)) return MenuNext::Format;
    // A text or a number: behind prompt, format, menuitem and their texts.
    if (is(0, SymbolType::PROMPT) || is(0, SymbolType::DEFAULT) || is(0, SymbolType::FORMAT) ||
        is(0, SymbolType::MAINMENU) || is(0, SymbolType::MENUITEM) ||
        (is(0, SymbolType::STRING) && (is(1, SymbolType::MENUITEM) || is(1, SymbolType::PROMPT))) ||
        (is(0, SymbolType::NUM) && is(1, SymbolType::STRING) && is(2, SymbolType::PROMPT)))
        return MenuNext::Value;
    return MenuNext::EntryOrItem;
}

// Has the color or velkcol statement before the cursor all its numbers, so
// that another statement may follow?
template <typename TypeBack>
bool statement_done(const TypeBack& type_back) {
    // The values behind a type, or the numbers behind velkcol.
    int numbers = 0;
    while (type_back(numbers) == type_of(SymbolType::NUM))
        ++numbers;
    const int16_t head = type_back(numbers);
    if (head == type_of(SymbolType::VELKCOL)) return numbers >= 2;
    if (head == type_of(SymbolType::WINCOL)) return numbers >= 1;
    if (head == type_of(SymbolType::RGB) || head == type_of(SymbolType::PALETTERGB))
        return numbers >= 3;
    // color and its number stand before a type, handled by the caller.
    return head != type_of(SymbolType::COLOR);
}

} // namespace

Json completion(const FeatureContext&, const TextDocument& doc, const Analysis& a, size_t offset) {
    Json items = Json::array();
    auto done = [&]() { return Json{{"isIncomplete", false}, {"items", items}}; };
    // Inside a comment or a text nothing is offered.
    if (in_comment(doc.text, offset) || in_string(a, offset)) return done();
    // The symbols before the cursor, past the word being typed there.
    int64_t prev = last_symbol_before(a, offset);
    if (prev >= 0 && a.symbols[static_cast<size_t>(prev)].end == offset &&
        is_word(a.symbols[static_cast<size_t>(prev)].type))
        --prev;
    auto type_back = [&](int64_t k) {
        return prev >= k ? a.symbols[static_cast<size_t>(prev - k)].type : int16_t{-1};
    };
    const int16_t before = type_back(0);
    const int16_t before2 = type_back(1);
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
        if (const MenuNext next = menu_next(type_back); next != MenuNext::EntryOrItem) {
            if (next == MenuNext::Begin) add_keywords(items, {"begin"});
            if (next == MenuNext::Prompt) add_keywords(items, {"prompt"});
            if (next == MenuNext::Default) add_keywords(items, {"default"});
            if (next == MenuNext::Format) add_keywords(items, {"format"});
        } else if (before == type_of(SymbolType::LINEIN))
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
        else if (statement_done(type_back))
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

std::vector<QuickFix> quick_fixes(const TextDocument& doc, const Analysis& a, size_t from,
                                  size_t to) {
    std::vector<QuickFix> fixes;
    // Reports on one word share one fix: one action names them all.
    std::map<std::tuple<size_t, size_t, std::string>, size_t> seen;
    FixChecks checks;
    const std::string path = uri_path(doc.uri);
    for (const Diagnostic& d : a.diagnostics) {
        if (d.end < from || d.start > to) continue;
        for (Fix& fix : fixes_for(doc.text, path, d, checks)) {
            const auto [at, added] =
                seen.try_emplace(std::make_tuple(fix.start, fix.end, fix.text), fixes.size());
            if (added)
                fixes.push_back(QuickFix{std::move(fix), {&d}});
            else
                fixes[at->second].diagnostics.push_back(&d);
        }
    }
    return fixes;
}

void write_code_actions(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                        const std::vector<QuickFix>& fixes) {
    RangeWriter w{ctx, doc, 0, {}};
    std::string& s = w.scratch;
    put_raw(out, "[");
    for (size_t i = 0; i < fixes.size(); ++i) {
        const QuickFix& q = fixes[i];
        s.clear();
        s += i > 0 ? ",{\"title\":" : "{\"title\":";
        append_json_string(s, q.fix.title);
        s += ",\"kind\":\"quickfix\",\"diagnostics\":[";
        for (size_t k = 0; k < q.diagnostics.size(); ++k) {
            const Diagnostic& d = *q.diagnostics[k];
            s += k > 0 ? ",{\"range\":" : "{\"range\":";
            append_range(s, w, d.start, d.end);
            s += ",\"severity\":";
            append_json_int(s, d.severity);
            s += ",\"code\":";
            append_json_string(s, d.code);
            s += ",\"source\":\"velkc\",\"message\":";
            append_json_string(s, d.message);
            s += '}';
        }
        s += "],\"isPreferred\":true,\"edit\":{\"changes\":{";
        append_json_string(s, doc.uri);
        s += ":[{\"range\":";
        append_range(s, w, q.fix.start, q.fix.end);
        s += ",\"newText\":";
        append_json_string(s, q.fix.text);
        s += "}]}}}";
        put_raw(out, s);
    }
    put_raw(out, "]");
}

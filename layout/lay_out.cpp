#include <algorithm>
#include <cstring>

#include "layout/layout.h"

namespace {

// Where in the script the statements stand.
enum class Context : uint8_t { TOP, FRAME, MESSAGE, MENU, COLOR, MAIN_MENU, DONE };

// What the statement at hand does once its symbols are all there.
enum class Role : uint8_t { NONE, SECTION_HEAD, SECTION_CLOSE, MAIN_MENU_HEAD, COLOR };

// The statements as the compiler reads them: a head symbol and the symbols
// it takes along, counted as the section compilers count them.
struct Statements {
    Context context;
    Role role;
    int remaining; // symbols still to join the statement at hand
};

// Where a symbol goes: a new statement at `indent`, or on the statement at hand.
struct Placing {
    bool starts;
    int indent;
    bool head;  // opens a block: no blank line directly behind it
    bool close; // closes a block: no blank line directly before it
};

Context section_context(SymbolType type) {
    if (type == SymbolType::MENU) return Context::MENU;
    if (type == SymbolType::COLOR) return Context::COLOR;
    return Context::MESSAGE;
}

Placing join(Statements& st, SymbolType type) {
    --st.remaining;
    if (st.remaining == 0) {
        switch (st.role) {
        case Role::SECTION_HEAD: st.context = section_context(type); break;
        case Role::SECTION_CLOSE: st.context = Context::FRAME; break;
        case Role::MAIN_MENU_HEAD: st.context = Context::MAIN_MENU; break;
        case Role::COLOR:
            // The type keyword says how many values follow.
            if (type == SymbolType::RGB || type == SymbolType::PALETTERGB) st.remaining = 3;
            if (type == SymbolType::WINCOL) st.remaining = 1;
            break;
        case Role::NONE: break;
        }
        st.role = Role::NONE;
    }
    return Placing{false, 0, false, false};
}

Placing start(Statements& st, int indent, int takes, Role role = Role::NONE, bool head = false,
              bool close = false) {
    st.remaining = takes;
    st.role = takes > 0 ? role : Role::NONE;
    return Placing{true, indent, head, close};
}

Placing in_section(Statements& st, SymbolType type) {
    if (type == SymbolType::OUTPUT) return start(st, 2, 1);
    if (type == SymbolType::END) return start(st, 0, 1, Role::SECTION_CLOSE, false, true);
    switch (st.context) {
    case Context::MESSAGE:
        if (type == SymbolType::NUM) return start(st, 2, 1);
        break;
    case Context::MENU:
        if (type == SymbolType::MAINMENU) return start(st, 2, 3, Role::MAIN_MENU_HEAD, true);
        if (type == SymbolType::LINEIN) return start(st, 2, 9);
        break;
    case Context::COLOR:
        if (type == SymbolType::COLOR) return start(st, 2, 2, Role::COLOR);
        if (type == SymbolType::VELKCOL) return start(st, 2, 2);
        break;
    default: break;
    }
    return start(st, 2, 0);
}

Placing place_symbol(Statements& st, SymbolType type) {
    if (st.remaining > 0) return join(st, type);
    switch (st.context) {
    case Context::TOP: st.context = Context::FRAME; return start(st, 0, 0);
    case Context::FRAME:
        if (type == SymbolType::BEGIN) return start(st, 0, 1, Role::SECTION_HEAD, true);
        if (type == SymbolType::END) st.context = Context::DONE;
        return start(st, 0, 0);
    case Context::DONE: return start(st, 0, 0);
    case Context::MAIN_MENU:
        if (type == SymbolType::MENUITEM) return start(st, 4, 2);
        if (type == SymbolType::END) {
            st.context = Context::MENU;
            return start(st, 2, 0, Role::NONE, false, true);
        }
        return start(st, 4, 0);
    default: return in_section(st, type);
    }
}

// One line of the laid-out text: pieces `first` to `last` of the list.
struct Line {
    uint32_t first;
    uint32_t last;
    uint8_t indent;
    bool opens; // the first line of its statement
    bool head;  // opens a block
    bool close; // closes a block
    bool blank; // a blank line before it
};

struct Builder {
    const ScriptPieces& script;
    std::vector<uint8_t> newlines_before; // line feeds between a piece and the one before, up to 2
    std::vector<Line> lines;
};

void count_newlines(std::string_view text, Builder& b) {
    const auto& pieces = b.script.pieces;
    b.newlines_before.resize(pieces.size());
    int64_t from = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        uint8_t count = 0;
        for (int64_t at = from; at < pieces[i].first && count < 2; ++at)
            if (text[static_cast<size_t>(at)] == '\n') ++count;
        b.newlines_before[i] = count;
        from = pieces[i].last + 1;
    }
}

void add_line(Builder& b, int indent, size_t first, size_t last, bool opens, bool head = false,
              bool close = false) {
    const bool blank = opens && b.newlines_before[first] >= 2;
    b.lines.push_back(Line{static_cast<uint32_t>(first), static_cast<uint32_t>(last),
                           static_cast<uint8_t>(indent), opens, head, close, blank});
}

struct Group {
    size_t first;
    size_t last;
};

void build_lines(Builder& b) {
    const auto& pieces = b.script.pieces;
    const size_t n = pieces.size();
    Statements st{Context::TOP, Role::NONE, 0};
    std::vector<Group> own_lines; // comments on lines of their own, waiting for the next line
    size_t prefix = n;            // first of the comments before a symbol on its line
    int statement_indent = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].kind != PieceKind::SYMBOL) {
            if (i > 0 && b.newlines_before[i] == 0) {
                b.lines.back().last = static_cast<uint32_t>(i); // behind the piece before it
                continue;
            }
            size_t j = i;
            while (j + 1 < n && pieces[j + 1].kind != PieceKind::SYMBOL &&
                   b.newlines_before[j + 1] == 0)
                ++j;
            if (j + 1 >= n || b.newlines_before[j + 1] > 0)
                own_lines.push_back(Group{i, j});
            else
                prefix = i;
            i = j;
            continue;
        }
        const size_t first = prefix < n ? prefix : i;
        prefix = n;
        const Placing placing = place_symbol(st, pieces[i].type);
        if (placing.starts) {
            for (const Group& g : own_lines)
                add_line(b, placing.indent, g.first, g.last, true);
            own_lines.clear();
            statement_indent = placing.indent;
            add_line(b, placing.indent, first, i, true, placing.head, placing.close);
            continue;
        }
        // Inside a statement: comments on lines of their own keep them, and
        // nothing follows a string cut off by its line feed on that line.
        const bool broken = pieces[b.lines.back().last].broken;
        if (!own_lines.empty() || broken) {
            for (const Group& g : own_lines)
                add_line(b, statement_indent + 2, g.first, g.last, false);
            own_lines.clear();
            add_line(b, statement_indent + 2, first, i, false);
            continue;
        }
        b.lines.back().last = static_cast<uint32_t>(i);
    }
    // Left behind the last symbol, which is the final `end`, only by a caller's mistake.
    for (const Group& g : own_lines)
        add_line(b, 0, g.first, g.last, true);
    // No blank line at the start, nor directly inside a block's head and close.
    for (size_t l = 0; l < b.lines.size(); ++l)
        if (l == 0 || b.lines[l - 1].head || b.lines[l].close) b.lines[l].blank = false;
}

bool is_keyword(SymbolType type) {
    return static_cast<int>(type) >= static_cast<int>(SymbolType::BEGIN);
}

struct Writer {
    std::string_view text;
    const ScriptPieces& script;
    std::string out;
    std::string_view eol;
    const LayoutSink* sink; // null: everything stays in `out`
};

// A sink takes what is written a stretch at a time, so that a large script
// is never held twice.
constexpr size_t kSinkStretch = 64 * 1024;

void hand_over(Writer& w) {
    if (w.sink == nullptr || w.out.empty()) return;
    w.sink->take(w.sink->state, w.out.data(), w.out.size());
    w.out.clear();
}

void put(Writer& w, const char* bytes, size_t size) {
    w.out.append(bytes, size);
}

void put_char(Writer& w, char c) {
    w.out.push_back(c);
}

void put_eol(Writer& w) {
    put(w, w.eol.data(), w.eol.size());
}

void put_bytes(Writer& w, int64_t first, int64_t last) {
    put(w, w.text.data() + first, static_cast<size_t>(last - first + 1));
}

// A keyword in lower case; comments inside it keep every byte.
void put_keyword(Writer& w, const Piece& p) {
    const auto& inner = w.script.inner;
    auto at = std::lower_bound(inner.begin(), inner.end(), p.first);
    // Inner holds first and last of each comment: start on a first.
    if ((at - inner.begin()) % 2 != 0) ++at;
    for (int64_t i = p.first; i <= p.last; ++i) {
        if (at != inner.end() && *at == i) {
            put_bytes(w, i, *(at + 1));
            i = *(at + 1);
            at += 2;
            continue;
        }
        char c = w.text[static_cast<size_t>(i)];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        put_char(w, c);
    }
}

void put_piece(Writer& w, const Piece& p) {
    if (p.kind == PieceKind::SYMBOL && is_keyword(p.type))
        put_keyword(w, p);
    else
        put_bytes(w, p.first, p.last);
    // The byte that ended a number stays right behind it, as it was read.
    if (p.lost >= 0) put_bytes(w, p.lost, p.lost);
}

constexpr char kIndent[] = "        ";
static_assert(sizeof kIndent > 6, "the deepest continuation line");

// A skipped character stays against what it touched, as a byte order mark
// stays against the `begin` behind it.
bool glued(const Piece& before, const Piece& after) {
    if (before.kind != PieceKind::STRAY && after.kind != PieceKind::STRAY) return false;
    return after.first == std::max(before.last, before.lost) + 1;
}

void put_line(Writer& w, const Line& line) {
    put(w, kIndent, static_cast<size_t>(line.indent));
    const auto& pieces = w.script.pieces;
    for (size_t i = line.first; i <= line.last; ++i) {
        if (i != line.first && !glued(pieces[i - 1], pieces[i])) put_char(w, ' ');
        put_piece(w, pieces[i]);
    }
    // A CR at the end of a line would pair with its line feed.
    if (!w.out.empty() && w.out.back() == '\r') put_char(w, ' ');
}

// The first and the last byte a statement holds in the script.
struct Stretch {
    int64_t first;
    int64_t last;
};

Stretch stretch_of(const Builder& b, size_t from_line, size_t to_line) {
    const auto& pieces = b.script.pieces;
    Stretch s{pieces[b.lines[from_line].first].first, 0};
    for (size_t l = from_line; l <= to_line; ++l)
        for (size_t i = b.lines[l].first; i <= b.lines[l].last; ++i)
            s.last = std::max<int64_t>(s.last, std::max(pieces[i].last, pieces[i].lost));
    return s;
}

// Line numbers from 1 of the script's bytes.
struct LineIndex {
    std::vector<int64_t> feeds; // offsets of the line feeds
    int64_t line_of(int64_t offset) const {
        return 1 + (std::lower_bound(feeds.begin(), feeds.end(), offset) - feeds.begin());
    }
};

bool touches(const std::vector<LineRange>& ranges, int64_t first, int64_t last) {
    for (const LineRange& r : ranges)
        if (first <= r.last && r.first <= last) return true;
    return false;
}

bool blank_tail(std::string_view tail) {
    return tail.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

namespace {

std::string lay_out_into(std::string_view text, const ScriptPieces& script,
                         const std::vector<LineRange>* ranges, const LayoutSink* sink) {
    if (script.pieces.empty() || script.tail < 0) return std::string(text);
    Builder b{script, {}, {}};
    b.lines.reserve(script.pieces.size() / 2 + 16);
    count_newlines(text, b);
    build_lines(b);
    const size_t first_feed = text.find('\n');
    const bool crlf =
        first_feed != std::string_view::npos && first_feed > 0 && text[first_feed - 1] == '\r';
    Writer w{text, script, {}, crlf ? "\r\n" : "\n", sink};
    // Every byte of the script once at most, and per line its indent, two
    // line ends and a blank behind a CR; per piece the blank before it. Only
    // what is written is touched.
    w.out.reserve(sink != nullptr ? kSinkStretch * 2
                                  : text.size() + b.lines.size() * 16 + script.pieces.size() + 16);
    LineIndex index;
    if (ranges != nullptr)
        for (size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1))
            index.feeds.push_back(static_cast<int64_t>(at));
    int64_t done = 0; // the script's bytes up to here are written or replaced
    bool last_changed = true;
    for (size_t l = 0; l < b.lines.size();) {
        if (w.out.size() >= kSinkStretch) hand_over(w);
        size_t end = l;
        while (end + 1 < b.lines.size() && !b.lines[end + 1].opens)
            ++end;
        if (ranges == nullptr) {
            for (size_t k = l; k <= end; ++k) {
                if (k != 0) put_eol(w);
                if (b.lines[k].blank) put_eol(w);
                put_line(w, b.lines[k]);
            }
            l = end + 1;
            continue;
        }
        const Stretch s = stretch_of(b, l, end);
        const bool change = touches(*ranges, index.line_of(s.first), index.line_of(s.last));
        if (change) {
            for (size_t k = l; k <= end; ++k) {
                if (k != 0) put_eol(w);
                if (b.lines[k].blank) put_eol(w);
                put_line(w, b.lines[k]);
            }
        } else {
            int64_t from = done;
            if (last_changed && done > 0) {
                // A line that changed ends as every changed line does.
                const size_t feed = text.find('\n', static_cast<size_t>(done));
                if (feed != std::string_view::npos && static_cast<int64_t>(feed) < s.first) {
                    put_eol(w);
                    from = static_cast<int64_t>(feed) + 1;
                }
            }
            if (from <= s.last) put_bytes(w, from, s.last);
        }
        done = s.last + 1;
        last_changed = change;
        l = end + 1;
    }
    const std::string_view tail = text.substr(static_cast<size_t>(script.tail));
    if (last_changed && blank_tail(tail))
        put_eol(w);
    else
        put(w, tail.data(), tail.size());
    hand_over(w);
    return std::move(w.out);
}

} // namespace

std::string lay_out(std::string_view text, const ScriptPieces& script,
                    const std::vector<LineRange>* ranges) {
    return lay_out_into(text, script, ranges, nullptr);
}

void lay_out(std::string_view text, const ScriptPieces& script,
             const std::vector<LineRange>* ranges, const LayoutSink& sink) {
    const std::string whole = lay_out_into(text, script, ranges, &sink);
    // A script without pieces comes back whole.
    if (!whole.empty()) sink.take(sink.state, whole.data(), whole.size());
}

FormatStatus format_script(std::string_view text, const char* name, std::string& out,
                           ScriptPieces& pieces, const std::vector<LineRange>* ranges, int fd) {
    if (!read_pieces(text, name, pieces, fd)) return FormatStatus::NOT_READ;
    if (pieces.errors > 0) return FormatStatus::HAS_ERRORS;
    out = lay_out(text, pieces, ranges);
    return FormatStatus::FORMATTED;
}

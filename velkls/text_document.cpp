#include "velkls/text_document.h"

#include <algorithm>

namespace {

// Does a line break end at byte `i`? A CR before an LF does not: the LF does.
bool breaks_at(const std::string& t, size_t i) {
    return t[i] == '\n' || (t[i] == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'));
}

void find_line_starts(TextDocument& doc) {
    doc.line_starts.assign(1, 0);
    const std::string& t = doc.text;
    // Most bytes break no line: each kind of break is searched for apart, and
    // the next CR is searched for again only once it has been passed.
    size_t cr = t.find('\r');
    for (size_t i = t.find('\n');;) {
        const size_t next = std::min(i, cr);
        if (next == std::string::npos) break;
        if (breaks_at(t, next)) doc.line_starts.push_back(next + 1);
        if (next == i) i = t.find('\n', next + 1);
        if (next == cr) cr = t.find('\r', next + 1);
    }
}

// End of a line's content: where its line break starts.
size_t content_end(const TextDocument& doc, size_t line) {
    size_t end = line + 1 < doc.line_starts.size() ? doc.line_starts[line + 1] : doc.text.size();
    if (end > doc.line_starts[line] && line + 1 < doc.line_starts.size()) {
        --end; // the LF or lone CR
        if (doc.text[end] == '\n' && end > doc.line_starts[line] && doc.text[end - 1] == '\r')
            --end;
    }
    return end;
}

// Length in bytes of the UTF-8 sequence at `i`, and its UTF-16 units; a byte
// that does not start a valid sequence is one byte and one unit.
void sequence_at(const std::string& t, size_t i, size_t end, size_t& bytes, int& units) {
    const auto b = static_cast<unsigned char>(t[i]);
    bytes = 1;
    units = 1;
    size_t need = 0;
    if (b >= 0xC2 && b <= 0xDF)
        need = 1;
    else if (b >= 0xE0 && b <= 0xEF)
        need = 2;
    else if (b >= 0xF0 && b <= 0xF4)
        need = 3;
    // The defaults of one byte and one unit stand when the sequence would run past `end` or a
    // continuation byte is wrong, so callers always advance.
    if (need == 0 || i + need >= end) return;
    for (size_t k = 1; k <= need; ++k) {
        const auto c = static_cast<unsigned char>(t[i + k]);
        if ((c & 0xC0) != 0x80) return;
    }
    bytes = need + 1;
    // Four-byte sequences encode code points above U+FFFF, which take a surrogate pair in UTF-16.
    units = need == 3 ? 2 : 1;
}

} // namespace

void set_text(TextDocument& doc, std::string text) {
    doc.text = std::move(text);
    find_line_starts(doc);
}

size_t offset_of(const TextDocument& doc, Position pos, PositionEncoding encoding) {
    if (pos.line < 0) return 0;
    if (static_cast<size_t>(pos.line) >= doc.line_starts.size()) return doc.text.size();
    const size_t line = static_cast<size_t>(pos.line);
    const size_t start = doc.line_starts[line];
    const size_t end = content_end(doc, line);
    if (pos.character <= 0) return start;
    if (encoding == PositionEncoding::Utf8)
        return std::min(end, start + static_cast<size_t>(pos.character));
    int64_t units = 0;
    size_t i = start;
    // A character inside a surrogate pair lands after the whole sequence, never within it.
    while (i < end && units < pos.character) {
        size_t bytes = 0;
        int width = 0;
        sequence_at(doc.text, i, end, bytes, width);
        i += bytes;
        units += width;
    }
    return i;
}

Position position_of(const TextDocument& doc, size_t offset, PositionEncoding encoding) {
    size_t line = 0;
    return position_near(doc, offset, encoding, line);
}

Position position_near(const TextDocument& doc, size_t offset, PositionEncoding encoding,
                       size_t& hint) {
    offset = std::min(offset, doc.text.size());
    const std::vector<size_t>& starts = doc.line_starts;
    auto holds = [&](size_t l) {
        return l < starts.size() && starts[l] <= offset &&
               (l + 1 == starts.size() || offset < starts[l + 1]);
    };
    if (!holds(hint) && !holds(hint + 1)) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        hint = static_cast<size_t>(after - starts.begin()) - 1;
    } else if (!holds(hint)) {
        ++hint;
    }
    const size_t line = hint;
    const size_t start = doc.line_starts[line];
    const size_t end = std::max(start, std::min(offset, content_end(doc, line)));
    if (encoding == PositionEncoding::Utf8)
        return Position{static_cast<int64_t>(line), static_cast<int64_t>(end - start)};
    int64_t units = 0;
    for (size_t i = start; i < end;) {
        size_t bytes = 0;
        int width = 0;
        sequence_at(doc.text, i, content_end(doc, line), bytes, width);
        i += bytes;
        units += width;
    }
    return Position{static_cast<int64_t>(line), units};
}

void replace_range(TextDocument& doc, Position start, Position end, const std::string& text,
                   PositionEncoding encoding) {
    size_t from = offset_of(doc, start, encoding);
    size_t to = offset_of(doc, end, encoding);
    if (from > to) std::swap(from, to);
    replace_bytes(doc, from, to, text);
}

bool outside_document(const TextDocument& doc, Position pos) {
    return pos.line < 0 || pos.character < 0 ||
           static_cast<size_t>(pos.line) >= doc.line_starts.size();
}

void replace_bytes(TextDocument& doc, size_t from, size_t to, const std::string& text) {
    std::vector<size_t>& starts = doc.line_starts;
    doc.text.replace(from, to - from, text);
    // A line start s depends on the bytes s - 1 and s: those from from - 1 to
    // the end of the new text are looked at again, the starts behind them move.
    const auto first = std::lower_bound(starts.begin() + 1, starts.end(), from);
    const auto last = std::upper_bound(first, starts.end(), to + 1);
    const size_t added = text.size();
    std::vector<size_t> found;
    const size_t scan_to = std::min(doc.text.size(), from + added + 1);
    for (size_t i = from > 0 ? from - 1 : 0; i < scan_to; ++i)
        if (breaks_at(doc.text, i)) found.push_back(i + 1);
    const size_t at = static_cast<size_t>(first - starts.begin());
    for (auto it = last; it != starts.end(); ++it)
        *it = *it - (to - from) + added; // the tail moves by the size change
    starts.erase(first, last);
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(at), found.begin(), found.end());
}

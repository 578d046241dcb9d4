#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "script/char_class.h"
#include "script/console.h"
#include "script/diagnostics.h"
#include "script/symbol.h"

namespace {

inline constexpr int kStringCapacity = kSymbolTextMax;
inline constexpr int kNoEscapeValue = -1; // an escape that stores nothing

// For each first byte, the rows of keyword_table whose keyword begins with it, one bit per row.
constexpr std::array<uint16_t, 256> make_keyword_rows_by_first() {
    struct Keyword {
        const char* text;
        int row;
    };
    constexpr Keyword keywords[] = {
#define VELK_KEYWORD(name, printed, keyword, row) {keyword, row},
        VELK_SYMBOL_TYPES(VELK_KEYWORD)
#undef VELK_KEYWORD
    };
    std::array<uint16_t, 256> rows{};
    for (const Keyword& k : keywords)
        if (k.row != 0)
            rows[static_cast<uint8_t>(k.text[0])] |= static_cast<uint16_t>(1u << (k.row - 1));
    return rows;
}

inline constexpr std::array<uint16_t, 256> kKeywordRowsByFirst = make_keyword_rows_by_first();

// Bytes a string stores as they come: plain for read_char and no quote, backslash or newline.
constexpr std::array<bool, 256> make_string_run_bytes() {
    std::array<bool, 256> run = make_plain_script_bytes();
    for (int b = 0; b < 256; ++b)
        if (char_is(b, kClassStringStop)) run[static_cast<unsigned>(b)] = false;
    return run;
}

inline constexpr std::array<bool, 256> kStringRunByte = make_string_run_bytes();
static_assert(!kStringRunByte[kDosEndOfText], "a span ends in a Ctrl-Z");

// Copies the run of plain string bytes waiting in the buffer, up to `limit`;
// returns the new count.
int copy_string_run(SourceFile& src, char* text, int count, int limit) {
    const DosSpan span = dos_span(src.stream);
    const int32_t room = limit - count;
    if (room <= 0) return count;
    int32_t taken = 0;
    while (kStringRunByte[span.bytes[taken]])
        ++taken;
    // Bytes past the room are left for the full text's own path.
    if (taken > room) taken = room;
    std::memcpy(text + count, span.bytes, static_cast<size_t>(taken));
    dos_skip(src.stream, taken);
    return count + taken;
}

// Bytes a word stores as they come: plain for read_char and no separator.
constexpr std::array<bool, 256> make_word_run_bytes() {
    std::array<bool, 256> run = make_plain_script_bytes();
    for (int b = 0; b < 256; ++b)
        if (char_is(b, kClassSeparator)) run[static_cast<unsigned>(b)] = false;
    return run;
}

inline constexpr std::array<bool, 256> kWordRunByte = make_word_run_bytes();
static_assert(!kWordRunByte[kDosEndOfText], "a span ends in a Ctrl-Z");

// Bytes read_char hands out unchanged when no put-back character waits; a
// newline among them is counted by whoever takes it.
constexpr std::array<bool, 256> make_direct_bytes() {
    std::array<bool, 256> direct = make_plain_script_bytes();
    direct['\n'] = true;
    return direct;
}

inline constexpr std::array<bool, 256> kDirectByte = make_direct_bytes();
static_assert(!kDirectByte[kDosEndOfText], "a span ends in a Ctrl-Z");

// Takes the first `taken` bytes of `span` and returns the character after them,
// straight from the buffer when read_char would hand it out unchanged.
int take_run_and_next(SourceFile& src, DosSpan span, int32_t taken) {
    const uint8_t b = span.bytes[taken];
    if (!kDirectByte[b]) {
        dos_skip(src.stream, taken);
        return read_char(src);
    }
    dos_skip(src.stream, taken + 1);
    if (b == '\n') count_newlines(src, 1);
    return b;
}

// Skips the separators waiting in the buffer, counting their newlines, and
// returns the character after them.
int skip_separators(SourceFile& src) {
    const DosSpan span = dos_span(src.stream);
    int32_t taken = 0;
    int32_t newlines = 0;
    while (char_is(span.bytes[taken], kClassSeparator)) {
        newlines += span.bytes[taken] == '\n' ? 1 : 0;
        ++taken;
    }
    if (newlines != 0) count_newlines(src, newlines);
    return take_run_and_next(src, span, taken);
}

// The digits of a number read so far and their value.
struct NumberText {
    int count;
    uint16_t value;
};

void add_digit(NumberText& num, Symbol& sym, int ch) {
    if (num.count < kSymbolTextMax) sym.text[num.count++] = static_cast<char>(ch);
    // Numbers are 16 bits wide: the value runs on modulo 65536.
    num.value = static_cast<uint16_t>(num.value * 10u + static_cast<unsigned>(ch - '0'));
}

// Adds the digits waiting in the buffer and returns the character after them.
int take_digit_run(NumberText& num, Symbol& sym, SourceFile& src) {
    const DosSpan span = dos_span(src.stream);
    int32_t taken = 0;
    while (char_is(span.bytes[taken], kClassDigit))
        add_digit(num, sym, span.bytes[taken++]);
    return take_run_and_next(src, span, taken);
}

void scan_number(SourceFile& src, Symbol& sym, int ch) {
    const bool negative = ch == '-';
    if (char_is(ch, kClassSign)) ch = read_char(src);
    sym.type = SymbolType::NUM;
    NumberText num{0, 0};
    while (char_is(ch, kClassDigit)) {
        add_digit(num, sym, ch);
        ch = take_digit_run(num, sym, src);
    }
    // The character that ended the digits is dropped on purpose: it is lost from the script.
    sym.text[num.count] = '\0';
    uint16_t value = num.value;
    if (negative) value = static_cast<uint16_t>(0u - value); // negation modulo 65536
    sym.value = static_cast<int16_t>(value);                 // the 16 bits read as two's complement
}

// Lower-cased byte for the words: 'A'..'Z' become 'a'..'z', every other byte stays.
constexpr std::array<uint8_t, 256> make_lower_bytes() {
    std::array<uint8_t, 256> lower{};
    for (int b = 0; b < 256; ++b)
        lower[static_cast<unsigned>(b)] = static_cast<uint8_t>(to_lower(b));
    return lower;
}

inline constexpr std::array<uint8_t, 256> kLowerByte = make_lower_bytes();

// Adds the word bytes waiting in the buffer, lower-cased, up to the 512 kept
// (the rest of the run is dropped), and returns the character after them.
int take_word_run(int& count, Symbol& sym, SourceFile& src) {
    const DosSpan span = dos_span(src.stream);
    const int32_t room = kSymbolTextMax - count;
    char* out = sym.text + count;
    int32_t taken = 0;
    while (taken < room && kWordRunByte[span.bytes[taken]]) {
        out[taken] = static_cast<char>(kLowerByte[span.bytes[taken]]);
        ++taken;
    }
    count += taken;
    while (kWordRunByte[span.bytes[taken]])
        ++taken;
    return take_run_and_next(src, span, taken);
}

void scan_word(SourceFile& src, Symbol& sym, int ch) {
    int count = 0;
    // A word that meets the end of input ends there; the next scan meets it again.
    while (ch >= 0 && !char_is(ch, kClassSeparator)) {
        if (count < kSymbolTextMax) sym.text[count++] = static_cast<char>(to_lower(ch));
        ch = take_word_run(count, sym, src);
    }
    sym.text[count] = '\0';
    lookup_keyword(sym);
}

void report_unknown(const SourceFile& src, int ch) {
    std::fprintf(console().err, kMsgUnknownChar, ch, static_cast<int>(src.line));
}

// Drops the rest of the line after a backslash, its newline included.
void discard_line(SourceFile& src) {
    int ch;
    do {
        ch = read_char(src);
    } while (ch >= 0 && ch != '\n');
}

// Simple one-character escapes; 0 for every other character.
int simple_escape(int esc) {
    switch (esc) {
    case '"': return '"';
    case '\'': return '\'';
    case '\\': return '\\';
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: return 0;
    }
}

// After a backslash: the byte to store, or kNoEscapeValue.
int read_escape(SourceFile& src) {
    const int esc = read_char(src);
    if (esc < 0) return kNoEscapeValue;
    if (const int simple = simple_escape(esc); simple != 0) return simple;
    if (esc == 'x') {
        const int h = read_char(src);
        // A non-hex character after \x is swallowed, even a quote or a newline.
        if (!char_is(h, kClassHex)) return kNoEscapeValue;
        unread_char(src, h);
        return read_hex_escape(src);
    }
    if (char_is(esc, kClassOctal)) {
        unread_char(src, esc);
        return read_octal_escape(src);
    }
    if (esc != '\n') discard_line(src);
    return kNoEscapeValue;
}

} // namespace

int16_t scan_symbol(SourceFile& src, Symbol& sym) {
    for (;;) {
        const int ch = skip_separators(src);
        if (ch < 0) {
            sym.type = SymbolType::NULL_;
            return 1;
        }
        // A separator that read_char handed out, after a comment or from the store.
        if (char_is(ch, kClassSeparator)) continue;
        if (char_is(ch, kClassDigit | kClassSign)) {
            scan_number(src, sym, ch);
            return 0;
        }
        if (char_is(ch, kClassLetter)) {
            scan_word(src, sym, ch);
            return 0;
        }
        if (char_is(ch, kClassQuote)) {
            sym.type = SymbolType::STRING;
            return read_string(src, sym.text, kStringCapacity);
        }
        report_unknown(src, ch);
    }
}

int16_t read_string(SourceFile& src, char* text, int capacity) {
    if (capacity < 1) return 0;
    const int limit = capacity - 1;
    int count = 0;
    for (;;) {
        count = copy_string_run(src, text, count, limit);
        const int ch = read_char(src);
        if (count < limit && !char_is(ch, kClassStringStop) && ch >= 0) {
            text[count++] = static_cast<char>(ch);
            continue;
        }
        // A string cut off by the end of input is delivered with what was read.
        if (ch < 0) break;
        if (count >= limit) {
            // A full text only looks for its closing quote.
            if (ch == '"') break;
            continue;
        }
        if (ch == '\n') {
            std::fprintf(console().err, kMsgStringNewline, static_cast<int>(src.line));
            break;
        }
        if (ch == '"') break;
        const int byte = read_escape(src);
        if (byte != kNoEscapeValue) text[count++] = static_cast<char>(byte);
    }
    text[count] = '\0';
    return 0;
}

int read_hex_escape(SourceFile& src) {
    int ch = read_char(src);
    if (!char_is(ch, kClassHex)) {
        unread_char(src, ch);
        return 0;
    }
    const int high = hex_digit_value(ch);
    ch = read_char(src);
    if (!char_is(ch, kClassHex)) {
        unread_char(src, ch);
        return high;
    }
    return high * 16 + hex_digit_value(ch);
}

int read_octal_escape(SourceFile& src) {
    int result = 0;
    for (int digits = 0; digits < 3; ++digits) {
        const int ch = read_char(src);
        if (!char_is(ch, kClassOctal)) {
            unread_char(src, ch);
            return result;
        }
        // A byte holds 8 bits: \400 wraps to 0 and \777 to 255.
        result = static_cast<uint8_t>(result * 8 + (ch - '0'));
    }
    return result;
}

void lookup_keyword(Symbol& sym) {
    // Only the rows whose keyword begins with the word's first byte can be equal.
    const auto first = static_cast<uint8_t>(sym.text[0]);
    for (uint32_t rows = kKeywordRowsByFirst[first]; rows != 0; rows &= rows - 1) {
        const KeywordRow& row = keyword_table[std::countr_zero(rows)];
        if (std::strcmp(sym.text, row.keyword) == 0) {
            sym.type = row.type;
            return;
        }
    }
    sym.type = SymbolType::UKSTRING;
}

#include <array>
#include <cstdio>
#include <cstring>

#include "script/char_class.h"
#include "script/console.h"
#include "script/diagnostics.h"
#include "script/symbol.h"

namespace {

inline constexpr int kStringCapacity = kSymbolTextMax;
inline constexpr int kNoEscapeValue = -1; // an escape that stores nothing

// Bytes a string stores as they come: plain for read_char and no quote, backslash or newline.
constexpr std::array<bool, 256> make_string_run_bytes() {
    std::array<bool, 256> run = make_plain_script_bytes();
    for (int b = 0; b < 256; ++b)
        if (char_is(b, kClassStringStop)) run[static_cast<unsigned>(b)] = false;
    return run;
}

inline constexpr std::array<bool, 256> kStringRunByte = make_string_run_bytes();

// Copies the run of plain string bytes waiting in the buffer, up to `limit`;
// returns the new count.
int copy_string_run(SourceFile& src, char* text, int count, int limit) {
    const DosSpan span = dos_span(src.stream);
    const int32_t room = limit - count;
    const int32_t most = span.size < room ? span.size : room;
    int32_t taken = 0;
    while (taken < most && kStringRunByte[span.bytes[taken]])
        ++taken;
    std::memcpy(text + count, span.bytes, static_cast<size_t>(taken));
    dos_skip(src.stream, taken);
    return count + taken;
}

void scan_number(SourceFile& src, Symbol& sym, int ch) {
    const bool negative = ch == '-';
    if (char_is(ch, kClassSign)) ch = read_char(src);
    sym.type = SymbolType::NUM;
    uint16_t value = 0;
    int count = 0;
    while (char_is(ch, kClassDigit)) {
        if (count < kSymbolTextMax) sym.text[count++] = static_cast<char>(ch);
        // Numbers are 16 bits wide: the value runs on modulo 65536.
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(ch - '0'));
        ch = read_char(src);
    }
    // The character that ended the digits is dropped on purpose: it is lost from the script.
    sym.text[count] = '\0';
    if (negative) value = static_cast<uint16_t>(0u - value); // negation modulo 65536
    sym.value = static_cast<int16_t>(value);                 // the 16 bits read as two's complement
}

void scan_word(SourceFile& src, Symbol& sym, int ch) {
    int count = 0;
    // A word that meets the end of input ends there; the next scan meets it again.
    while (ch >= 0 && !char_is(ch, kClassSeparator)) {
        if (count < kSymbolTextMax) sym.text[count++] = static_cast<char>(to_lower(ch));
        ch = read_char(src);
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
        const int ch = read_char(src);
        if (ch < 0) {
            sym.type = SymbolType::NULL_;
            return 1;
        }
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
    for (const KeywordRow& row : keyword_table) {
        if (sym.text[0] == row.keyword[0] && std::strcmp(sym.text, row.keyword) == 0) {
            sym.type = row.type;
            return;
        }
    }
    sym.type = SymbolType::UKSTRING;
}

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

#include "script/byte_scan.h"
#include "script/char_class.h"
#include "script/report.h"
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

// Each keyword as two little-endian words, zero behind its end, and its length.
struct KeywordBits {
    uint64_t low;
    uint64_t high;
    int length;
};

constexpr KeywordBits keyword_bits(const char* keyword) {
    KeywordBits bits{0, 0, 0};
    for (int i = 0; keyword[i] != '\0'; ++i, ++bits.length) {
        const uint64_t byte = static_cast<uint8_t>(keyword[i]);
        if (i < 8)
            bits.low |= byte << (8 * i);
        else
            bits.high |= byte << (8 * (i - 8));
    }
    return bits;
}

constexpr std::array<KeywordBits, kKeywordCount> make_keyword_bits() {
    constexpr const char* keywords[kSymbolTypeCount] = {
#define VELK_KEYWORD_TEXT(name, printed, keyword, row) keyword,
        VELK_SYMBOL_TYPES(VELK_KEYWORD_TEXT)
#undef VELK_KEYWORD_TEXT
    };
    constexpr int rows[kSymbolTypeCount] = {
#define VELK_KEYWORD_ROW(name, printed, keyword, row) row,
        VELK_SYMBOL_TYPES(VELK_KEYWORD_ROW)
#undef VELK_KEYWORD_ROW
    };
    std::array<KeywordBits, kKeywordCount> bits{};
    for (int i = 0; i < kSymbolTypeCount; ++i)
        if (rows[i] != 0) bits[static_cast<size_t>(rows[i] - 1)] = keyword_bits(keywords[i]);
    return bits;
}

inline constexpr std::array<KeywordBits, kKeywordCount> kKeywordBits = make_keyword_bits();
inline constexpr int kKeywordLengthMax = 16;

static_assert(std::endian::native == std::endian::little, "the text's first byte is the low one");

// The low `count` bytes of a word, 0 to 8.
constexpr uint64_t low_bytes(uint64_t word, int count) {
    return count >= 8 ? word : word & ((uint64_t{1} << (8 * count)) - 1);
}

// Index of the first zero byte of a word, or 8.
int first_zero_byte(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    const uint64_t zeros = (word - kOnes) & ~word & kHighBits;
    return zeros == 0 ? 8 : std::countr_zero(zeros) / 8;
}

// The keyword row whose text is the `length` bytes held in `low` and `high`
// (zero behind them), or -1.
[[gnu::always_inline]] inline int keyword_row_of(uint8_t first, uint64_t low, uint64_t high,
                                                 int length) {
    for (uint32_t rows = kKeywordRowsByFirst[first]; rows != 0; rows &= rows - 1) {
        const int row = std::countr_zero(rows);
        const KeywordBits& bits = kKeywordBits[static_cast<size_t>(row)];
        if (bits.length == length && bits.low == low && bits.high == high) return row;
    }
    return -1;
}

// lookup_keyword for a word of `length` bytes held, zero behind them, in `low`
// and `high`. A NUL inside the word ends the text that is compared, as in
// lookup_keyword.
[[gnu::always_inline]] inline void lookup_keyword_words(Symbol& sym, uint64_t low, uint64_t high,
                                                        int length) {
    const auto first = static_cast<uint8_t>(low);
    int row = keyword_row_of(first, low, high, length);
    if (row < 0) {
        // Only a word with a NUL in it can still name a keyword: by its text before the NUL.
        int compared = first_zero_byte(low);
        if (compared == 8 && length > 8) compared += first_zero_byte(high);
        if (compared < length)
            row = keyword_row_of(first, low_bytes(low, compared),
                                 compared > 8 ? low_bytes(high, compared - 8) : 0, compared);
    }
    sym.type = row < 0 ? SymbolType::UKSTRING : keyword_table[row].type;
}

// lookup_keyword for a word of `length` bytes, without a pass over its text:
// the text holds 513 bytes, so its first 16 can always be read.
void lookup_keyword_sized(Symbol& sym, int length) {
    static_assert(sizeof sym.text >= kKeywordLengthMax);
    uint64_t low;
    uint64_t high;
    std::memcpy(&low, sym.text, 8);
    std::memcpy(&high, sym.text + 8, 8);
    lookup_keyword_words(sym, low_bytes(low, length), length > 8 ? low_bytes(high, length - 8) : 0,
                         length);
}

// Eight bytes with their ASCII capitals lower-cased and every other byte as it was.
constexpr uint64_t lower_word(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    // Each byte's low seven bits plus a bias sets its high bit without a carry out.
    const uint64_t low7 = word & (0x7f * kOnes);
    const uint64_t from_a = low7 + (0x80 - 'A') * kOnes;
    const uint64_t past_z = low7 + (0x80 - 'Z' - 1) * kOnes;
    const uint64_t capital = from_a & ~past_z & ~word & (0x80 * kOnes);
    return word | (capital >> 2);
}
static_assert(lower_word(0x5a41405b7a61c1c1u) == 0x7a61405b7a61c1c1u,
              "Z A @ [ z a and bytes >= 0x80");

// Bytes a string stores as they come: plain for read_char and no quote, backslash or newline.
constexpr std::array<bool, 256> make_string_run_bytes() {
    std::array<bool, 256> run = make_plain_script_bytes();
    for (int b = 0; b < 256; ++b)
        if (char_is(b, kClassStringStop)) run[static_cast<unsigned>(b)] = false;
    return run;
}

inline constexpr std::array<bool, 256> kStringRunByte = make_string_run_bytes();
static_assert(!kStringRunByte[kDosEndOfText], "a span ends in a Ctrl-Z");
static_assert(kByteScanReach <= kDosBufferReach, "a search may read that far behind the bytes");

// The run of plain string bytes at the start of `bytes`: its length.
int32_t string_run_length(const uint8_t* bytes) {
    return find_stop<'"', '\\', '\n', '/', kDosCarriageReturn, kDosEndOfText>(bytes);
}
static_assert(
    stops_end_runs_of<'"', '\\', '\n', '/', kDosCarriageReturn, kDosEndOfText>(kStringRunByte),
    "string_run_length stops where kStringRunByte does");

// A text that is full only looks for its closing quote: the bytes that
// read_char hands out unchanged and that are no quote are passed over.
void skip_full_text_run(SourceFile& src) {
    const DosSpan span = dos_span(src.stream);
    dos_skip(src.stream, find_stop<'"', '\n', '/', kDosCarriageReturn, kDosEndOfText>(span.bytes));
}

// File offset of the first byte of a span.
int64_t span_offset(const SourceFile& src, DosSpan span) {
    return src.stream.base + (span.bytes - src.stream.buf);
}

// The last of `taken` bytes of a span that hold no newline, as a symbol's end.
SymbolEdge run_end_edge(const SourceFile& src, DosSpan span, int32_t taken) {
    return SymbolEdge{span_offset(src, span) + taken - 1, src.line_offset, src.line};
}

// Moves the symbol's end to the last of `taken` bytes of a span. The end's
// line stays as it is: no newline has been read since it was set.
void end_at_run(SourceFile& src, DosSpan span, int32_t taken) {
    src.symbol.end.offset = span_offset(src, span) + taken - 1;
}

// Copies the run of plain string bytes waiting in the buffer, up to `limit`;
// returns the new count and moves `last` to the run's last byte. A skim
// (kStore false) counts the bytes without copying them.
template <bool kStore>
int copy_string_run(SourceFile& src, char* text, int count, int limit, SymbolEdge& last) {
    const DosSpan span = dos_span(src.stream);
    const int32_t room = limit - count;
    if (room <= 0) return count;
    int32_t taken = string_run_length(span.bytes);
    // Bytes past the room are left for the full text's own path.
    if (taken > room) taken = room;
    if (taken == 0) return count;
    if constexpr (kStore) std::memcpy(text + count, span.bytes, static_cast<size_t>(taken));
    last = run_end_edge(src, span, taken);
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
    if (b == '\n') count_newlines(src, 1, src.stream.base + src.stream.pos);
    return b;
}

// Skips the separators waiting in the buffer, counting their newlines, and
// returns the character after them, its offset noted as the symbol's begin.
// Comments between the separators that lie in the buffer are passed over
// here too, so the separators behind them are taken in the same run.
int skip_separators(SourceFile& src) {
    DosSpan span = dos_span(src.stream);
    int32_t taken = 0;
    for (;;) {
        int32_t newlines = 0;
        int32_t line_start = 0; // in the span, behind its last newline
        while (char_is(span.bytes[taken], kClassSeparator)) {
            if (span.bytes[taken] == '\n') {
                ++newlines;
                line_start = taken + 1;
            }
            ++taken;
        }
        if (newlines != 0) count_newlines(src, newlines, span_offset(src, span) + line_start);
        const uint8_t b = span.bytes[taken];
        if (kDirectByte[b]) {
            dos_skip(src.stream, taken + 1);
            if (b == '\n') count_newlines(src, 1, src.stream.base + src.stream.pos);
            src.symbol.begin.offset = src.stream.base + src.stream.pos - 1;
            return b;
        }
        // A byte behind the '/' can be looked at: the span ends in a Ctrl-Z.
        // A comment an observer wants told goes the way of read_char, which tells it.
        if (b != '/' || span.bytes[taken + 1] != '*' || src.observer.comment != nullptr) break;
        dos_skip(src.stream, taken + 2);
        if (!skip_comment_in_buffer(src)) {
            const int ch = read_char_in_comment(src);
            src.symbol.begin.offset = dos_last_start(src.stream);
            return ch;
        }
        span = dos_span(src.stream);
        taken = 0;
    }
    dos_skip(src.stream, taken);
    const int ch = read_char(src);
    src.symbol.begin.offset = dos_last_start(src.stream);
    return ch;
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

// Adds the digits waiting in the buffer and returns the character after them;
// the symbol ends at the last digit.
int take_digit_run(NumberText& num, Symbol& sym, SourceFile& src) {
    const DosSpan span = dos_span(src.stream);
    int32_t taken = 0;
    while (char_is(span.bytes[taken], kClassDigit))
        add_digit(num, sym, span.bytes[taken++]);
    if (taken != 0) end_at_run(src, span, taken);
    return take_run_and_next(src, span, taken);
}

void scan_number(SourceFile& src, Symbol& sym, int ch) {
    const bool negative = ch == '-';
    if (char_is(ch, kClassSign)) {
        ch = read_char(src);
        // A sign without digits is a number of its own.
        if (char_is(ch, kClassDigit)) src.symbol.end = last_char_edge(src);
    }
    sym.type = SymbolType::NUM;
    NumberText num{0, 0};
    while (char_is(ch, kClassDigit)) {
        add_digit(num, sym, ch);
        ch = take_digit_run(num, sym, src);
        if (!char_is(ch, kClassDigit)) break;
        // A digit after a comment, or from behind a refill.
        src.symbol.end = last_char_edge(src);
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
// The symbol's end moves to the run's last byte.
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
    if (taken != 0) end_at_run(src, span, taken);
    return take_run_and_next(src, span, taken);
}

void scan_word(SourceFile& src, Symbol& sym, int ch) {
    int count = 0;
    // A word that meets the end of input ends there; the next scan meets it again.
    while (ch >= 0 && !char_is(ch, kClassSeparator)) {
        if (count < kSymbolTextMax) sym.text[count++] = static_cast<char>(to_lower(ch));
        ch = take_word_run(count, sym, src);
        if (ch < 0 || char_is(ch, kClassSeparator)) break;
        // A word byte after a comment, or from behind a refill.
        src.symbol.end = last_char_edge(src);
    }
    sym.text[count] = '\0';
    lookup_keyword_sized(sym, count);
}

// Tells the observer of a symbol read for the first time; the scan's result 0.
[[gnu::noinline]] int16_t tell_observer(const SourceFile& src, const Symbol& sym) {
    if (src.symbol.begin.offset < src.reread_until) return 0;
    const ReportPlace place = symbol_place(src);
    src.observer.seen(src.observer.state, sym, place);
    return 0;
}

// The scan's result 0, once the observer has been told of the symbol.
int16_t symbol_read(const SourceFile& src, const Symbol& sym) {
    if (src.observer.seen != nullptr) [[unlikely]]
        return tell_observer(src, sym);
    return 0;
}

[[gnu::cold, gnu::noinline]] void report_unknown(const SourceFile& src, int ch) {
    report(src, ReportId::UNKNOWN_CHAR, char_place(src), ReportChar{ch}, src.line);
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

// read_string, or a skim of the same string (kStore false) that stores none
// of its text. The symbol's end is its closing quote; for a string without one, the last
// character stored, or the opening quote when none was.
template <bool kStore>
int16_t read_string_as(SourceFile& src, char* text, int capacity) {
    if (capacity < 1) return 0;
    const int limit = capacity - 1;
    int count = 0;
    SymbolEdge last = src.symbol.end;
    for (;;) {
        count = copy_string_run<kStore>(src, text, count, limit, last);
        // The common end: the closing quote right behind the run.
        if (count < limit && src.stream.put_back_count == 0 &&
            src.stream.buf[src.stream.pos] == '"') {
            last.offset = src.stream.base + src.stream.pos;
            last.line_offset = src.line_offset;
            last.line = src.line;
            dos_skip(src.stream, 1);
            break;
        }
        const int ch = read_char(src);
        if (count < limit && !char_is(ch, kClassStringStop) && ch >= 0) {
            if constexpr (kStore) text[count] = static_cast<char>(ch);
            ++count;
            last = last_char_edge(src);
            continue;
        }
        // A string cut off by the end of input is delivered with what was read.
        if (ch < 0) break;
        if (count >= limit) {
            // A full text only looks for its closing quote.
            if (ch == '"') {
                last = last_char_edge(src);
                break;
            }
            skip_full_text_run(src);
            continue;
        }
        if (ch == '\n') {
            src.symbol.end = last;
            report(src, ReportId::STRING_NEWLINE, symbol_place(src), src.line);
            break;
        }
        if (ch == '"') {
            last = last_char_edge(src);
            break;
        }
        const int byte = read_escape(src);
        if (byte == kNoEscapeValue) continue;
        if constexpr (kStore) text[count] = static_cast<char>(byte);
        ++count;
        // An escape that ends with a line feed keeps the end where it was.
        if (const SymbolEdge here = last_char_edge(src); here.offset >= here.line_offset)
            last = here;
    }
    src.symbol.end = last;
    if constexpr (kStore) text[count] = '\0';
    return 0;
}

// Ends a symbol whose first byte is buf[first] and last buf[last], as
// scan_symbol would: the byte behind it, a direct one, is taken and dropped
// as the character that ended the symbol.
void take_symbol_at(SourceFile& src, int32_t first, int32_t last) {
    DosTextStream& s = src.stream;
    src.symbol.begin.offset = s.base + first;
    src.symbol.begin.line_offset = src.line_offset;
    src.symbol.begin.line = src.line;
    src.symbol.end.offset = s.base + last;
    src.symbol.end.line = 0;
    s.pos = last + 2;
    if (s.buf[last + 1] == '\n') count_newlines(src, 1, s.base + s.pos);
}

// scan_number for a number without sign whose digits and the byte behind them
// lie in the buffer, the first digit at buf[first]. False, taking nothing,
// when a comment, a CR, a Ctrl-Z or the buffer's end follows the digits.
[[gnu::always_inline]] inline bool scan_number_in_buffer(SourceFile& src, Symbol& sym,
                                                         int32_t first) {
    const uint8_t* buf = src.stream.buf;
    int32_t end = first;
    uint16_t value = 0;
    while (char_is(buf[end], kClassDigit)) {
        // Numbers are 16 bits wide: the value runs on modulo 65536.
        value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(buf[end] - '0'));
        ++end;
    }
    if (!kDirectByte[buf[end]]) return false;
    const int32_t kept = end - first < kSymbolTextMax ? end - first : kSymbolTextMax;
    std::memcpy(sym.text, buf + first, static_cast<size_t>(kept));
    sym.text[kept] = '\0';
    sym.type = SymbolType::NUM;
    sym.value = static_cast<int16_t>(value);
    take_symbol_at(src, first, end - 1);
    return true;
}

// The run of word bytes at the start of `bytes`: its length.
int32_t word_run_length(const uint8_t* bytes) {
    return find_stop<' ', '\t', '\n', '/', kDosCarriageReturn, kDosEndOfText>(bytes);
}
static_assert(
    stops_end_runs_of<' ', '\t', '\n', '/', kDosCarriageReturn, kDosEndOfText>(kWordRunByte),
    "word_run_length stops where kWordRunByte does");

// A word of more than 16 bytes, lower-cased into the symbol up to the 512
// kept. Out of line: its copy loop would take registers from the fast path.
[[gnu::noinline]] void store_long_word(Symbol& sym, const uint8_t* bytes, int32_t length) {
    const int32_t kept = length < kSymbolTextMax ? length : kSymbolTextMax;
    for (int32_t i = 0; i < kept; ++i)
        sym.text[i] = static_cast<char>(kLowerByte[bytes[i]]);
    sym.text[kept] = '\0';
    lookup_keyword_sized(sym, kept);
}

// scan_word for a word whose bytes and the separator behind them lie in the
// buffer, the first at buf[first]. False, taking nothing, otherwise. A word
// of up to 16 bytes is lower-cased and matched as two words of 8 bytes.
[[gnu::always_inline]] inline bool scan_word_in_buffer(SourceFile& src, Symbol& sym,
                                                       int32_t first) {
    const uint8_t* buf = src.stream.buf;
    const int32_t length = word_run_length(buf + first);
    if (!char_is(buf[first + length], kClassSeparator)) return false;
    if (length <= kKeywordLengthMax) {
        uint64_t low;
        uint64_t high;
        std::memcpy(&low, buf + first, 8);
        std::memcpy(&high, buf + first + 8, 8);
        low = lower_word(low_bytes(low, length));
        high = length > 8 ? lower_word(low_bytes(high, length - 8)) : 0;
        // The zero bytes behind the word fall inside the text's 513.
        std::memcpy(sym.text, &low, 8);
        std::memcpy(sym.text + 8, &high, 8);
        sym.text[length] = '\0';
        lookup_keyword_words(sym, low, high, length);
    } else {
        store_long_word(sym, buf + first, length);
    }
    take_symbol_at(src, first, first + length - 1);
    return true;
}

// What the first byte of a symbol starts, for the fast path's switch.
enum class FirstByte : uint8_t { OTHER, DIGIT, LETTER, QUOTE };

constexpr std::array<FirstByte, 256> make_first_bytes() {
    std::array<FirstByte, 256> first{};
    for (int b = 0; b < 256; ++b) {
        if (char_is(b, kClassDigit)) first[static_cast<unsigned>(b)] = FirstByte::DIGIT;
        if (char_is(b, kClassLetter)) first[static_cast<unsigned>(b)] = FirstByte::LETTER;
        if (char_is(b, kClassQuote)) first[static_cast<unsigned>(b)] = FirstByte::QUOTE;
    }
    return first;
}

inline constexpr std::array<FirstByte, 256> kFirstByte = make_first_bytes();

// How far the fast path got.
enum class FastScan : uint8_t {
    DONE,    // the symbol was read
    SLOW,    // separators taken; the general path reads on from there
    COMMENT, // separators taken up to a "/*"
    STRING,  // separators taken up to a string's opening quote
};

// The separators that lie in the buffer, taken as skip_separators takes
// them; the index of the byte behind them.
[[gnu::always_inline]] inline int32_t skip_separators_in_buffer(SourceFile& src) {
    DosTextStream& s = src.stream;
    int32_t pos = s.pos;
    int32_t newlines = 0;
    int32_t line_start = 0; // behind the last newline
    for (; char_is(s.buf[pos], kClassSeparator); ++pos)
        if (s.buf[pos] == '\n') {
            ++newlines;
            line_start = pos + 1;
        }
    s.pos = pos;
    if (newlines != 0) count_newlines(src, newlines, s.base + line_start);
    return pos;
}

// The first '*', newline, CR or Ctrl-Z of a comment's body: its index in `bytes`.
int32_t comment_stop(const uint8_t* bytes) {
    return find_stop<'*', '\n', kDosCarriageReturn, kDosEndOfText>(bytes);
}

// The fast path of scan_symbol while no put-back character waits: a number
// without sign or a word whose bytes lie in the buffer, behind separators and
// one-line comments. Only a word of more than 16 bytes makes a call here:
// strings and the other comments go on in the functions below, which
// scan_symbol_as calls last, so that the number and word paths keep few
// values across calls and save few registers.
[[gnu::always_inline]] inline FastScan scan_in_buffer(SourceFile& src, Symbol& sym) {
    DosTextStream& s = src.stream;
    if (s.put_back_count != 0) return FastScan::SLOW;
    for (;;) {
        const int32_t pos = skip_separators_in_buffer(src);
        switch (kFirstByte[s.buf[pos]]) {
        case FirstByte::DIGIT:
            return scan_number_in_buffer(src, sym, pos) ? FastScan::DONE : FastScan::SLOW;
        case FirstByte::LETTER:
            return scan_word_in_buffer(src, sym, pos) ? FastScan::DONE : FastScan::SLOW;
        case FirstByte::QUOTE: return FastScan::STRING;
        case FirstByte::OTHER: break;
        }
        // A byte behind the '/' can be looked at: the buffer ends in a Ctrl-Z.
        if (s.buf[pos] != '/' || s.buf[pos + 1] != '*') return FastScan::SLOW;
        const int32_t stop = pos + 2 + comment_stop(s.buf + pos + 2);
        // A comment on one line, "*/" in the buffer, is passed over here;
        // skip_comment_in_buffer takes every other one.
        if (s.buf[stop] != '*' || s.buf[stop + 1] != '/' || src.observer.comment != nullptr)
            return FastScan::COMMENT;
        s.pos = stop + 2;
    }
}

// scan_symbol's general path, from the character `ch` that skip_separators
// returned. Out of line, as are the fast path's other continuations, so that
// their registers are not saved for every symbol.
[[gnu::noinline]] int16_t scan_from(SourceFile& src, Symbol& sym, int ch) {
    for (;; ch = skip_separators(src)) {
        if (ch < 0) {
            // The end of input stands where input ends, as its own report places it.
            src.symbol.begin = SymbolEdge{dos_tell(src.stream), src.line_offset, src.line};
            src.symbol.end = src.symbol.begin;
            src.symbol.end.line = 0;
            sym.type = SymbolType::NULL_;
            return 1;
        }
        // A separator that read_char handed out, after a comment or from the store.
        if (char_is(ch, kClassSeparator)) continue;
        src.symbol.begin.line_offset = src.line_offset;
        src.symbol.begin.line = src.line;
        src.symbol.end.offset = src.symbol.begin.offset;
        src.symbol.end.line = 0; // on the begin's line until a newline is read inside the symbol
        if (char_is(ch, kClassDigit | kClassSign)) {
            scan_number(src, sym, ch);
            return symbol_read(src, sym);
        }
        if (char_is(ch, kClassLetter)) {
            scan_word(src, sym, ch);
            return symbol_read(src, sym);
        }
        if (char_is(ch, kClassQuote)) {
            sym.type = SymbolType::STRING;
            read_string(src, sym.text, kStringCapacity);
            return symbol_read(src, sym);
        }
        report_unknown(src, ch);
    }
}

template <bool kStore>
int16_t scan_symbol_as(SourceFile& src, Symbol& sym);

[[gnu::noinline]] int16_t scan_slow(SourceFile& src, Symbol& sym) {
    return scan_from(src, sym, skip_separators(src));
}

// A string whose opening quote is the next byte of the buffer. It is skimmed
// where kStore is false and no observer wants its text.
template <bool kStore>
[[gnu::noinline]] int16_t scan_string_in_buffer(SourceFile& src, Symbol& sym) {
    DosTextStream& s = src.stream;
    src.symbol.begin.offset = s.base + s.pos;
    src.symbol.begin.line_offset = src.line_offset;
    src.symbol.begin.line = src.line;
    src.symbol.end.offset = src.symbol.begin.offset;
    src.symbol.end.line = 0;
    ++s.pos;
    sym.type = SymbolType::STRING;
    if (kStore || (src.observer.seen != nullptr && !src.observer.skims))
        read_string_as<true>(src, sym.text, kStringCapacity);
    else
        read_string_as<false>(src, sym.text, kStringCapacity);
    return symbol_read(src, sym);
}

// A comment whose "/*" is the next two bytes of the buffer, then the symbol behind it.
template <bool kStore>
[[gnu::noinline]] int16_t scan_after_comment(SourceFile& src, Symbol& sym) {
    const int64_t first = src.stream.base + src.stream.pos;
    src.stream.pos += 2;
    if (skip_comment_in_buffer(src)) {
        note_comment(src, first, src.stream.base + src.stream.pos - 1);
        return scan_symbol_as<kStore>(src, sym);
    }
    note_comment_start(src, first);
    // As skip_separators goes on inside a comment.
    const int ch = read_char_in_comment(src);
    src.symbol.begin.offset = dos_last_start(src.stream);
    return scan_from(src, sym, ch);
}

// Inlined into scan_symbol and skim_symbol, where every call it makes is the last thing done.
template <bool kStore>
[[gnu::always_inline]] inline int16_t scan_symbol_as(SourceFile& src, Symbol& sym) {
    switch (scan_in_buffer(src, sym)) {
    case FastScan::DONE: return symbol_read(src, sym);
    case FastScan::SLOW: return scan_slow(src, sym);
    case FastScan::COMMENT: return scan_after_comment<kStore>(src, sym);
    case FastScan::STRING: return scan_string_in_buffer<kStore>(src, sym);
    }
    return 0;
}

} // namespace

int16_t scan_symbol(SourceFile& src, Symbol& sym) {
    return scan_symbol_as<true>(src, sym);
}

// The general path stores a string's text all the same: it is there for no
// one, and a skim differs from a scan in nothing else.
int16_t skim_symbol(SourceFile& src, Symbol& sym) {
    return scan_symbol_as<false>(src, sym);
}

int16_t read_string(SourceFile& src, char* text, int capacity) {
    return read_string_as<true>(src, text, capacity);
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

/*
 * Builds reports from an id, a place and arguments, and hands them to the source's sink, or to the
 * classic printer when the sink has no emit function. Calls enter at report_args or
 * report_args_extra, pass let_through and are filled in by send_report. The table's texts are cut
 * into pieces at compile time, which format_report joins with the arguments in the caller's
 * buffer. The state in src.gate decides what a recovering compile still shows, so the order of
 * reports matters.
 */
#include "script/report.h"

#include <cstring>

#include "script/console.h"
#include "script/decimal.h"

namespace {

// Indexed by the value of a ReportId, so the rows must stand in the order of those values.
// kCompiledRows expands the same list and keeps the same order.
constexpr ReportRow kRows[] = {
#define VELK_REPORT_ROW(id, severity, classic_err, classic_out, clearer)                           \
    {#id, ReportSeverity::severity, classic_err, classic_out, clearer},
    VELK_REPORTS(VELK_REPORT_ROW)
#undef VELK_REPORT_ROW
};

static_assert(sizeof kRows / sizeof kRows[0] == kReportCount);

// A text of the table cut into pieces once, at compile time: each piece is a
// run of literal bytes, then at most one conversion.
struct FormatPiece {
    // Points into the table's own text and is not NUL-terminated at `length`.
    const char* literal;
    int16_t length;
    char conversion; // 0: none
    // Index into Report::args, counted from 0; without meaning when `conversion` is 0.
    int8_t arg;
};

// The tail behind the last conversion takes a piece too, even when empty, so a text has room for
// seven conversions and "%%" pairs together.
inline constexpr int kFormatPiecesMax = 8;

struct CompiledFormat {
    FormatPiece pieces[kFormatPiecesMax];
    int16_t count;
    bool fits; // every piece of the text found room
};

// Cuts a text by the same rules that format_report_text applies at run time, so a change to one
// belongs in both. For example, "50%% of %d" becomes "50%", then " of " with conversion 'd' and
// argument 0, then an empty tail. A null text gives no pieces and formats as an empty string.
constexpr CompiledFormat compile_format(const char* format) {
    CompiledFormat compiled{};
    compiled.fits = true;
    if (format == nullptr) return compiled;
    const char* literal = format;
    int next = 0;
    const auto add = [&](const char* end, char conversion, int arg) {
        if (compiled.count == kFormatPiecesMax) {
            compiled.fits = false;
            return;
        }
        compiled.pieces[compiled.count++] = FormatPiece{
            literal, static_cast<int16_t>(end - literal), conversion, static_cast<int8_t>(arg)};
    };
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            // The first '%' stays in the literal; the second is skipped.
            add(p + 1, 0, 0);
            p += 2;
            literal = p;
            continue;
        }
        const char* conversion = p + 1;
        // A numbered conversion uses up a turn as well: in "%2$s %d" both conversions take the
        // argument at index 1.
        int arg = next++;
        if (*conversion >= '1' && *conversion <= '9' && conversion[1] == '$') {
            arg = *conversion - '1';
            conversion += 2;
        }
        // A '%' that ends the text is dropped: `p` still points at it, so the tail stops just
        // before it.
        if (*conversion == '\0') break;
        add(p, *conversion, arg);
        p = conversion + 1;
        literal = p;
    }
    add(p, 0, 0);
    return compiled;
}

struct CompiledRow {
    CompiledFormat classic_err;
    CompiledFormat classic_out;
    CompiledFormat clearer;
};

constexpr CompiledRow kCompiledRows[] = {
#define VELK_REPORT_COMPILED(id, severity, classic_err, classic_out, clearer)                      \
    {compile_format(classic_err), compile_format(classic_out), compile_format(clearer)},
    VELK_REPORTS(VELK_REPORT_COMPILED)
#undef VELK_REPORT_COMPILED
};

// Turns a text that overflows its pieces into a build error, as compile_format itself only clears
// `fits` and drops the rest.
constexpr bool every_text_fits() {
    for (const CompiledRow& row : kCompiledRows)
        if (!row.classic_err.fits || !row.classic_out.fits || !row.clearer.fits) return false;
    return true;
}

static_assert(every_text_fits(), "a text of the table has too many conversions");

// Longest part of a text or a word that a clearer text quotes.
constexpr int kQuotedMax = 40;

// A text being formatted into a caller's buffer, cut at its capacity.
struct TextOut {
    char* bytes;
    size_t capacity; // room for the text and its NUL
    // Stays at most capacity - 1, so the closing NUL has a place. The put functions rely on a
    // capacity of at least 1, which is why both formatters return early on 0.
    size_t length;
};

void put(TextOut& out, char c) {
    if (out.length + 1 < out.capacity) out.bytes[out.length++] = c;
}

void put(TextOut& out, const char* text, size_t size) {
    // Cannot wrap below zero while `length` keeps to its bound; what does not fit is cut without
    // notice.
    const size_t room = out.capacity - 1 - out.length;
    const size_t taken = size < room ? size : room;
    std::memcpy(out.bytes + out.length, text, taken);
    out.length += taken;
}

void put(TextOut& out, const char* text) {
    put(out, text, std::strlen(text));
}

void put_decimal(TextOut& out, int64_t value) {
    char digits[kDecimalDigitsMax];
    const char* first = decimal_before(digits + sizeof digits, value);
    put(out, first, static_cast<size_t>(digits + sizeof digits - first));
}

// Prints the low eight bits only, as two digits: 10 gives "0A".
void put_hex_byte(TextOut& out, int byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    put(out, kHex[(byte >> 4) & 0xF]);
    put(out, kHex[byte & 0xF]);
}

// Up to kQuotedMax bytes of `text`, control bytes and bytes from 128 up as \xHH.
void put_quoted(TextOut& out, const char* text) {
    int shown = 0;
    for (const char* p = text; *p != '\0'; ++p, ++shown) {
        // Counts bytes of `text`, not of output: 40 bytes are shown whole, and a 41st brings the
        // "...". One escaped byte takes four characters, so the result can reach 163.
        if (shown == kQuotedMax) {
            put(out, "...");
            return;
        }
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 32 || byte >= 127) {
            put(out, "\\x");
            put_hex_byte(out, byte);
        } else {
            put(out, static_cast<char>(byte));
        }
    }
}

// The keyword of a keyword type, or nullptr.
const char* keyword_of(SymbolType type) {
    for (const KeywordRow& row : keyword_table)
        if (row.type == type) return row.keyword;
    return nullptr;
}

void put_type_in_words(TextOut& out, SymbolType type) {
    switch (type) {
    case SymbolType::NULL_: put(out, "the end of input"); return;
    case SymbolType::UNKNOWN: put(out, "an unknown symbol"); return;
    case SymbolType::NUM: put(out, "a number"); return;
    case SymbolType::STRING: put(out, "a string"); return;
    case SymbolType::UKSTRING: put(out, "a bare word"); return;
    default: break;
    }
    const char* keyword = keyword_of(type);
    put(out, '\'');
    // A type with no words above and no row in keyword_table shows as '?'.
    put(out, keyword != nullptr ? keyword : "?");
    put(out, '\'');
}

void put_symbol_in_words(TextOut& out, const Symbol& sym) {
    switch (sym.type) {
    case SymbolType::NUM:
        put(out, "the number ");
        put_decimal(out, sym.value);
        return;
    case SymbolType::STRING:
        put(out, "the string \"");
        put_quoted(out, sym.text);
        put(out, '"');
        return;
    case SymbolType::UKSTRING:
        put(out, "the word '");
        put_quoted(out, sym.text);
        put(out, '\'');
        return;
    default: put_type_in_words(out, sym.type); return;
    }
}

void put_char_in_words(TextOut& out, int ch) {
    // A space is left out of the quoted form, where it would be hard to see, and comes out as
    // "byte 0x20".
    if (ch > 32 && ch < 127) {
        put(out, '\'');
        put(out, static_cast<char>(ch));
        put(out, '\'');
        return;
    }
    put(out, "byte 0x");
    put_hex_byte(out, ch);
}

// The piece the expected-symbol line prints for a type: " NAME ", or nothing.
void put_type_piece(TextOut& out, SymbolType type) {
    const char* name = symbol_type_name(type);
    if (name == nullptr) return;
    put(out, ' ');
    put(out, name);
    put(out, ' ');
}

// What the "Symbol is" line prints after those words.
void put_symbol_piece(TextOut& out, const Symbol& sym) {
    const char* name = symbol_type_name(sym.type);
    if (name == nullptr) return;
    put(out, ' ');
    put(out, name);
    switch (sym.type) {
    case SymbolType::NUM:
        put(out, ' ');
        put_decimal(out, sym.value);
        return;
    case SymbolType::STRING:
    case SymbolType::UKSTRING:
        put(out, ' ');
        put(out, sym.text);
        return;
    default: put(out, ' '); return;
    }
}

// A conversion whose argument is of another kind prints nothing.
bool is_number(const ReportArg& arg) {
    return arg.kind != ReportArgKind::TEXT && arg.kind != ReportArgKind::SYMBOL;
}

// `arg` must match the conversion: numbers for d, i, u, c, P, T and C, a text for s, a symbol for
// F and Y. A mismatch, a null pointer or an unknown letter adds nothing and leaves the rest of the
// text intact.
void put_conversion(TextOut& out, char conversion, const ReportArg& arg) {
    // Conversions of numbers first: they are what most reports print.
    if (conversion == 'd' || conversion == 'i') {
        if (is_number(arg)) put_decimal(out, arg.number);
        return;
    }
    if (conversion == 'c') {
        if (is_number(arg)) put(out, static_cast<char>(arg.number));
        return;
    }
    const bool number = is_number(arg);
    const bool text = arg.kind == ReportArgKind::TEXT && arg.text != nullptr;
    const bool symbol = arg.kind == ReportArgKind::SYMBOL && arg.symbol != nullptr;
    switch (conversion) {
    case 'd':
    case 'i':
        if (number) put_decimal(out, arg.number);
        return;
    case 'u':
        // Read as unsigned 32 bits: -1 prints as 4294967295.
        if (number) put_decimal(out, static_cast<uint32_t>(arg.number));
        return;
    case 'c':
        if (number) put(out, static_cast<char>(arg.number));
        return;
    case 's':
        if (text) put(out, arg.text);
        return;
    case 'P':
        if (number) put_type_piece(out, static_cast<SymbolType>(arg.number));
        return;
    case 'T':
        if (number) put_type_in_words(out, static_cast<SymbolType>(arg.number));
        return;
    case 'C':
        if (number) put_char_in_words(out, arg.number);
        return;
    case 'F':
        if (symbol) put_symbol_piece(out, *arg.symbol);
        return;
    case 'Y':
        if (symbol) put_symbol_in_words(out, *arg.symbol);
        return;
    default: return;
    }
}

SourcePoint point_of(const SymbolEdge& edge) {
    // Columns count bytes from 1: offset 120 on a line that starts at 100 is column 21. An offset
    // before the line start gives column 1.
    int64_t column = edge.offset - edge.line_offset + 1;
    if (column < 1) column = 1;
    if (column > INT32_MAX) column = INT32_MAX;
    return SourcePoint{edge.line, static_cast<int32_t>(column), edge.offset, edge.line_offset};
}

ReportPlace place_of(const SymbolEdge& begin, const SymbolEdge& end, int32_t classic_line) {
    SymbolEdge last = end;
    if (last.line == 0) {
        last.line = begin.line;
        last.line_offset = begin.line_offset;
    }
    return ReportPlace{point_of(begin), point_of(last), classic_line, true};
}

} // namespace

const ReportRow& report_row(ReportId id) {
    return kRows[static_cast<int>(id)];
}

const char* report_severity_name(ReportSeverity severity) {
    switch (severity) {
    case ReportSeverity::ERROR: return "error";
    case ReportSeverity::WARNING: return "warning";
    case ReportSeverity::NOTE: return "note";
    case ReportSeverity::RESULT: return "result";
    }
    // Reached only by a value outside the enum.
    return "error";
}

// Formats a text given at run time; `format` must not be null. Returns the length written, without
// the NUL, so a cut text gives capacity - 1 and not the length it needed.
size_t format_report_text(const Report& report, const char* format, char* out, size_t capacity) {
    if (capacity == 0) return 0;
    TextOut text{out, capacity, 0};
    int next = 0;
    for (const char* p = format; *p != '\0';) {
        // The bytes up to the next conversion go in one copy.
        const char* percent = std::strchr(p, '%');
        if (percent == nullptr) {
            put(text, p);
            break;
        }
        put(text, p, static_cast<size_t>(percent - p));
        p = percent + 1;
        if (*p == '%') {
            put(text, '%');
            ++p;
            continue;
        }
        int index = next++;
        if (*p >= '1' && *p <= '9' && p[1] == '$') {
            index = *p - '1';
            p += 2;
        }
        if (*p == '\0') break;
        // A conversion without an argument prints nothing, but the text around it stays.
        if (index < report.arg_count) put_conversion(text, *p, report.args[index]);
        ++p;
    }
    out[text.length] = '\0';
    return text.length;
}

namespace {

size_t format_compiled(const Report& report, const CompiledFormat& format, char* out,
                       size_t capacity) {
    if (capacity == 0) return 0;
    TextOut text{out, capacity, 0};
    // Room for a piece's literal and a number or a character behind it.
    constexpr size_t kConversionRoom = 24;
    for (int i = 0; i < format.count; ++i) {
        const FormatPiece& piece = format.pieces[i];
        const auto length = static_cast<size_t>(piece.length);
        // One check covers the literal, a character and the NUL, so the copies below need no
        // bounds of their own. With capacity 100 and length 60, a literal of 10 passes (94 < 100)
        // and one of 16 does not; that one goes through the bounded put.
        const bool room = text.length + length + kConversionRoom < text.capacity;
        if (room) {
            std::memcpy(text.bytes + text.length, piece.literal, length);
            text.length += length;
        } else {
            put(text, piece.literal, length);
        }
        // The literal is already out, so only the missing conversion is left out.
        if (piece.conversion == 0 || piece.arg >= report.arg_count) continue;
        const ReportArg& arg = report.args[piece.arg];
        if (room && piece.conversion == 'c' && is_number(arg)) {
            text.bytes[text.length++] = static_cast<char>(arg.number);
            continue;
        }
        put_conversion(text, piece.conversion, arg);
    }
    out[text.length] = '\0';
    return text.length;
}

const CompiledFormat& compiled_form(ReportId id, ReportForm form) {
    const CompiledRow& row = kCompiledRows[static_cast<int>(id)];
    switch (form) {
    case ReportForm::CLASSIC_ERR: return row.classic_err;
    case ReportForm::CLASSIC_OUT: return row.classic_out;
    case ReportForm::CLEARER: break;
    }
    return row.clearer;
}

} // namespace

size_t format_report(const Report& report, ReportForm form, char* out, size_t capacity) {
    return format_compiled(report, compiled_form(report.id, form), out, capacity);
}

// The unnamed pointer is there to match the sink's emit call. A row can have either classic text,
// both or neither; a null one is skipped, so that no empty write is made.
void classic_emit(void*, const Report& report) {
    const ReportRow& row = report_row(report.id);
    char text[kReportTextCapacity];
    if (row.classic_err != nullptr) {
        const size_t size = format_report(report, ReportForm::CLASSIC_ERR, text, sizeof text);
        console_write(ConsoleStream::ERR, text, size);
    }
    if (row.classic_out != nullptr) {
        const size_t size = format_report(report, ReportForm::CLASSIC_OUT, text, sizeof text);
        console_write(ConsoleStream::OUT, text, size);
    }
}

void emit_report(const ReportSink& sink, Report& report) {
    if (sink.emit != nullptr)
        sink.emit(sink.state, report);
    else
        classic_emit(nullptr, report);
}

namespace {

// A recovering compile passes its limit of errors: one note at the error that
// passed it, and the reading ends there, so that nothing more is compiled.
[[gnu::cold]] void stop_at_limit(const SourceFile& src, const ReportPlace& place) {
    Report note{};
    note.id = ReportId::TOO_MANY_ERRORS;
    note.severity = report_row(note.id).severity;
    note.script = src.name;
    note.place = place;
    // Lives only until this function returns, so a sink that keeps a report must copy its
    // arguments.
    const ReportArg args[] = {report_arg(static_cast<int>(src.gate.error_limit))};
    note.arg_count = 1;
    note.args = args;
    // Sent straight to the sink: through send_report it would meet the gate that has just refused
    // a report.
    emit_report(src.sink, note);
    // Set before the reading is stopped, so that whatever the readers then report about the early
    // end is dropped.
    src.gate.muted = true;
    // Every caller holds the source it reports about as a plain object of its own.
    stop_reading(const_cast<SourceFile&>(src));
}

// False when a recovering compile makes no such report: it is repeated by the
// reading that follows, it follows from one made before, or the limit is passed.
bool let_through(const SourceFile& src, ReportId id, const ReportPlace& place) {
    // Changes the gate although `src` is const, so even a caller with a read-only source uses up
    // the limit.
    ReportGate& gate = src.gate;
    if (gate.muted) return false;
    // Without recovery nothing is counted or limited.
    if (!gate.recover) return true;
    // The end of input is one fault, however many readers meet it.
    if (id == ReportId::UNEXPECTED_END) {
        if (gate.end_reported) return false;
        gate.end_reported = true;
    }
    // Warnings, notes and results neither count towards the limit nor trigger it.
    if (report_row(id).severity != ReportSeverity::ERROR) return true;
    // A limit of 0 means none. With a limit of 20, twenty errors are shown, and the 21st is
    // replaced by the note.
    if (gate.error_limit > 0 && gate.errors_shown >= gate.error_limit) {
        stop_at_limit(src, place);
        return false;
    }
    ++gate.errors_shown;
    return true;
}

void send_report(const SourceFile& src, ReportId id, const ReportPlace& place, int32_t system_error,
                 const ReportArg* args, int count, const ReportExtra& extra) {
    // A refused report leaves no trace here, yet the functions that return an ErrorCount still
    // count their error.
    if (!let_through(src, id, place)) return;
    // Declared without an initializer, so a field added to Report needs its own assignment below.
    Report report;
    report.id = id;
    report.severity = report_row(id).severity;
    report.script = src.name;
    report.place = place;
    // A report without a place is judged by the offset of the next unread character.
    const int64_t at = place.known ? place.begin.offset : dos_tell(src.stream);
    // Marks a report from a stretch that is read again: with reread_until at 500, offset 480 is
    // marked and 500 is not.
    report.reread = at < src.reread_until;
    report.system_error = system_error;
    report.arg_count = static_cast<int16_t>(count);
    report.args = args;
    report.related = extra.related;
    report.fix = extra.fix;
    emit_report(src.sink, report);
}

} // namespace

void report_args_extra(const SourceFile& src, ReportId id, const ReportPlace& place,
                       const ReportExtra& extra, const ReportArg* args, int count) {
    send_report(src, id, place, 0, args, count, extra);
}

void report_args(const SourceFile& src, ReportId id, const ReportPlace& place, int32_t system_error,
                 const ReportArg* args, int count) {
    // The extra's place is left unknown and its fix null, so the report carries neither.
    send_report(src, id, place, system_error, args, count, ReportExtra{ReportPlace{}, nullptr});
}

// Uses the edges stored in the source, so it names the symbol read last; for an earlier one, keep
// its span and call span_place. The classic line is the reader's current line, which may lie
// behind the symbol's own.
ReportPlace symbol_place(const SourceFile& src) {
    return place_of(src.symbol.begin, src.symbol.end, src.line);
}

ReportPlace span_place(const SourceFile& src, const SymbolSpan& span) {
    return place_of(span.begin, span.end, src.line);
}

// Begin and end are the same edge: that of the character delivered last.
ReportPlace char_place(const SourceFile& src) {
    const SymbolEdge here = last_char_edge(src);
    return place_of(here, here, src.line);
}

// Names the next character to be read; put-back characters count as unread, so a peek does not
// move the place.
ReportPlace input_place(const SourceFile& src) {
    const SymbolEdge here{dos_tell(src.stream), src.line_offset, src.line};
    return place_of(here, here, src.line);
}

// Even without a position the classic line is kept, for texts that print one.
ReportPlace no_place(const SourceFile& src) {
    return ReportPlace{SourcePoint{}, SourcePoint{}, src.line, false};
}

#include "compiler/color_section.h"

#include <cstring>

#include "compiler/color_file.h"
#include "compiler/compile_script.h"
#include "compiler/output_target.h"
#include "compiler/recovery.h"
#include "script/near_keyword.h"
#include "script/report.h"

namespace format = velkrc::format;

namespace {

// A report about the symbol read last, with no arguments.
void report_here(const SourceFile& src, ReportId id) {
    report(src, id, symbol_place(src));
}

// Reads `output` and the file name, always both; returns the failed expectations.
ErrorCount read_color_output(SourceFile& src, Symbol& name) {
    const ErrorCount errors = expect_symbol(src, name, SymbolType::OUTPUT);
    return add_errors(errors, expect_symbol(src, name, SymbolType::UKSTRING));
}

// A position that holds another symbol takes the most recent number read into
// `sym`, because a symbol keeps its value until the next number.
bool begins_statement(SymbolType type) {
    return type == SymbolType::COLOR || type == SymbolType::VELKCOL || type == SymbolType::END;
}

// Recovering, a statement cut short by the next one's keyword is the fault,
// reported once; the keyword stays at hand and `cut_short` is set.
[[gnu::cold]] void cut_short(const SourceFile& src, const Symbol& sym, ColorSection& section) {
    report(src, ReportId::EXPECTED_SYMBOL, symbol_place(src), SymbolType::NUM, src.line, sym);
    section.cut_short = true;
}

// The recovering read of a number: a statement's keyword in its place is the fault.
inline int16_t read_number_recovering(SourceFile& src, Symbol& sym, ColorSection& section) {
    if (section.cut_short) return sym.value;
    if (scan_symbol(src, sym) != 0) {
        (void)report_end_of_input(src);
        return sym.value;
    }
    if (begins_statement(sym.type)) {
        cut_short(src, sym, section);
        return sym.value;
    }
    if (sym.type != SymbolType::NUM)
        (void)report_mismatch(src, sym, SymbolType::NUM, ReportId::EXPECTED_VALUE);
    warn_if_cut(src, sym, StoredWidth::WORD);
    return sym.value;
}

// Each writing pass has its own copy of the statement writers: the classic
// one pays nothing for the recovering one's checks.
template <bool kRecover>
int16_t read_number(SourceFile& src, Symbol& sym, ColorSection& section) {
    if constexpr (kRecover) return read_number_recovering(src, sym, section);
    (void)expect_symbol_as(src, sym, SymbolType::NUM, ReportId::EXPECTED_VALUE);
    return sym.value;
}

constexpr SymbolType kRgbTypes[] = {SymbolType::PALETTERGB, SymbolType::RGB, SymbolType::WINCOL};
constexpr SymbolType kStatementWords[] = {SymbolType::COLOR, SymbolType::VELKCOL, SymbolType::END};

// False for a symbol that names no RGB type.
bool rgb_type_of(SymbolType type, format::RgbType& rgb_type) {
    switch (type) {
    case SymbolType::PALETTERGB: rgb_type = format::RgbType::palette_rgb; return true;
    case SymbolType::RGB: rgb_type = format::RgbType::rgb; return true;
    case SymbolType::WINCOL: rgb_type = format::RgbType::wincol; return true;
    default: return false;
    }
}

// The listener of the run the section belongs to, if any.
const CompileListener* listener_of(const ColorSection& section) {
    return section.run != nullptr ? section.run->options->listener : nullptr;
}

// The place of the symbol read last when the listener wants it, else nothing.
void note_place(const SourceFile& src, bool tell, ReportPlace& place) {
    if (tell) place = symbol_place(src);
}

// After `color`: returns the errors that end the section, 0 when it goes on.
template <bool kRecover>
ErrorCount write_color_statement(SourceFile& src, ColorSection& section, Symbol& sym) {
    const CompileListener* listener = listener_of(section);
    const bool tell = listener != nullptr && listener->color != nullptr;
    ColorEvent told; // filled only for the listener
    if (tell) told = ColorEvent{};
    note_place(src, tell, told.keyword);
    format::ColorRecord record{};
    record.number = read_number<kRecover>(src, sym, section);
    note_place(src, tell, told.number_place);
    if (section.cut_short) return 1;
    if (get_symbol(src, sym) != 0) {
        report(src, ReportId::COLOR_NO_SYMBOL, input_place(src));
        return 2;
    }
    if (!rgb_type_of(sym.type, record.type) &&
        !(correct_keyword(src, sym, kRgbTypes, 3) && rgb_type_of(sym.type, record.type))) {
        report(src, ReportId::COLOR_NO_RGB_TYPE, symbol_place(src), sym);
        return 1;
    }
    note_place(src, tell, told.type_place);
    record.first = read_number<kRecover>(src, sym, section);
    note_place(src, tell, told.value_places[0]);
    if (record.type != format::RgbType::wincol) {
        record.second = read_number<kRecover>(src, sym, section);
        note_place(src, tell, told.value_places[1]);
        record.third = read_number<kRecover>(src, sym, section);
        note_place(src, tell, told.value_places[2]);
    }
    if (section.cut_short) return 1;
    if (!section.abandon) write_color_record(section.file, section.next_color, record);
    if (tell) {
        told.number = record.number;
        told.rgb_type = static_cast<int16_t>(record.type);
        told.values[0] = record.first;
        told.values[1] = record.second;
        told.values[2] = record.third;
        told.index = static_cast<uint16_t>(section.next_color);
        listener->color(listener->state, told);
    }
    ++section.next_color;
    return 0;
}

// After `velkcol`; 1 when a recovering pass found it cut short.
template <bool kRecover>
ErrorCount write_velkcol_statement(SourceFile& src, ColorSection& section, Symbol& sym) {
    const CompileListener* listener = listener_of(section);
    const bool tell = listener != nullptr && listener->velkcol != nullptr;
    VelkcolEvent told; // filled only for the listener
    if (tell) told = VelkcolEvent{};
    note_place(src, tell, told.keyword);
    format::VelkColorRecord record{};
    record.first = read_number<kRecover>(src, sym, section);
    note_place(src, tell, told.first_place);
    record.second = read_number<kRecover>(src, sym, section);
    note_place(src, tell, told.second_place);
    if (section.cut_short) return 1;
    if (!section.abandon)
        write_velkcol_record(section.file, section.colors, section.next_velkcol, record);
    if (tell) {
        told.first = record.first;
        told.second = record.second;
        told.index = static_cast<uint16_t>(section.next_velkcol);
        listener->velkcol(listener->state, told);
    }
    ++section.next_velkcol;
    return 0;
}

// Ends the section after `errors`, closing the color file.
ErrorCount finish_colors(ColorSection& section, ErrorCount errors) {
    return add_errors(errors, close_color_file(section, false));
}

} // namespace

ErrorCount close_color_file(ColorSection& section, bool complete) {
    const bool written = close_file(section.file);
    if (written && complete) {
        const int64_t records_end = format::color_file_size(section.colors, section.velkcols);
        const OutputStats stats{
            static_cast<int16_t>(format::FileKind::color),
            section.next_color + section.next_velkcol,
            section.colors,
            section.velkcols,
            -1,
            static_cast<uint32_t>(records_end - int64_t{format::kColorHeaderSize})};
        finish_output_file(section.output_handle, &stats);
    } else {
        finish_output_file(section.output_handle, nullptr);
    }
    if (written) return 0;
    report_failure(*section.src, ReportId::CANT_WRITE, no_place(*section.src), section.file.error,
                   section.name);
    return 1;
}

namespace {

// Passes over symbols after a fault, up to the next that begins a statement,
// the one at hand included; false at the end of input.
bool resync_colors(SourceFile& src, Symbol& sym) {
    while (!begins_statement(sym.type))
        if (get_symbol(src, sym) != 0) return false;
    return true;
}

// A recovering section past the count the header can hold: said once, at the
// statement that passes it, and the records are written no more.
void check_statement_count(ColorSection& section, const SourceFile& src, int32_t count,
                           ReportId too_many) {
    if (count < velkrc::format::kMaxColorStatements || section.too_many_told) return;
    report(src, too_many, symbol_place(src), src.line);
    section.too_many_told = true;
    section.abandon = true;
}

// The recovering writing pass: a fault is reported once and the pass reads on
// at the next statement; nothing of the section is kept after one.
ErrorCount write_colors_recovering(SourceFile& src, ColorSection& section) {
    Symbol sym{};
    ErrorCount errors = 0;
    bool at_hand = false;
    for (;;) {
        if (!at_hand && get_symbol(src, sym) != 0)
            return finish_colors(section, add_errors(errors, 1));
        at_hand = false;
        if (!begins_statement(sym.type) && !correct_keyword(src, sym, kStatementWords, 3)) {
            report(src, ReportId::STRAY_STATEMENT, symbol_place(src), sym);
            errors = add_errors(errors, 1);
            section.abandon = true;
            if (!resync_colors(src, sym)) return finish_colors(section, add_errors(errors, 1));
        }
        switch (sym.type) {
        case SymbolType::COLOR: {
            check_statement_count(section, src, section.next_color, ReportId::COLOR_TOO_MANY);
            const ErrorCount fault = write_color_statement<true>(src, section, sym);
            if (fault == 0) break;
            errors = add_errors(errors, fault);
            section.abandon = true;
            section.cut_short = false;
            if (fault > 1) return finish_colors(section, errors); // the input ended
            if (!resync_colors(src, sym)) return finish_colors(section, add_errors(errors, 1));
            at_hand = true;
            break;
        }
        case SymbolType::VELKCOL:
            check_statement_count(section, src, section.next_velkcol, ReportId::VELKCOL_TOO_MANY);
            if (write_velkcol_statement<true>(src, section, sym) == 0) break;
            errors = add_errors(errors, 1);
            section.abandon = true;
            section.cut_short = false;
            at_hand = true;
            break;
        default: {
            const ErrorCount closing = expect_symbol(src, sym, SymbolType::COLOR);
            section.run->event.closed = closing == 0;
            if (closing != 0) leave_closing_symbol(*section.run, sym);
            errors = add_errors(errors, closing);
            const bool complete =
                errors == 0 && !section.abandon && src.gate.errors_shown == section.errors_before;
            return add_errors(errors, close_color_file(section, complete));
        }
        }
    }
}

} // namespace

ErrorCount write_color_statements(SourceFile& src, ColorSection& section) {
    section.src = &src;
    if (section.recover) return write_colors_recovering(src, section);
    // value 0: a number missing before the section's first number is written as 0.
    Symbol sym{};
    for (;;) {
        if (get_symbol(src, sym) != 0) return finish_colors(section, 1);
        switch (sym.type) {
        case SymbolType::COLOR: {
            const ErrorCount errors = write_color_statement<false>(src, section, sym);
            if (errors != 0) return finish_colors(section, errors);
            break;
        }
        case SymbolType::VELKCOL: (void)write_velkcol_statement<false>(src, section, sym); break;
        case SymbolType::END: {
            const ErrorCount errors = expect_symbol(src, sym, SymbolType::COLOR);
            if (section.run != nullptr) section.run->event.closed = errors == 0;
            return add_errors(errors, close_color_file(section, errors == 0));
        }
        default: break; // a stray symbol between statements is skipped
        }
    }
}

namespace {

// The count is read muted: the writing pass reports every fault. When it
// fails, a fault lies in the section, and the writing pass only checks.
ErrorCount compile_colors_recovering(SourceFile& src, ColorSection& section) {
    section.errors_before = src.gate.errors_shown;
    const SourceMark mark = mark_source(src);
    set_muted(src, true);
    const ColorCount counted = count_colors(src, section.colors, section.velkcols);
    set_muted(src, false);
    if (counted != ColorCount::COUNTED) {
        rewind_source(src, mark);
        section.colors = 0;
        section.velkcols = 0;
        section.abandon = true;
    }
    write_color_header(section.file, section.colors, section.velkcols);
    section.next_color = 0;
    section.next_velkcol = 0;
    return write_color_statements(src, section);
}

} // namespace

// Runs under -l exactly as under -c: the color section has no report-only form.
ErrorCount compile_color_section(SourceFile& src, SectionRun& run) {
    Symbol name{};
    const bool recover = run.options->recover;
    if (recover) {
        if (!read_output_line(src, name, run)) return 1;
    } else if (const ErrorCount errors = read_color_output(src, name); errors != 0) {
        report_here(src, ReportId::COLOR_ABORTED);
        return errors;
    }
    note_section_output(src, run, name.text);
    ColorSection section;
    section.src = &src;
    section.run = &run;
    std::memcpy(section.name, name.text, sizeof section.name);
    int reason = 0;
    if (!open_output_file(section.file, section.name, section.output_handle, reason)) {
        report_failure(src, ReportId::CANT_OPEN_OUTPUT, symbol_place(src), reason, section.name);
        if (recover) {
            run.skip_body = true;
            run.skip_from = name.type;
        }
        return 1;
    }
    section.recover = recover;
    if (recover) return compile_colors_recovering(src, section);
    switch (count_colors(src, section.colors, section.velkcols)) {
    case ColorCount::COUNTED: break;
    case ColorCount::FAILED:
        report_here(src, ReportId::COLOR_COUNT_ERROR);
        return finish_colors(section, 1);
    case ColorCount::TOO_MANY: return finish_colors(section, 1);
    }
    write_color_header(section.file, section.colors, section.velkcols);
    section.next_color = 0;
    section.next_velkcol = 0;
    return write_color_statements(src, section);
}

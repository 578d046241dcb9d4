#include "compiler/color_section.h"

#include <cstring>

#include "compiler/color_file.h"
#include "compiler/compile_script.h"
#include "compiler/output_target.h"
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
int16_t read_number(SourceFile& src, Symbol& sym) {
    (void)expect_symbol_as(src, sym, SymbolType::NUM, ReportId::EXPECTED_VALUE);
    return sym.value;
}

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
ErrorCount write_color_statement(SourceFile& src, ColorSection& section, Symbol& sym) {
    const CompileListener* listener = listener_of(section);
    const bool tell = listener != nullptr && listener->color != nullptr;
    ColorEvent told; // filled only for the listener
    if (tell) told = ColorEvent{};
    note_place(src, tell, told.keyword);
    format::ColorRecord record{};
    record.number = read_number(src, sym);
    note_place(src, tell, told.number_place);
    if (get_symbol(src, sym) != 0) {
        report(src, ReportId::COLOR_NO_SYMBOL, input_place(src));
        return 2;
    }
    if (!rgb_type_of(sym.type, record.type)) {
        report(src, ReportId::COLOR_NO_RGB_TYPE, symbol_place(src), sym);
        return 1;
    }
    note_place(src, tell, told.type_place);
    record.first = read_number(src, sym);
    note_place(src, tell, told.value_places[0]);
    if (record.type != format::RgbType::wincol) {
        record.second = read_number(src, sym);
        note_place(src, tell, told.value_places[1]);
        record.third = read_number(src, sym);
        note_place(src, tell, told.value_places[2]);
    }
    write_color_record(section.file, section.next_color, record);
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

// After `velkcol`.
void write_velkcol_statement(SourceFile& src, ColorSection& section, Symbol& sym) {
    const CompileListener* listener = listener_of(section);
    const bool tell = listener != nullptr && listener->velkcol != nullptr;
    VelkcolEvent told; // filled only for the listener
    if (tell) told = VelkcolEvent{};
    note_place(src, tell, told.keyword);
    format::VelkColorRecord record{};
    record.first = read_number(src, sym);
    note_place(src, tell, told.first_place);
    record.second = read_number(src, sym);
    note_place(src, tell, told.second_place);
    write_velkcol_record(section.file, section.colors, section.next_velkcol, record);
    if (tell) {
        told.first = record.first;
        told.second = record.second;
        told.index = static_cast<uint16_t>(section.next_velkcol);
        listener->velkcol(listener->state, told);
    }
    ++section.next_velkcol;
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

ErrorCount write_color_statements(SourceFile& src, ColorSection& section) {
    section.src = &src;
    // value 0: a number missing before the section's first number is written as 0.
    Symbol sym{};
    for (;;) {
        if (get_symbol(src, sym) != 0) return finish_colors(section, 1);
        switch (sym.type) {
        case SymbolType::COLOR: {
            const ErrorCount errors = write_color_statement(src, section, sym);
            if (errors != 0) return finish_colors(section, errors);
            break;
        }
        case SymbolType::VELKCOL: write_velkcol_statement(src, section, sym); break;
        case SymbolType::END: {
            const ErrorCount errors = expect_symbol(src, sym, SymbolType::COLOR);
            if (section.run != nullptr) section.run->event.closed = errors == 0;
            return add_errors(errors, close_color_file(section, errors == 0));
        }
        default: break; // a stray symbol between statements is skipped
        }
    }
}

// Runs under -l exactly as under -c: the color section has no report-only form.
ErrorCount compile_color_section(SourceFile& src, SectionRun& run) {
    Symbol name{};
    const ErrorCount errors = read_color_output(src, name);
    if (errors != 0) {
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
        return 1;
    }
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

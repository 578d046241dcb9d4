#include "compiler/recovery.h"

#include <cstdint>
#include <cstdio>

#include "script/report.h"

bool read_output_line(SourceFile& src, Symbol& sym, SectionRun& run) {
    if (expect_symbol(src, sym, SymbolType::OUTPUT) == 0 &&
        expect_symbol(src, sym, SymbolType::UKSTRING) == 0)
        return true;
    run.skip_body = true;
    run.skip_from = sym.type;
    return false;
}

bool open_recovering_section(SourceFile& src, SectionRun& run, IndexedFile& file,
                             ReportPlace& name) {
    Symbol sym{};
    if (!read_output_line(src, sym, run)) return false;
    note_section_output(src, run, sym.text);
    name = symbol_place(src);
    if (open_indexed_file(src, sym.text, file) != 0) {
        run.skip_body = true;
        run.skip_from = sym.type;
        return false;
    }
    return true;
}

ErrorCount write_recovering_index(SourceFile& src, IndexedFile& file, velkrc::format::FileKind kind,
                                  const ReportPlace& name, int16_t& highest) {
    ErrorCount errors = 0;
    if (highest < 1) {
        report(src, ReportId::INDEX_ERROR, name);
        errors = 1;
        highest = 0; // the entries are still checked, in a file that is not kept
        file.abandon = true;
    }
    write_index(file, highest);
    write_index_header(file, kind, highest);
    return errors;
}

namespace {

// The digits of a number as written: their value, held at a ceiling far
// above any field, and their low 16 bits, as the scanner keeps them.
struct Written {
    int64_t value;
    uint16_t low_bits;
};

Written written_value(const char* digits) {
    constexpr int64_t kCeiling = int64_t{1} << 40;
    Written w{0, 0};
    for (const char* d = digits; *d >= '0' && *d <= '9'; ++d) {
        w.value = w.value < kCeiling ? w.value * 10 + (*d - '0') : kCeiling;
        w.low_bits = static_cast<uint16_t>(w.low_bits * 10u + static_cast<unsigned>(*d - '0'));
    }
    return w;
}

} // namespace

void warn_if_cut_slow(const SourceFile& src, const Symbol& sym, StoredWidth width) {
    if (sym.type != SymbolType::NUM) return;
    const Written digits = written_value(sym.text);
    // The scanner keeps the digits without their sign: the stored bits tell which it was.
    const bool negative = digits.low_bits != static_cast<uint16_t>(sym.value);
    const int64_t written = negative ? -digits.value : digits.value;
    const bool byte = width == StoredWidth::BYTE;
    const int64_t low = byte ? -128 : -32768;
    const int64_t high = byte ? 255 : 65535;
    if (written >= low && written <= high) return;
    const int stored = byte ? static_cast<int>(static_cast<uint8_t>(sym.value)) : sym.value;
    char text[kSymbolTextMax + 2];
    std::snprintf(text, sizeof text, "%s%s", negative ? "-" : "", sym.text);
    report(src, ReportId::VALUE_CUT, symbol_place(src), static_cast<const char*>(text),
           byte ? "a byte" : "16 bits", stored);
}

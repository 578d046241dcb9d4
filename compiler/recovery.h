#pragma once
#include <cstdint>

#include "compiler/compile_script.h"
#include "compiler/indexed_file.h"
#include "format/header.h"
#include "script/report.h"
#include "script/source_file.h"
#include "script/symbol.h"

// What the section compilers share when a compile recovers after a fault
// (CompileOptions::recover).

// Reads `output` and the file name into `sym`. False after one report when
// either is missing: the section cannot start, and the frame passes over it.
bool read_output_line(SourceFile& src, Symbol& sym, SectionRun& run);

// The start of a message or menu section: its output line read and noted,
// and its file opened; `name` is the place of the file's name. False when the
// section cannot start, its body then passed over.
bool open_recovering_section(SourceFile& src, SectionRun& run, IndexedFile& file,
                             ReportPlace& name);

// Once the muted counting has found the `highest` number: an index error at
// `name` when there is none, the entries still checked in a file that is not
// kept; then the index and the header. Returns the errors it reported.
ErrorCount write_recovering_index(SourceFile& src, IndexedFile& file, velkrc::format::FileKind kind,
                                  const ReportPlace& name, int16_t& highest);

// The widths a number is cut to in a file.
enum class StoredWidth : int16_t { BYTE, WORD };

// Warns when the number in `sym`, as written, does not fit `width`, saying
// what is stored; only while recovering. Out of line but for a number of so
// few digits that it fits, as nearly every number does.
void warn_if_cut_slow(const SourceFile& src, const Symbol& sym, StoredWidth width);

inline void warn_if_cut(const SourceFile& src, const Symbol& sym, StoredWidth width) {
    if (!src.gate.recover) return;
    const char* digits = sym.text;
    // Two digits fit a byte, four 16 bits.
    if (digits[0] == '\0' || digits[1] == '\0' || digits[2] == '\0') return;
    if (width == StoredWidth::WORD && (digits[3] == '\0' || digits[4] == '\0')) return;
    if (width == StoredWidth::WORD && digits[5] == '\0') {
        // Five digits: below 32768 they fit either sign; up to 65535 when written without one.
        uint32_t value = 0;
        for (int i = 0; i < 5; ++i)
            value = value * 10u + static_cast<uint32_t>(digits[i] - '0');
        if (value < 32768u) return;
        if (value <= 65535u && static_cast<uint16_t>(value) == static_cast<uint16_t>(sym.value))
            return;
    }
    warn_if_cut_slow(src, sym, width);
}

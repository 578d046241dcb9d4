#pragma once
#include <cstddef>
#include <cstdint>

#include "compiler/binary_file.h"
#include "format/indexed_layout.h"
#include "script/error_count.h"
#include "script/report.h"
#include "script/source_file.h"
#include "script/symbol.h"

// Writing a message or menu file (layout in format/indexed_layout.h). The
// empty index is written in blocks of this size.
inline constexpr int kAppendBlock = 512;

// What a message or menu section holds while it writes its file.
struct IndexedFile {
    const SourceFile* src;  // the script being compiled, whose sink gets the reports
    BinaryFile output_file; // header and index, written in place; the data area is appended
    BinaryFile data_file;   // anonymous temporary file collecting the records
    uint16_t next_offset;   // data-area offset of the next record
    // The output file's name, copied: the symbol that held it is read into again.
    char name[kSymbolTextMax + 1];
    uint32_t data_size;      // bytes of records so far; wider than next_offset to see it wrap
    int16_t highest;         // highest entry number once the header is written, else -1
    int16_t kind;            // the kind in the header once it is written
    ErrorCount write_errors; // what the last close counted for failed writes
    int32_t records;         // slots claimed, each by one stored record
    int16_t output_handle;   // the output target's note for output_file
    uint32_t claimed[(velkrc::format::kHighestEntryNumber + 1 + 31) / 32]; // numbers taken
    // Set by a recovering section: a duplicate is reported with its first use
    // and the section reads on; with `abandon` the file is closed, not finished,
    // at the section's end, because a fault has made its contents worthless.
    bool recover;
    bool abandon;
    SymbolSpan count_stop; // the symbol at which the counting pass stopped
};

// Reads one entry; returns its number, or a negative value when the entry is
// malformed, begins no entry, is the section's closing `end`, or at the end of input.
using EntryScanner = int16_t (*)(SourceFile& src);

enum class SlotClaim : int16_t {
    CLAIMED,      // the slot now holds the record's offset
    DUPLICATE,    // reported, both files closed: the section returns at once
    OUT_OF_RANGE, // reported: the section counts one error and keeps no record
    // Recovering, a duplicate is REPEATED: reported with its first use, and the
    // section reads on without a record for it; the files stay open.
    REPEATED,
    // Recovering, a number the counting pass did not reach: no record, and a
    // report only where no error has been reported before it made it so.
    LOST,
};

ErrorCount open_indexed_file(const SourceFile& src, const char* name, IndexedFile& file);
int16_t count_entries(SourceFile& src, IndexedFile& file, EntryScanner scan_entry, int16_t start);
void write_index_header(IndexedFile& file, velkrc::format::FileKind kind, int16_t highest);
// The empty index of highest + 1 slots, as a successful counting pass writes it.
void write_index(IndexedFile& file, int16_t highest);
// Reports name the place of `number_span`, the entry's number; without it,
// the symbol read last.
SlotClaim claim_slot(IndexedFile& file, int16_t number, uint16_t offset, ReportId duplicate,
                     const SourceFile& src, const SymbolSpan& number_span);
SlotClaim claim_slot(IndexedFile& file, int16_t number, uint16_t offset, ReportId duplicate,
                     const SourceFile& src);

// Records go to the end of the data file through these, which keep
// next_offset and data_size. A record begins only after check_record_start.
ErrorCount check_record_start(IndexedFile& file, const SourceFile& src);
void write_data(IndexedFile& file, const void* bytes, size_t count);
void write_data_u8(IndexedFile& file, uint8_t value);
void patch_data_u8(IndexedFile& file, uint32_t at, uint8_t value);
void discard_data(IndexedFile& file, uint32_t from);

// Appends the data area and closes both files; close_indexed_file closes them
// without appending. Both return 1 when a write to the output file failed, and
// leave that count in write_errors, where a section finds it after the close
// inside claim_slot.
ErrorCount finish_indexed_file(IndexedFile& file);
void append_data(BinaryFile& output_file, BinaryFile& data_file, uint32_t size);
ErrorCount close_indexed_file(IndexedFile& file);

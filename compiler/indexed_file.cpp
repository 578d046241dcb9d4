#include "compiler/indexed_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "compiler/output_target.h"

namespace format = velkrc::format;

namespace {

constexpr int kBitsPerWord = 32;

// Where each number of the section being compiled was first used, for the note
// beside a duplicate. One section is compiled at a time; read only where its
// bit in `claimed` is set.
SymbolSpan first_use[format::kHighestEntryNumber + 1];

void reset_indexed_file(IndexedFile& file, const SourceFile& src, const char* name) {
    file.src = &src;
    file.output_file.fd = -1;
    file.output_file.failed = false;
    file.data_file.fd = -1;
    file.data_file.failed = false;
    file.next_offset = 0;
    file.data_size = 0;
    file.highest = -1;
    file.kind = 0;
    file.write_errors = 0;
    file.records = 0;
    file.output_handle = 0;
    std::snprintf(file.name, sizeof file.name, "%s", name);
    std::memset(file.claimed, 0, sizeof file.claimed);
    file.recover = src.gate.recover;
    file.abandon = false;
}

bool is_claimed(const IndexedFile& file, int16_t number) {
    const auto bit = static_cast<uint32_t>(number);
    return (file.claimed[bit / kBitsPerWord] >> (bit % kBitsPerWord) & 1u) != 0;
}

void mark_claimed(IndexedFile& file, int16_t number) {
    const auto bit = static_cast<uint32_t>(number);
    file.claimed[bit / kBitsPerWord] |= 1u << (bit % kBitsPerWord);
}

// The empty index: `slots` zero words from offset 6 on.
void write_empty_index(BinaryFile& output_file, int32_t slots) {
    static constexpr unsigned char zeros[kAppendBlock] = {};
    seek_file(output_file, format::kIndexOffset);
    int64_t left = static_cast<int64_t>(slots) * 2;
    while (left > 0) {
        const auto chunk = static_cast<size_t>(left < kAppendBlock ? left : kAppendBlock);
        write_bytes(output_file, zeros, chunk);
        left -= static_cast<int64_t>(chunk);
    }
}

// Closes the output file and counts a failed write of it, reported by name.
// A file written to its end goes to the output target with its figures.
ErrorCount close_output_file(IndexedFile& file, bool complete) {
    if (!is_open(file.output_file)) return 0;
    const bool written = close_file(file.output_file);
    const OutputStats stats{file.kind, file.records, 0, 0, file.highest, file.data_size};
    finish_output_file(file.output_handle, written && complete ? &stats : nullptr);
    if (written) return 0;
    report_failure(*file.src, ReportId::CANT_WRITE, no_place(*file.src), file.output_file.error,
                   file.name);
    return 1;
}

} // namespace

ErrorCount open_indexed_file(const SourceFile& src, const char* name, IndexedFile& file) {
    reset_indexed_file(file, src, name);
    int reason = 0;
    if (!open_output_file(file.output_file, file.name, file.output_handle, reason)) {
        report_failure(src, ReportId::CANT_OPEN_OUTPUT, symbol_place(src), reason, file.name);
        return 1;
    }
    if (!create_temp_file(file.data_file)) {
        report_failure(src, ReportId::CANT_OPEN_TEMP, no_place(src), errno);
        close_output_file(file, false);
        return 1;
    }
    return 0;
}

int16_t count_entries(SourceFile& src, IndexedFile& file, EntryScanner scan_entry, int16_t start) {
    const SourceMark mark = mark_source(src);
    int16_t highest = start;
    int32_t too_high_line = 0;
    SymbolSpan too_high_span{};
    for (;;) {
        const int16_t number = scan_entry(src);
        if (number < 0) break;
        // Recovering, the writing pass reports such a number where it stands.
        if (number > format::kHighestEntryNumber && src.gate.recover) continue;
        if (number > format::kHighestEntryNumber && too_high_line == 0) {
            too_high_line = src.line;
            too_high_span = src.symbol;
        }
        if (number > highest) highest = number;
    }
    file.count_stop = src.symbol;
    if (highest <= start) return -1;
    if (highest > format::kHighestEntryNumber) {
        // Its slot count would not fit the header; the section stays behind what was read.
        ReportPlace place = span_place(src, too_high_span);
        place.classic_line = too_high_line;
        report(src, ReportId::NUMBER_TOO_HIGH, place, highest, too_high_line);
        return -1;
    }
    rewind_source(src, mark);
    write_empty_index(file.output_file, highest + 1);
    flush_file(file.output_file); // a failure stays latched and is reported at the close
    return highest;
}

void write_index(IndexedFile& file, int16_t highest) {
    write_empty_index(file.output_file, highest + 1);
    flush_file(file.output_file);
}

void write_index_header(IndexedFile& file, format::FileKind kind, int16_t highest) {
    uint8_t header[format::kIndexedHeaderSize];
    // highest is at most kHighestEntryNumber, so the slot count stays positive.
    format::encode_indexed_header(header, kind, static_cast<uint16_t>(highest + 1));
    seek_file(file.output_file, 0);
    write_bytes(file.output_file, header, sizeof header);
    file.highest = highest;
    file.kind = static_cast<int16_t>(kind);
}

namespace {

// The refusals of claim_slot, out of line so that a claim saves no registers for them.
[[gnu::cold, gnu::noinline]] SlotClaim refuse_out_of_range(const SourceFile& src, int16_t number,
                                                           const SymbolSpan& number_span) {
    // Recovering, every number up to the highest is counted: only 32767 lies above it.
    if (src.gate.recover && number > format::kHighestEntryNumber) {
        report(src, ReportId::NUMBER_TOO_HIGH, span_place(src, number_span), number, src.line);
        return SlotClaim::OUT_OF_RANGE;
    }
    // Recovering, every number the writing pass reads is counted, unless a
    // fault it has reported put the counting pass out of step: a follow-on.
    if (src.gate.recover && number >= 0) {
        if (src.gate.errors_shown == 0)
            report(src, ReportId::NUMBER_OUT_OF_RANGE, span_place(src, number_span), number,
                   src.line);
        return SlotClaim::LOST;
    }
    report(src, ReportId::NUMBER_OUT_OF_RANGE, span_place(src, number_span), number, src.line);
    return SlotClaim::OUT_OF_RANGE;
}

[[gnu::cold, gnu::noinline]] SlotClaim refuse_duplicate(IndexedFile& file, int16_t number,
                                                        ReportId duplicate, const SourceFile& src,
                                                        const SymbolSpan& number_span) {
    if (file.recover) {
        const ReportPlace first = span_place(src, first_use[number]);
        report_related(src, duplicate, span_place(src, number_span), first, src.line, number);
        return SlotClaim::REPEATED;
    }
    report(src, duplicate, span_place(src, number_span), src.line, number);
    close_indexed_file(file);
    return SlotClaim::DUPLICATE;
}

} // namespace

SlotClaim claim_slot(IndexedFile& file, int16_t number, uint16_t offset, ReportId duplicate,
                     const SourceFile& src) {
    return claim_slot(file, number, offset, duplicate, src, src.symbol);
}

SlotClaim claim_slot(IndexedFile& file, int16_t number, uint16_t offset, ReportId duplicate,
                     const SourceFile& src, const SymbolSpan& number_span) {
    if (number < 0 || number > file.highest) [[unlikely]]
        return refuse_out_of_range(src, number, number_span);
    // The first entry's slot holds 0 like a free one: only the bitmap tells them apart.
    if (is_claimed(file, number)) [[unlikely]]
        return refuse_duplicate(file, number, duplicate, src, number_span);
    mark_claimed(file, number);
    if (file.recover) first_use[number] = number_span;
    ++file.records;
    seek_file(file.output_file, static_cast<int64_t>(format::slot_offset(uint16_t(number))));
    write_u16le(file.output_file, offset);
    return SlotClaim::CLAIMED;
}

ErrorCount check_record_start(IndexedFile& file, const SourceFile& src) {
    if (file.data_size < format::kSlotReach) return 0;
    report(src, ReportId::DATA_AREA_FULL, symbol_place(src), file.name, src.line);
    return add_errors(1, close_indexed_file(file));
}

void write_data(IndexedFile& file, const void* bytes, size_t count) {
    seek_file(file.data_file, file.data_size);
    write_bytes(file.data_file, bytes, count);
    file.data_size += static_cast<uint32_t>(count);
    // Wraps once the data area passes 64 KiB; check_record_start refuses the next record then.
    file.next_offset = static_cast<uint16_t>(file.data_size);
}

void write_data_u8(IndexedFile& file, uint8_t value) {
    write_data(file, &value, 1);
}

void patch_data_u8(IndexedFile& file, uint32_t at, uint8_t value) {
    seek_file(file.data_file, at);
    write_u8(file.data_file, value);
}

void discard_data(IndexedFile& file, uint32_t from) {
    // The bytes behind `from` stay in the file; append_data copies only data_size bytes.
    file.data_size = from;
    file.next_offset = static_cast<uint16_t>(from); // wraps like write_data's; checked before use
}

ErrorCount finish_indexed_file(IndexedFile& file) {
    if (file.abandon) return close_indexed_file(file);
    flush_file(file.output_file);
    flush_file(file.data_file);
    seek_file_end(file.output_file);
    seek_file(file.data_file, 0);
    append_data(file.output_file, file.data_file, file.data_size);
    ErrorCount errors = 0;
    if (file.data_file.failed) {
        report(*file.src, ReportId::CANT_WRITE_TEMP, no_place(*file.src));
        errors = add_errors(errors, 1);
    }
    file.write_errors = close_output_file(file, errors == 0);
    close_file(file.data_file);
    return add_errors(errors, file.write_errors);
}

void append_data(BinaryFile& output_file, BinaryFile& data_file, uint32_t size) {
    // Straight from the data file's windows into the output's: the data area is never buffered.
    copy_bytes(output_file, data_file, size);
}

ErrorCount close_indexed_file(IndexedFile& file) {
    file.write_errors = close_output_file(file, false);
    close_file(file.data_file); // abandoned or appended already: its failures no longer matter
    return file.write_errors;
}

/*
 * Reads and checks the slot index of message and menu files and turns slots into entries.
 * validate_index must run first, as it sets the slot count and the start of the data area that the
 * slot check uses; resolve_first_number then settles which number owns the first record, and
 * find_entry and entries rely on its choice. Lookups by slot skip that choice and follow the raw
 * offset.
 */
#include "resource/indexed_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/slots.h"
#include "resource/validate.h"

namespace velkrc {
namespace {

// Cannot wrap once validate_index has kept data_start within the image.
size_t data_size(const ResourceFile& file) {
    return file.bytes.size() - file.data_start;
}

} // namespace

bool is_indexed(const ResourceFile& file) {
    return file.kind == FileKind::message || file.kind == FileKind::menu;
}

uint16_t read_slot(const ResourceFile& file, uint16_t number) {
    return format::get_u16le(file.bytes.data() + format::slot_offset(number));
}

// Binary search, so the records must be sorted by offset; an offset that falls inside a record
// finds nothing.
std::optional<uint32_t> record_at(const ResourceFile& file, uint32_t offset) {
    const auto found =
        std::lower_bound(file.records.begin(), file.records.end(), offset,
                         [](const DataRecord& record, uint32_t at) { return record.offset < at; });
    if (found == file.records.end() || found->offset != offset) return std::nullopt;
    return static_cast<uint32_t>(found - file.records.begin());
}

// Unlike find_entry, a slot holding 0 gives the first record here, whether or not the number
// counts as used.
std::optional<uint32_t> slot_record(const ResourceFile& file, uint16_t number) {
    if (number >= slot_count(file) || file.records.empty()) return std::nullopt;
    return record_at(file, read_slot(file, number));
}

bool validate_index(ResourceFile& file, std::string& error) {
    file.slot_count = format::get_u16le(file.bytes.data() + format::kSlotCountOffset);
    const size_t index_end = format::data_area_offset(file.slot_count);
    // With 3 slots the index ends at 6 + 3 * 2 = 12; a file of exactly 12 bytes passes with an
    // empty data area.
    if (index_end > file.bytes.size()) {
        return fail(error, kErrIndexPastEnd, file.name.c_str(), unsigned{file.slot_count},
                    index_end, file.bytes.size());
    }
    file.data_start = index_end;
    return true;
}

// A slot holding 0 in an empty data area is an unused number, not a fault.
bool validate_slots_in_data(const ResourceFile& file, std::string& error) {
    const size_t size = data_size(file);
    for (uint16_t number = 0; number < file.slot_count; ++number) {
        const uint16_t offset = read_slot(file, number);
        if (offset != 0 && offset >= size) {
            return fail(error, kErrSlotOutside, file.name.c_str(), unsigned{number},
                        unsigned{offset}, size);
        }
    }
    return true;
}

void resolve_first_number(ResourceFile& file) {
    file.first_number = -1;
    file.first_ambiguous = false;
    if (!is_indexed(file) || file.records.empty() || file.slot_count == 0) return;
    // slot_count is above 0 here, so the subtraction cannot wrap.
    const uint16_t last = static_cast<uint16_t>(file.slot_count - 1);
    if (read_slot(file, last) == 0) {
        file.first_number = last;
        return;
    }
    int zeros = 0;
    // Slots 0, 0, 0, 12: number 0 is taken, then replaced by 1, and 2 leaves it alone; three zeros
    // make the choice ambiguous. With no zero at all, first_number stays -1 and the first record
    // gets no entry.
    for (uint16_t number = 0; number < last; ++number) {
        if (read_slot(file, number) != 0) continue;
        ++zeros;
        // Number 0 is taken only when no number from 1 up holds 0.
        if (file.first_number <= 0) file.first_number = number;
    }
    file.first_ambiguous = zeros > 1;
}

uint16_t slot_count(const ResourceFile& file) {
    return is_indexed(file) ? file.slot_count : 0;
}

std::optional<uint16_t> slot_value(const ResourceFile& file, uint16_t number) {
    if (number >= slot_count(file)) return std::nullopt;
    return read_slot(file, number);
}

std::optional<Entry> find_entry(const ResourceFile& file, uint16_t number) {
    if (number >= slot_count(file)) return std::nullopt;
    const uint16_t offset = read_slot(file, number);
    if (offset == 0) {
        if (number != file.first_number) return std::nullopt;
        return Entry{number, 0, file.first_ambiguous};
    }
    // Every slot above 0 points at a record: the loader refuses a file otherwise.
    const std::optional<uint32_t> record = record_at(file, offset);
    if (!record) return std::nullopt;
    return Entry{number, *record, false};
}

std::vector<Entry> entries(const ResourceFile& file) {
    std::vector<Entry> list;
    for (uint16_t number = 0; number < slot_count(file); ++number) {
        if (const std::optional<Entry> entry = find_entry(file, number)) list.push_back(*entry);
    }
    return list;
}

} // namespace velkrc

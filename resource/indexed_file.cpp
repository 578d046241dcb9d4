#include "resource/indexed_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/validate.h"

namespace format = velkrc::format;

namespace {

bool is_indexed(const ResourceFile& file) {
    return file.kind == ResourceKind::message || file.kind == ResourceKind::menu;
}

size_t data_size(const ResourceFile& file) {
    return file.bytes.size() - file.data_start;
}

} // namespace

bool validate_index(ResourceFile& file, std::string& error) {
    file.slot_count = format::get_u16le(file.bytes.data() + format::kSlotCountOffset);
    const size_t index_end = format::data_area_offset(file.slot_count);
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
        const uint16_t offset = slot_value(file, number);
        if (offset != 0 && offset >= size) {
            return fail(error, kErrSlotOutside, file.name.c_str(), unsigned{number},
                        unsigned{offset}, size);
        }
    }
    return true;
}

uint16_t slot_count(const ResourceFile& file) {
    return is_indexed(file) ? file.slot_count : 0;
}

uint16_t slot_value(const ResourceFile& file, uint16_t number) {
    if (!is_indexed(file) || number >= file.slot_count) return 0;
    return format::get_u16le(file.bytes.data() + format::slot_offset(number));
}

bool slot_holds_zero(const ResourceFile& file, uint16_t number) {
    return number < slot_count(file) && slot_value(file, number) == 0;
}

int32_t slot_record(const ResourceFile& file, uint16_t number) {
    if (number >= slot_count(file) || file.records.empty()) return -1;
    const uint32_t offset = slot_value(file, number);
    const auto found =
        std::lower_bound(file.records.begin(), file.records.end(), offset,
                         [](const DataRecord& record, uint32_t at) { return record.offset < at; });
    if (found == file.records.end() || found->offset != offset) return -1;
    return static_cast<int32_t>(found - file.records.begin());
}

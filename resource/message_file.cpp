#include "resource/message_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/indexed_file.h"
#include "resource/load_errors.h"
#include "resource/validate.h"

namespace format = velkrc::format;

namespace {

using format::kMessageLengthSize;

// Checks the record at data offset `at` and returns its size through `size`.
bool check_message_record(const ResourceFile& file, size_t at, size_t& size, std::string& error) {
    const char* name = file.name.c_str();
    const size_t data = file.bytes.size() - file.data_start;
    if (at >= format::kSlotReach) return fail(error, kErrRecordTooFar, name, at);
    if (data - at < kMessageLengthSize) return fail(error, kErrMessageLengthCut, name, at);
    const uint8_t* record = file.bytes.data() + file.data_start + at;
    const size_t length = format::get_u16le(record);
    if (length == 0) return fail(error, kErrMessageLengthZero, name, at);
    if (length > data - at - kMessageLengthSize) {
        return fail(error, kErrMessageTextCut, name, at, unsigned(length));
    }
    const uint8_t* text = record + kMessageLengthSize;
    if (text[length - 1] != 0) return fail(error, kErrMessageNoZero, name, at);
    if (std::find(text, text + length - 1, uint8_t{0}) != text + length - 1) {
        return fail(error, kErrMessageInnerZero, name, at);
    }
    size = format::message_record_size(static_cast<uint16_t>(length));
    return true;
}

bool check_slots_at_records(const ResourceFile& file, std::string& error) {
    for (uint16_t number = 0; number < file.slot_count; ++number) {
        const uint16_t offset = slot_value(file, number);
        if (offset != 0 && slot_record(file, number) < 0) {
            return fail(error, kErrSlotInsideRecord, file.name.c_str(), unsigned{number},
                        unsigned{offset});
        }
    }
    return true;
}

} // namespace

bool validate_message_records(ResourceFile& file, std::string& error) {
    const size_t data = file.bytes.size() - file.data_start;
    size_t at = 0;
    while (at < data) {
        size_t size = 0;
        if (!check_message_record(file, at, size, error)) return false;
        file.records.push_back(
            {static_cast<uint32_t>(at), static_cast<uint32_t>(size), MenuForm::main_menu});
        at += size;
    }
    return check_slots_at_records(file, error);
}

std::string_view record_message_text(const ResourceFile& file, size_t record) {
    const DataRecord& rec = file.records[record];
    const uint8_t* bytes = file.bytes.data() + file.data_start + rec.offset;
    const size_t length = format::get_u16le(bytes);
    return std::string_view(reinterpret_cast<const char*>(bytes + kMessageLengthSize), length - 1);
}

bool message_text(const ResourceFile& file, uint16_t number, std::string_view& text) {
    if (file.kind != ResourceKind::message) return false;
    const int32_t record = slot_record(file, number);
    if (record < 0) return false;
    text = record_message_text(file, static_cast<size_t>(record));
    return true;
}

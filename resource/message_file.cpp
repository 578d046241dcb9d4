/*
 * Walks the data area of a message file record by record, checking each length and text, and later
 * returns the texts as views into the file's bytes. validate_message_records builds file.records
 * first and only then checks the slots, because a slot is judged by whether a record begins at its
 * offset. The readers turn an entry or a slot into a record index and rely on the loaded lengths
 * without checking them again.
 */
#include "resource/message_file.h"

#include <algorithm>

#include "resource/error_text.h"
#include "resource/load_errors.h"
#include "resource/slots.h"
#include "resource/validate.h"

namespace velkrc {
namespace {

using format::kMessageLengthSize;

// Checks the record at data offset `at` and returns its size through `size`.
bool check_message_record(const ResourceFile& file, size_t at, size_t& size, std::string& error) {
    const char* name = file.name.c_str();
    const size_t data = file.bytes.size() - file.data_start;
    // Only the start of a record is limited; its text may run past kSlotReach.
    if (at >= format::kSlotReach) return fail(error, kErrRecordTooFar, name, at);
    if (data - at < kMessageLengthSize) return fail(error, kErrMessageLengthCut, name, at);
    const uint8_t* record = file.bytes.data() + file.data_start + at;
    const uint16_t length = format::get_u16le(record);
    if (length == 0) return fail(error, kErrMessageLengthZero, name, at);
    if (length > data - at - kMessageLengthSize) {
        return fail(error, kErrMessageTextCut, name, at, unsigned{length});
    }
    const uint8_t* text = record + kMessageLengthSize;
    if (text[length - 1] != 0) return fail(error, kErrMessageNoZero, name, at);
    // The search leaves out the closing zero, so finding nothing gives text + length - 1. For "Hi"
    // the length is 3 and two bytes are searched; for length 1 the range is empty and the text is
    // empty.
    if (std::find(text, text + length - 1, uint8_t{0}) != text + length - 1) {
        return fail(error, kErrMessageInnerZero, name, at);
    }
    size = format::message_record_size(length);
    return true;
}

bool check_slots_at_records(const ResourceFile& file, std::string& error) {
    for (uint16_t number = 0; number < file.slot_count; ++number) {
        const uint16_t offset = read_slot(file, number);
        // Offset 0 is let through because an empty data area has no record there; otherwise the
        // first record always begins at 0.
        if (offset != 0 && !record_at(file, offset)) {
            return fail(error, kErrSlotInsideRecord, file.name.c_str(), unsigned{number},
                        unsigned{offset});
        }
    }
    return true;
}

std::string_view record_text(const ResourceFile& file, uint32_t record) {
    const uint8_t* bytes = file.bytes.data() + file.data_start + file.records[record].offset;
    const size_t length = format::get_u16le(bytes);
    // The length counts the closing zero, and the loader refused length 0, so length - 1 cannot
    // wrap.
    return std::string_view(reinterpret_cast<const char*>(bytes + kMessageLengthSize), length - 1);
}

std::optional<std::string_view> text_of(const ResourceFile& file, std::optional<uint32_t> record) {
    if (file.kind != FileKind::message || !record || *record >= file.records.size()) {
        return std::nullopt;
    }
    return record_text(file, *record);
}

} // namespace

bool validate_message_records(ResourceFile& file, std::string& error) {
    const size_t data = file.bytes.size() - file.data_start;
    size_t at = 0;
    while (at < data) {
        size_t size = 0;
        if (!check_message_record(file, at, size, error)) return false;
        // The form has no meaning for messages and just fills the field.
        file.records.push_back(
            {static_cast<uint32_t>(at), static_cast<uint32_t>(size), MenuForm::main_menu});
        at += size;
    }
    return check_slots_at_records(file, error);
}

std::optional<std::string_view> message_text(const ResourceFile& file, const Entry& entry) {
    return text_of(file, entry.record);
}

std::optional<std::string_view> message_text_by_slot(const ResourceFile& file, uint16_t number) {
    return text_of(file, slot_record(file, number));
}

} // namespace velkrc

#include "velkdump/entry_numbers.h"

#include "resource/error_text.h"
#include "resource/indexed_file.h"
#include "velkdump/dump_texts.h"

namespace {

inline constexpr uint16_t kNoNumber = 0xFFFFu;
inline constexpr unsigned kMaxSlots = velkrc::format::kMaxSlotCount;

bool check_slot_count(const ResourceFile& file, std::string& error) {
    const unsigned slots = slot_count(file);
    if (slots < 2) return fail(error, kErrFewSlots, file.name.c_str(), slots);
    if (slots > kMaxSlots) {
        return fail(error, kErrManySlots, file.name.c_str(), slots, kMaxSlots, kMaxSlots - 1);
    }
    if (file.records.empty()) return fail(error, kErrNoRecords, file.name.c_str());
    return true;
}

uint16_t first_record_number(const ResourceFile& file) {
    const uint16_t last = static_cast<uint16_t>(slot_count(file) - 1);
    if (slot_holds_zero(file, last)) return last;
    // Scripts mostly number from 1, so 1 up is tried before 0.
    for (uint16_t number = 1; number < last; ++number) {
        if (slot_holds_zero(file, number)) return number;
    }
    return slot_holds_zero(file, 0) ? 0 : kNoNumber;
}

} // namespace

bool record_numbers(const ResourceFile& file, std::vector<uint16_t>& numbers, std::string& error) {
    numbers.assign(file.records.size(), kNoNumber);
    if (!check_slot_count(file, error)) return false;
    numbers[0] = first_record_number(file);
    for (uint16_t number = 0; number < slot_count(file); ++number) {
        if (slot_holds_zero(file, number)) continue;
        const auto record = static_cast<size_t>(slot_record(file, number));
        if (numbers[record] != kNoNumber) {
            return fail(error, kErrSharedRecord, file.name.c_str(), unsigned{numbers[record]},
                        unsigned{number});
        }
        numbers[record] = number;
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == kNoNumber) {
            return fail(error, kErrOrphanRecord, file.name.c_str(),
                        unsigned{file.records[i].offset});
        }
    }
    return true;
}

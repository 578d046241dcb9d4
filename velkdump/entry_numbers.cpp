/*
 * Turns a file's index around: entries lead from a number to a record, while the result gives the
 * number for each record, in record order. The slot count is checked first. Then a table with one
 * cell per record is filled from the entries, and a cell filled twice or left empty ends the call
 * with an error.
 */
#include "velkdump/entry_numbers.h"

#include "resource/error_text.h"
#include "resource/indexed_file.h"
#include "velkdump/dump_texts.h"

namespace {

// One above the largest 16-bit value, so it marks a cell that no entry has filled.
inline constexpr uint32_t kNoNumber = 0x10000u;

bool check_slot_count(const velkrc::ResourceFile& file, std::string& error) {
    const unsigned slots = velkrc::slot_count(file);
    // velkrc writes a highest number of 1 or more, so at least two slots.
    if (slots < 2) return velkrc::fail(error, kErrFewSlots, file.name.c_str(), slots);
    const unsigned most = velkrc::format::kMaxSlotCount;
    if (slots > most) {
        // Slots count from 0, so the highest number is one below the slot count.
        return velkrc::fail(error, kErrManySlots, file.name.c_str(), slots, most, most - 1);
    }
    if (file.records.empty()) return velkrc::fail(error, kErrNoRecords, file.name.c_str());
    return true;
}

} // namespace

bool record_numbers(const velkrc::ResourceFile& file, std::vector<uint16_t>& numbers,
                    std::string& error) {
    numbers.clear();
    if (!check_slot_count(file, error)) return false;
    std::vector<uint32_t> found(file.records.size(), kNoNumber);
    for (const velkrc::Entry& entry : velkrc::entries(file)) {
        if (found[entry.record] != kNoNumber) {
            return velkrc::fail(error, kErrSharedRecord, file.name.c_str(),
                                unsigned{found[entry.record]}, unsigned{entry.number});
        }
        // Entry 2 at record 1 and entry 5 at record 0 give {5, 2}.
        found[entry.record] = entry.number;
    }
    for (size_t i = 0; i < found.size(); ++i) {
        if (found[i] == kNoNumber) {
            return velkrc::fail(error, kErrOrphanRecord, file.name.c_str(),
                                unsigned{file.records[i].offset});
        }
        numbers.push_back(static_cast<uint16_t>(found[i]));
    }
    return true;
}

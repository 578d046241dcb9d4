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

// Adds "A" for a run of one number, "A" and "B" for two, "A to B" for more.
void add_run(std::vector<std::string>& items, unsigned first, unsigned last) {
    if (last > first + 1) {
        items.push_back(std::to_string(first) + " to " + std::to_string(last));
        return;
    }
    for (unsigned number = first; number <= last; ++number)
        items.push_back(std::to_string(number));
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

std::string unsure_number_comment(const velkrc::ResourceFile& file, std::string_view indent) {
    bool unsure = false;
    for (const velkrc::Entry& entry : velkrc::entries(file))
        unsure = unsure || entry.ambiguous;
    if (!unsure) return "";
    // The loader's rule: the record may be any number below the last whose
    // slot holds 0 (the last has a record of its own, or it would be the one).
    const unsigned last = velkrc::slot_count(file) - 1u;
    // 0 or 1 alone is every script that numbers from 1: no doubt worth a line.
    unsigned from_one = 0;
    for (unsigned number = 1; number < last; ++number)
        from_one += velkrc::slot_value(file, static_cast<uint16_t>(number)) == 0 ? 1u : 0u;
    if (from_one < 2) return "";
    std::vector<std::string> runs; // "A", or "A to B"
    for (unsigned number = 0; number < last;) {
        if (velkrc::slot_value(file, static_cast<uint16_t>(number)) != 0) {
            ++number;
            continue;
        }
        unsigned end = number;
        while (end + 1 < last && velkrc::slot_value(file, static_cast<uint16_t>(end + 1)) == 0)
            ++end;
        add_run(runs, number, end);
        number = end + 1;
    }
    std::string comment(indent);
    comment += kUnsureNumberComment;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) comment += i + 1 == runs.size() ? " or " : ", ";
        comment += runs[i];
    }
    comment += " */\n";
    return comment;
}

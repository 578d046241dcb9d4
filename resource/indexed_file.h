#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "resource/resource_file.h"

// Entry numbers of a message or menu file. The index has one 16-bit slot per
// number, holding the offset of the number's record in the data area, and
// holding 0 both for an unused number and for the number of the first record.
// So the bytes say which record a number with a slot above 0 has, but not
// which of the numbers whose slot holds 0 owns the first record.
//
// The loader gives the first record one number, as velkdump prints it so that
// velkrc writes the same bytes again:
// - the last number, when its slot holds 0: velkrc's slot count is the highest
//   number + 1, and the highest number always has a record;
// - else the only number whose slot holds 0, when there is one;
// - else the lowest such number from 1 up (scripts mostly number from 1), and
//   the entry is marked ambiguous: any of those numbers may own the record.
// Every other number whose slot holds 0 counts as unused.
namespace velkrc {

struct Entry {
    uint16_t number;
    uint32_t record; // position in the data area: index into ResourceFile::records
    // The first record, when several numbers that are not the last have a slot
    // holding 0: `number` is the loader's choice among them.
    bool ambiguous;

    friend bool operator==(const Entry&, const Entry&) = default;
};

// Every entry of a message or menu file, in number order: numbers whose slot
// is above 0, and the first record under the number chosen above. Empty for a
// color file and for an empty data area. Two numbers whose slots point at the
// same record give two entries; a record no slot can point at gives none.
std::vector<Entry> entries(const ResourceFile& file);

// The entry of `number`, as entries() lists it; nothing when the number is
// unused (its slot holds 0 and the first record went to another number), has
// no slot (number >= slot_count), or the file is a color file.
std::optional<Entry> find_entry(const ResourceFile& file, uint16_t number);

// The raw index: the slot count (0 for a color file), and the value of a
// number's slot (nothing when the number has no slot).
uint16_t slot_count(const ResourceFile& file);
std::optional<uint16_t> slot_value(const ResourceFile& file, uint16_t number);

} // namespace velkrc

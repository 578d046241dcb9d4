#pragma once
#include <cstdint>

#include "resource/resource_file.h"

// The index of a message or menu file: one 16-bit slot per entry number, each
// holding a data-area offset.
//
// A slot holding 0 is ambiguous in the bytes: it belongs either to the entry
// whose record begins the data area or to a number that no entry uses. The
// accessors below resolve it to the first record; slot_holds_zero tells a
// caller that the answer may stand for an unused number.

uint16_t slot_count(const ResourceFile& file);
// The raw slot value; 0 for a number without a slot (number >= slot_count).
uint16_t slot_value(const ResourceFile& file, uint16_t number);
bool slot_holds_zero(const ResourceFile& file, uint16_t number);
// Index into file.records of the record the slot points at, or -1 when the
// number has no slot or the data area is empty.
int32_t slot_record(const ResourceFile& file, uint16_t number);

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resource/resource_file.h"

// The entry number to print for each record of a message or menu file, in
// data-area order, chosen so that velkrc rebuilds every slot and the slot
// count. The first record's number is one of the slots holding 0; the rest of
// those stay unused. It is the last slot when that holds 0, since the highest
// number must belong to an entry; otherwise the lowest from 1 up, and 0 only
// when no other slot holds 0. False, with the reason
// in `error`, when no script yields this index.
bool record_numbers(const ResourceFile& file, std::vector<uint16_t>& numbers, std::string& error);

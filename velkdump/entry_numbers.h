#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resource/resource_file.h"

// The entry number to print for each record of a message or menu file, in
// data-area order: the numbers of velkrc::entries(), which velkrc -c turns
// back into every slot and the slot count. False, with the reason in `error`,
// when no script yields this index: too few or too many slots, no record, two
// numbers sharing a record, or a record without a number.
bool record_numbers(const velkrc::ResourceFile& file, std::vector<uint16_t>& numbers,
                    std::string& error);

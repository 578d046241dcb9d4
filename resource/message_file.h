#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "resource/resource_file.h"

// Message texts. A stored text never holds a zero byte: the compiler cuts a
// text at its first one, and the loader refuses a record that holds one.

// Text of message `number`; false when the file is no message file, the number
// has no slot, or the data area is empty. See indexed_file.h for slots that hold 0.
bool message_text(const ResourceFile& file, uint16_t number, std::string_view& text);

// Text of the record at `record` (data-area order, below file.records.size()).
std::string_view record_message_text(const ResourceFile& file, size_t record);

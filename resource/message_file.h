#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "resource/indexed_file.h"
#include "resource/resource_file.h"

// Message texts. A stored text never holds a zero byte: the compiler cuts a
// text at its first one, and the loader refuses a record that holds one. The
// view excludes the record's closing zero byte.
namespace velkrc {

// The text of an entry of find_entry() or entries(); nothing when the file is
// no message file or the entry's record is not in it.
std::optional<std::string_view> message_text(const ResourceFile& file, const Entry& entry);

// The text as an application reads the file: whatever record the number's slot
// points at, without asking whether the number is used. An unused number below
// the slot count reads the first record. Nothing when the file is no message
// file, the number has no slot, or the data area is empty.
std::optional<std::string_view> message_text_by_slot(const ResourceFile& file, uint16_t number);

} // namespace velkrc

#pragma once
#include <cstdint>
#include <optional>

#include "resource/resource_file.h"

// Inside the loader: from slots to records.
namespace velkrc {

bool is_indexed(const ResourceFile& file);

// The raw slot value, for a number below the slot count.
uint16_t read_slot(const ResourceFile& file, uint16_t number);

// The record that begins at data offset `offset`, if one does.
std::optional<uint32_t> record_at(const ResourceFile& file, uint32_t offset);

// The record the number's slot points at, as an application reads the file.
std::optional<uint32_t> slot_record(const ResourceFile& file, uint16_t number);

} // namespace velkrc

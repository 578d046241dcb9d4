#pragma once
#include <cstddef>
#include <cstdint>

#include "format/byte_order.h"
#include "format/header.h"

// Message files (kind 1) and menu files (kind 2): the header magic, kind,
// slot count N; N 16-bit slots, slot k holding the offset of entry k's record
// from the start of the data area (0 for an unused number, and 0 for the
// first record too); then the data area, the records back to back in script
// order.
namespace velkrc::format {

inline constexpr size_t kSlotCountOffset = 4;
inline constexpr size_t kIndexedHeaderSize = 6;
inline constexpr size_t kIndexOffset = kIndexedHeaderSize;
inline constexpr size_t kSlotSize = 2;

// Entry numbers run from 0 to 32,766, so the slot count (highest + 1) stays a
// positive signed 16-bit value.
inline constexpr int16_t kHighestEntryNumber = 32766;
inline constexpr uint16_t kMaxSlotCount = 32767;

// A slot is 16 bits wide: every record must begin below this data offset.
inline constexpr uint32_t kSlotReach = 65536;

constexpr size_t slot_offset(uint32_t number) {
    return kIndexOffset + kSlotSize * number;
}

// File offset of the data area, right behind the last slot.
constexpr size_t data_area_offset(uint16_t slot_count) {
    return slot_offset(slot_count);
}

constexpr void encode_indexed_header(uint8_t (&out)[kIndexedHeaderSize], FileKind kind,
                                     uint16_t slot_count) {
    put_u16le(out + kMagicOffset, RESOURCE_MAGIC);
    put_u16le(out + kKindOffset, static_cast<uint16_t>(kind));
    put_u16le(out + kSlotCountOffset, slot_count);
}

} // namespace velkrc::format

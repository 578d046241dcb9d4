#pragma once
#include <cstddef>
#include <cstdint>

// A message record: a 16-bit length L (text length + 1), then the text and
// one zero byte, L bytes in all.
namespace velkrc::format {

inline constexpr size_t kMessageLengthSize = 2;

constexpr size_t message_record_size(uint16_t length) {
    return kMessageLengthSize + length;
}

} // namespace velkrc::format

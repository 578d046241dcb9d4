#include "script/display_width.h"

#include <cstdint>

#include "script/utf8.h"

namespace {

struct Range {
    uint32_t first;
    uint32_t last;
};

// Combining marks and zero-width characters: they add no column.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
};

// East Asian wide and full-width characters, and the emoji: two columns.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x26AA, 0x26AB},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
    {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

template <int N>
bool in_ranges(const Range (&ranges)[N], uint32_t code) {
    for (const Range& range : ranges)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

// The code point of the UTF-8 sequence at `bytes`, or -1 when the bytes are
// no complete, shortest and valid sequence of 2 to 4 bytes.
int32_t decode(const unsigned char* bytes, int available, int& size) {
    const size_t length = utf8_sequence_length(bytes, static_cast<size_t>(available));
    if (length < 2) return -1;
    size = static_cast<int>(length);
    uint32_t code = bytes[0] & (0x7Fu >> size);
    for (int i = 1; i < size; ++i)
        code = code << 6 | (bytes[i] & 0x3Fu);
    return static_cast<int32_t>(code);
}

} // namespace

int character_columns(const char* bytes, int available, int& size) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    const int32_t code = u[0] < 0x80 ? -1 : decode(u, available, size);
    if (code < 0) {
        size = 1;
        return 1;
    }
    if (in_ranges(kZeroWidth, static_cast<uint32_t>(code))) return 0;
    return in_ranges(kWide, static_cast<uint32_t>(code)) ? 2 : 1;
}
